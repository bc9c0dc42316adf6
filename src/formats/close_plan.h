// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The record of a month's close, in the working directory beside TFC.CFN. It is written
// before the close changes anything and rewritten after each step, so that a close
// stopped half-way (a power cut, a kill) is finished later, each step done once; it is
// removed when the close is complete. While it is there, tfcdesk does not start.
inline constexpr const char* ClosePlanFileName = "CLOSE.PLN";

// A file of an earlier year holding a name the close would take, moved out of the way
// into ARCHIVE\<year> below the program directory.
struct ArchiveMove {
    int year = 0;
    std::string name;
    bool operator==(const ArchiveMove&) const = default;
};

struct ClosePlan {
    std::string month;  // JAN to DEC
    std::string programDirectory;
    // The files of the program directory whose read-only attribute is lifted, as listed.
    std::vector<std::string> unlockNames;
    // MSGLOG.DTA is copied to MSGLOG.OLD before the renames.
    bool copyLog = false;
    // Then these are moved into the archive, in this order.
    std::vector<ArchiveMove> archiveMoves;
    // The files given their saved names, in this order (see SavedName).
    std::vector<std::string> renameNames;
    // The answer to the re-install question: 'Y', 'N', or '?' while it is not given.
    char reinstall = '?';
    int stepsDone = 0;
};

// The plan as text, CR LF line ends.
std::string FormatClosePlan(const ClosePlan& plan);
// False when the lines are not a whole plan.
bool ParseClosePlan(const std::vector<std::string>& lines, ClosePlan& plan);

// Whether the text is one of the twelve month codes JAN to DEC.
bool IsMonthCode(const std::string& text);
// The name a file of the period is saved under: MSGLOG.DTA becomes MSGLOG.JAN, a keep
// file loses the first five characters of its name behind the month: JAN_TFC.001.
std::string SavedName(const std::string& name, const std::string& month);
// The archive folder of a year, below the program directory: ARCHIVE\2025.
std::string ArchiveFolder(int year);
// Where the move puts its file, below the program directory: ARCHIVE\2025\MSGLOG.MAR.
std::string ArchivedName(const ArchiveMove& move);
