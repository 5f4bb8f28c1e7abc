/*
 * Edits the calling thread's effective capabilities by reading the set, changing it and writing it
 * back. The object has to be destroyed on the thread that made it.
 */
#include "ScopedFilePermissionChecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr unsigned OverridingCapabilities = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Capabilities are per thread; the raw calls change only the caller's.
bool ChangeEffective(unsigned drop, unsigned add, unsigned* had) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  if (had) *had = data[0].effective & OverridingCapabilities;
  // Raising is limited to permitted capabilities, because the kernel refuses the whole call
  // otherwise.
  data[0].effective = (data[0].effective & ~drop) | (add & data[0].permitted);
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

ScopedFilePermissionChecks::ScopedFilePermissionChecks() {
  // After a failure nothing was dropped, so the destructor must have nothing to restore.
  if (!ChangeEffective(OverridingCapabilities, 0, &restore_)) restore_ = 0;
}

ScopedFilePermissionChecks::~ScopedFilePermissionChecks() {
  if (restore_) ChangeEffective(0, restore_, nullptr);
}
