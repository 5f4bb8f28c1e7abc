#include "../ScopedFilePermissionChecks.h"

// Windows has no capabilities that let a process pass over file permissions, so there is nothing to
// leave and take back.
ScopedFilePermissionChecks::ScopedFilePermissionChecks() = default;
ScopedFilePermissionChecks::~ScopedFilePermissionChecks() = default;
