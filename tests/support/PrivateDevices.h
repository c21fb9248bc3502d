#pragma once

#include <sched.h>
#include <sys/mount.h>

// Gives the calling process a view of the file system of its own in which an empty folder in
// memory stands at folder. Only for a child process of the test (RunBounded): the view lasts
// as long as the process. False where the system does not allow it (a run without the right
// to make mounts); nothing is changed then.
inline bool EnterPrivateFolder(const char* folder) {
  if (unshare(CLONE_NEWNS) != 0)
    return false;
  // The mounts made below stay in this view, never reach the machine's.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  return mount("kelvane-test", folder, "tmpfs", 0, "mode=0755") == 0;
}

// EnterPrivateFolder at /dev: a test that checks that nothing is written among the devices
// writes into that folder, never into the machine's.
inline bool EnterPrivateDevices() { return EnterPrivateFolder("/dev"); }
