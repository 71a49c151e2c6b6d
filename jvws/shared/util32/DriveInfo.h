// What the desk asks of the drive a file lies on: its type, and for a disc its label and a
// serial number. A drive is the mount that holds the path (the mount table of
// /proc/self/mountinfo); the label and the file system's UUID come from /dev/disk.
#pragma once

#include <cstdint>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

// Drive types as the desk compares them.
enum DriveType : int {
  DRIVE_UNKNOWN = 0,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
};

// The type, the file system's label and a serial number for the mount holding `path`
// (each out pointer may be null). The serial is a 32-bit hash of the file system's UUID,
// so the same disc gives the same number in any drive; 0 when it has none. False when no
// mount holds the path.
JVWSSHARED_EXPORT bool GetDriveInfo(const std::string& path, int* driveType,
                                    std::string* volumeName, uint32_t* serial);

// Points GetDriveInfo at another mount table and /dev/disk folder (tests); empty texts give
// the system's back.
JVWSSHARED_EXPORT void SetDriveInfoSources(const std::string& mountInfo,
                                           const std::string& diskFolder);

}  // namespace jv
