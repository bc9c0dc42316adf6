// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "console/kit.h"
#include "monthend/monthend.h"
#include "support/station.h"

// Runs monthend until it ends; the exit code it ended with.
inline int RunClose(Console& ctx) {
    try {
        RunMonthend(ctx);
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
}

// A later start of monthend on the same station, with a keyboard and console of its own.
struct Rerun {
    explicit Rerun(TestStation& st)
        : keys(st.clock), ctx(keys, st.speaker, st.printer, st.clock, settings) {
        ctx.workingDirectory = st.dir;
    }
    ScriptedTerminal keys;
    ConsoleSettings settings;
    Console ctx;
};

// A destination line of TFC.CFN with its count.
std::string DestinationLine(const std::string& name, int count);

// A station at the end of March as tfcdesk leaves it: a log of three records, three keep
// files, last month's MSGLOG.OLD, 3 messages sent to DALLAS and 1 to DENVER, the keep-file
// extension at 003; the configuration, the log and the keep files read-only.
void MakeMarch(TestStation& st);
// The same station a year on (the clock at 2026-04-01): last year's MSGLOG.MAR and
// MAR_TFC.001, last changed in March 2025, hold two of the names the close takes.
void MakeSecondMarch(TestStation& st);
// The same with the program directory PROG, below the one TFC.CFN is in.
void MakeSecondMarchInItsOwnProgramDirectory(TestStation& st);
// The file's time of last change, at noon of the day by the local calendar.
void SetChangedDate(const std::string& path, int year, int month, int day);
// The lines of that station's TFC.CFN before and after the re-install.
std::vector<std::string> MarchConfig();
std::vector<std::string> ReinstalledConfig();
// The lines of TFC.CFN with the destination lines as monthend writes them: the comma
// right after the name.
std::vector<std::string> MonthendLayout(std::vector<std::string> lines);
// The texts of the three keep files.
std::string KeepText(int n);

// The keys of a close of March that answers every question: the month, y to the hard
// copy, a key after the renames, Y to the re-install, a key at the end.
inline constexpr const char* CloseKeys = "MAR\ry Y\r ";
// The same a year on, with Y to moving last year's files to the archive.
inline constexpr const char* SecondYearCloseKeys = "MAR\ryY Y\r ";
// The keys that finish a stopped close, whatever it still has to ask.
inline constexpr const char* ResumeKeys = "Y Y\r ";

struct FileState {
    std::string bytes;
    bool readOnly = false;
    bool operator==(const FileState&) const = default;
};
// Every file of the station's directory by name, and of its archive, and of a program
// directory below it when one is named, by relative path ("ARCHIVE/2025/MSGLOG.MAR").
std::map<std::string, FileState> StationFiles(const TestStation& st,
                                              const std::string& program = "");
// The files as lines "NAME ro 12 bytes", for a failure message.
std::string Describe(const std::map<std::string, FileState>& files);
