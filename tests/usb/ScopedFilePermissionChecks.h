#pragma once
// Lets file permissions bind the calling thread even when the tests run as root: the capabilities
// that override them leave the thread's effective set for the scope's life and come back after.

class ScopedFilePermissionChecks {
 public:
  ScopedFilePermissionChecks();
  ~ScopedFilePermissionChecks();
  ScopedFilePermissionChecks(const ScopedFilePermissionChecks&) = delete;
  ScopedFilePermissionChecks& operator=(const ScopedFilePermissionChecks&) = delete;

 private:
  unsigned restore_ = 0;  // the overriding capabilities the thread had
};
