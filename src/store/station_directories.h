// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/dos_error.h"
#include "platform/host_path.h"

// Why a directory that TFC.CFN names is not found here, and what to change, as lines of
// text, the first naming it; empty when it is there. line is its line in TFC.CFN: 2 for
// the program directory, 3 for the traffic directory.
std::vector<std::string> MissingDirectoryLines(const WorkingDirectory& workingDirectory,
                                               const std::string& dosDirectory, int line);

// Whether a path that a journal or a close plan names lies below one of the station's
// directories (host paths), "..", "." and links resolved. One that does not makes the file
// damaged: its paths are data, never orders to change a file elsewhere.
bool LiesInStation(const std::string& hostPath, const std::vector<std::string>& hostDirectories);

// The host path of the file a name typed at a prompt names in the station's directory
// dosDirectory. A typed name is data: one holding a drive, or leading out of the directory
// by "..", by its folders or by a link, names no file of it and is FileNotFound, which the
// prompt reports as it reports any file not there.
DosError TypedFilePath(const WorkingDirectory& workingDirectory, const std::string& dosDirectory,
                       const std::string& name, std::string& hostPath);

// The host directory that holds the station's lock: the program directory TFC.CFN names,
// where the log and the journal are, whichever directory the program starts in; the
// working directory where TFC.CFN names none that is there (the start then says what is
// wrong). None where neither TFC.CFN nor the plan of a stopped close is: no station.
std::optional<std::string> StationLockDirectory(const WorkingDirectory& workingDirectory);
