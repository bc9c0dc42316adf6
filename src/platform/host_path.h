// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dos_error.h"

// The directory the programs are started in, which holds TFC.CFN. A station moved
// over from its old machine names its directories with a drive letter (C:\TFC);
// programDirectory, TFC.CFN's name for the program directory, is then the drive path
// that stands for this directory.
// drives, from DEVICES.CFG, names the directory here that a drive of the old machine
// stands for, A: to Z:, where there is one.
using DriveDirectories = std::array<std::string, 26>;
struct WorkingDirectory {
    WorkingDirectory(std::string directory = ".") : path(std::move(directory)) {}
    WorkingDirectory(const char* directory) : path(directory) {}
    std::string path;
    std::string programDirectory;
    DriveDirectories drives;
};

// Paths of the station are a directory, a backslash and a name, as on the system
// the data comes from. HostPath turns one into a path of this system: backslashes
// are separators, a relative path is taken from the working directory, and a name
// that does not exist exactly is matched without regard to case. A drive path that
// does not exist as written and lies below the program directory's drive path is
// the same folders below the working directory; one on a drive of drives is the same
// folders below that drive's directory.
std::string DosPath(const std::string& directory, const std::string& name);
std::string HostPath(const WorkingDirectory& workingDirectory, const std::string& dosPath);
// The host paths of several names in one directory, each matched as HostPath matches a
// name, from one listing of the directory instead of one per name not there yet. None,
// or the error of a listing that failed, with no paths: a name matched against
// part of a listing could be made a second time in another letter case. The names in a
// directory that is not there stand as written. (HostPath, which has no error to give,
// takes a name as written when its directory cannot be listed.)
DosError HostPaths(const WorkingDirectory& workingDirectory, const std::string& dosDirectory,
                   const std::vector<std::string>& names, std::vector<std::string>& paths);
// Whether the path begins with a drive letter and a colon.
bool IsDrivePath(std::string_view dosPath);
// The directory of drives that the drive path's drive stands for, or empty.
const std::string& DriveDirectory(const WorkingDirectory& workingDirectory,
                                  std::string_view dosPath);
// Whether the drive path names the drive directory or a folder below it, without regard
// to case; the folders below are put in below, joined by "/".
bool DrivePathBelow(const std::string& dosPath, const std::string& driveDirectory,
                    std::string& below);
