// SPDX-License-Identifier: GPL-3.0-or-later
#include "monthend/monthend.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "base/text.h"
#include "console/kit.h"
#include "formats/close_plan.h"
#include "formats/journal.h"
#include "formats/log_record.h"
#include "formats/station_config.h"
#include "monthend/close_plan.h"
#include "monthend/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/station_lock.h"
#include "store/message_log.h"
#include "store/station_directories.h"

namespace monthend {

namespace {

constexpr const char* KeepFilePrefix = "#KEEPTFC";

// Refuses a station directory on a floppy drive.
void CheckDrive(Console& ctx) {
    int drive = FloppyDrive(HostPath(ctx.workingDirectory, "."));
    if (drive < 0) return;
    Screen& s = ctx.screen;
    s.PrintLine("YOU ARE ATTEMPTING TO RUN THE FILE MAINTENANCE SOFTWARE FROM");
    s.Print("               DRIVE ");
    Colour(ctx, BlinkingBrightWhite);
    s.PrintLine(drive == 1 ? "B:" : "A:");
    Colour(ctx, White);
    s.PrintLine();
    s.Print("YOU ");
    Colour(ctx, BrightWhite);
    s.Print("MUST ");
    Colour(ctx, White);
    s.PrintLine("RUN THE PROGRAM 'MONTHEND' FROM THE SAME SUB-DIRECTORY");
    s.PrintLine("ON HARD DISK THAT CONTAINS THE 'TFCDESK.EXE' PROGRAM");
    s.PrintLine();
    s.PrintLine("MAKE THAT SUB-DIRECTORY THE DEFAULT SUB-DIRECTORY AND ");
    s.PrintLine("   RE-RUN THE PROGRAM.  (See DOS Manual for help)");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

// Also where there is no TFC.CFN at all, which is no station yet.
[[noreturn]] void ShowVersionScreen(Console& ctx, bool noStation = false) {
    Screen& s = ctx.screen;
    s.Clear();
    s.Print("YOUR ARE EITHER IN THE ");
    Colour(ctx, BrightWhite);
    s.PrintLine("WRONG SUBDIRECTORY");
    Colour(ctx, White);
    s.PrintLine("     (check the DOS prompt)");
    s.PrintLine();
    s.PrintLine("             OR");
    s.PrintLine();
    s.Print("YOU ARE NOT PRESENTLY USING ");
    Colour(ctx, BrightWhite);
    s.Print("VERSION 7.00HD ");
    Colour(ctx, White);
    s.PrintLine("OF 'AUTO-TFCDESK'.");
    s.PrintLine("IT WILL BE NECESSARY TO UPGRADE YOUR AUTO-TFCDESK SOFTWARE TO");
    Colour(ctx, BrightWhite);
    s.Print("VERSION 7.00HD ");
    Colour(ctx, White);
    s.PrintLine("BEFORE RUNNING THE MONTHLY MAINTENANCE.  REFER");
    s.PrintLine("TO THE PROGRAM DOCUMENTATION.");
    s.PrintLine();
    if (noStation) s.PrintLine(NoStationYet);
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

[[noreturn]] void ShowDamagedConfiguration(Console& ctx) {
    Screen& s = ctx.screen;
    Colour(ctx, BrightWhite);
    s.PrintLine("ERROR IN 'TFC.CFN' FILE.");
    Colour(ctx, White);
    s.PrintLine();
    s.PrintLine("THE FILE ENDS EARLY OR HOLDS A VALUE THAT CANNOT BE READ, SO THE PERIOD");
    s.PrintLine("CANNOT BE CLOSED WITH IT.  NOTHING HAS BEEN CHANGED.");
    s.PrintLine();
    s.PrintLine("REPAIR 'TFC.CFN' (OR PUT BACK A COPY OF IT), THEN RE-RUN 'MONTHEND'.");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

// A list that does not end with PHONED would lose the station's tail of dispositions.
[[noreturn]] void ShowLastNotPhoned(Console& ctx, const std::string& name) {
    Screen& s = ctx.screen;
    Colour(ctx, BrightWhite);
    s.PrintLine("ERROR IN 'TFC.CFN' FILE.");
    Colour(ctx, White);
    s.PrintLine();
    s.PrintLine("ITS LAST DESTINATION IS " + name + ": THE LIST OF DESTINATIONS MUST END");
    s.PrintLine("WITH PHONED.  NOTHING HAS BEEN CHANGED.");
    s.PrintLine();
    s.PrintLine("PUT PHONED BACK AS THE LAST DESTINATION (OR PUT BACK A COPY OF 'TFC.CFN'),");
    s.PrintLine("THEN RE-RUN 'MONTHEND'.");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

// A station moved over whose traffic directory is not found here; nothing is changed.
void ShowLostDirectory(Console& ctx, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    Screen& s = ctx.screen;
    Colour(ctx, BrightWhite);
    s.PrintLine(lines[0]);
    Colour(ctx, White);
    for (size_t i = 1; i < lines.size(); ++i) s.PrintLine(lines[i]);
    s.PrintLine();
    s.PrintLine("NOTHING HAS BEEN CHANGED.  PUT IT RIGHT, THEN RE-RUN 'MONTHEND'.");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

// A configuration of the current layout, read whole before anything is changed, so that
// the re-install cannot find it damaged half-way through the close.
StationConfig CheckConfiguration(Console& ctx) {
    std::vector<std::string> lines;
    if (DosError error =
            ReadTextLines(HostPath(ctx.workingDirectory, StationConfigFileName), lines);
        error != DosError::None)
        ShowVersionScreen(ctx, error == DosError::FileNotFound);
    ParsedStationConfig parsed = ParseStationConfig(lines);
    if (!parsed.displayModeRead) ShowDamagedConfiguration(ctx);
    // The layout this program reads has "C" or "M" there (or nothing); an older one has not.
    if (std::string_view("CM").find(parsed.config.settings.displayMode) == std::string_view::npos)
        ShowVersionScreen(ctx);
    if (parsed.lastNotPhoned) ShowLastNotPhoned(ctx, parsed.config.destinations.back().name);
    if (!parsed.valid) ShowDamagedConfiguration(ctx);
    const std::string& directory = parsed.config.programDirectory;
    ctx.workingDirectory.programDirectory = directory;
    if (!IsDirectory(HostPath(ctx.workingDirectory, directory)))
        ReportCloseFailure(
            ctx, "THE PROGRAM DIRECTORY " + Printable(directory) + " OF TFC.CFN IS NOT THERE:",
            DosError::PathNotFound, CloseState::NotStarted);
    // Pending traffic in a traffic directory not found here would go unseen.
    const std::string& traffic = parsed.config.trafficDirectory;
    if (IsDrivePath(traffic))
        ShowLostDirectory(ctx, MissingDirectoryLines(ctx.workingDirectory, traffic, 3));
    // A refile or logging cut off half-way is finished by the next start of tfcdesk; a
    // close before it would save the period with that job half done.
    if (FileExists(HostPath(ctx.workingDirectory, DosPath(directory, JournalName))))
        ReportCloseFailure(ctx,
                           "A REFILE OR LOGGING WAS INTERRUPTED: START 'TFCDESK' TO FINISH IT.",
                           DosError::None, CloseState::NotStarted);
    return parsed.config;
}

// The plain files of a directory of TFC.CFN. A listing that fails ends the program
// before any change: a close planned from part of one would leave files behind.
std::vector<std::string> ListedFiles(Console& ctx, const std::string& directory) {
    std::vector<std::string> names;
    if (DosError error = ListFileNames(HostPath(ctx.workingDirectory, directory), names);
        error != DosError::None)
        ReportCloseFailure(ctx, "LISTING THE FILES OF " + Printable(directory) + " FAILED:", error,
                           CloseState::NotStarted);
    return names;
}

// The destination files still holding traffic, a name with "&" and no extension; an
// archive (.SNT) has one.
std::vector<std::string> DestinationFiles(Console& ctx, const std::string& directory) {
    std::vector<std::string> waiting;
    // A traffic directory that is not there holds no traffic.
    if (!IsDirectory(HostPath(ctx.workingDirectory, directory))) return waiting;
    for (const std::string& name : ListedFiles(ctx, directory))
        if (name.starts_with('&') && name.find('.') == std::string::npos) waiting.push_back(name);
    std::sort(waiting.begin(), waiting.end());
    return waiting;
}

// "WAITING: " and the names, on two lines at most; what does not fit is counted.
std::vector<std::string> WaitingLines(const std::vector<std::string>& names) {
    constexpr size_t Width = 79;
    const std::string indent(9, ' ');
    std::vector<std::string> lines = {"WAITING:"};
    size_t shown = 0;
    for (; shown < names.size(); ++shown) {
        if (lines.back().size() + 1 + names[shown].size() > Width) {
            if (lines.size() == 2) break;
            lines.push_back(indent.substr(1));
        }
        lines.back() += " " + names[shown];
    }
    if (shown == names.size()) return lines;
    // The count takes the place of the last names that no longer fit.
    for (;;) {
        std::string more = " AND " + std::to_string(names.size() - shown) + " MORE";
        if (lines.back().size() + more.size() <= Width) {
            lines.back() += more;
            return lines;
        }
        lines.back().resize(lines.back().rfind(' '));
        --shown;
    }
}

bool AnswerIsY(Console& ctx) {
    return UpperChar(ReadKey(ctx)) == 'Y';
}

[[noreturn]] void EndUnchanged(Console& ctx) {
    ctx.screen.Clear();
    EndProgram(ctx, 0);
}

// Destination files are kept in the traffic directory; the program directory is looked
// at too, as monthend always did.
void CheckPendingTraffic(Console& ctx, const StationConfig& config) {
    std::vector<std::string> waiting = DestinationFiles(ctx, config.programDirectory);
    if (FullPath(HostPath(ctx.workingDirectory, config.trafficDirectory)) !=
        FullPath(HostPath(ctx.workingDirectory, config.programDirectory)))
        for (const std::string& name : DestinationFiles(ctx, config.trafficDirectory))
            waiting.push_back(name);
    if (waiting.empty()) return;
    Screen& s = ctx.screen;
    s.PrintLine("THERE IS STILL TRAFFIC PENDING WHICH HAS NOT BEEN LOGGED");
    s.Print("OUT... ");
    Colour(ctx, BrightWhite);
    s.PrintLine("CHECK THE DOCUMENTATION BEFORE CONTINUING!!");
    Colour(ctx, White);
    for (const std::string& line : WaitingLines(waiting)) s.PrintLine(line);
    s.PrintLine();
    s.Print("CONTINUE (Y/N)?");
    Colour(ctx, BlinkingWhite);
    s.Print(" _");
    Colour(ctx, White);
    if (!AnswerIsY(ctx)) EndUnchanged(ctx);
    Colour(ctx, BrightWhite);
    s.Locate(s.Row(), 16);
    s.Print(std::string(35, ' '));
    s.EndLine();
    s.Print("   ARE YOU SURE? ");
    Colour(ctx, BlinkingWhite);
    s.Print("_");
    Colour(ctx, White);
    if (!AnswerIsY(ctx)) EndUnchanged(ctx);
}

// Asks until the answer begins with a month code.
std::string AskMonth(Console& ctx) {
    Screen& s = ctx.screen;
    for (;;) {
        s.Clear();
        Colour(ctx, BrightWhite);
        s.PrintLine("THIS PROGRAM PERFORMS THE FILE MAINTENANCE NECESSARY (IF ANY) BEFORE THE");
        s.PrintLine("PROGRAM 'TFCDESK' CAN BE SUCCESSFULLY RE-INSTALLED AT THE BEGINNING OF ");
        s.PrintLine("EACH MONTH.");
        Colour(ctx, White);
        s.PrintLine();
        s.PrintLine("ENTER THE 3-LETTER ABBREVIATION FOR THE MONTH COVERING THE TRAFFIC RECORDS");
        std::string month = Upper(AskLine(ctx, "STORED ON DISK")).substr(0, 3);
        if (IsMonthCode(month)) return month;
        ConsoleBell(ctx);
    }
}

// A log of two records or more may be wanted on paper first.
void AskHardCopy(Console& ctx, const StationConfig& config) {
    Screen& s = ctx.screen;
    long long size = 0;
    // A log that cannot be looked at holds no record to print.
    if (ReadFileSize(
            HostPath(ctx.workingDirectory, DosPath(config.programDirectory, MessageLogName)),
            size) != DosError::None)
        return;
    long long records = (size + LogRecordLength / 2) / LogRecordLength;
    if (records < 2) return;
    s.Clear();
    Colour(ctx, BrightWhite);
    s.PrintLine("FM 11-490-7 REQUIRES THAT THE MESSAGE LOG BE KEPT ON FILE FOR A");
    s.PrintLine("SPECIFIC PERIOD OF TIME.  DO YOU NEED A HARD-COPY OF THE MESSAGE");
    s.Print("LOG (Y/N)?");
    Colour(ctx, BlinkingWhite);
    s.PrintLine(" _");
    Colour(ctx, White);
    Key key = ReadKey(ctx);
    s.Clear();
    s.Locate(12, 30);
    s.Print("Please Wait...");
    // Only an upper-case Y stops; a lower-case y goes on with the close.
    if (key != CharKey('Y')) return;
    s.Clear();
    s.PrintLine();
    Colour(ctx, BrightWhite);
    s.PrintLine("A COPY OF THE MESSAGE LOG CAN BE OBTAINED BY RE-RUNNING THE");
    s.PrintLine("'TFCDESK' PROGRAM AND USING  THE 'PRINT LOG' OPTION FROM THE");
    s.PrintLine("MAIN MENU.");
    s.PrintLine();
    Colour(ctx, White);
    s.PrintLine("PROGRAM TERMINATED");
    EndProgram(ctx, 0);
}

// The files of the program directory, in name order. TEMPDIR, the scratch listing of
// earlier versions, the close's own record and the station's lock are no files of the
// period; a name with a line end in it cannot be recorded, and a link is no file of it.
std::vector<std::string> ProgramFiles(Console& ctx, const StationConfig& config) {
    const std::string& directory = config.programDirectory;
    std::vector<std::string> names = ListedFiles(ctx, directory);
    std::vector<std::string> station = StationDirectories(ctx, config);
    std::erase_if(names, [&](const std::string& name) {
        std::string upper = Upper(name);
        return upper == "TEMPDIR" || upper.starts_with(ClosePlanFileName) ||
               upper == StationLockFileName ||
               std::any_of(name.begin(), name.end(),
                           [](char c) { return c == '\r' || c == '\n'; }) ||
               !LiesInStation(HostPath(ctx.workingDirectory, DosPath(directory, name)), station) ||
               IsLink(HostPath(ctx.workingDirectory, DosPath(directory, name)));
    });
    std::sort(names.begin(), names.end());
    return names;
}

void ListTakenNames(Console& ctx, const std::vector<std::string>& taken) {
    Screen& s = ctx.screen;
    s.Clear();
    Colour(ctx, BrightWhite);
    s.PrintLine("THE PERIOD'S FILES CANNOT BE SAVED: THESE NAMES ARE TAKEN ALREADY:");
    Colour(ctx, White);
    s.PrintLine();
    for (std::string name : taken) {
        name.resize(std::max<size_t>(16, (name.size() / 16 + 1) * 16), ' ');
        s.Print(name);
    }
    if (s.Column() != 1) s.EndLine();
    s.PrintLine();
}

[[noreturn]] void StopForTakenNames(Console& ctx) {
    Screen& s = ctx.screen;
    s.PrintLine("THEY MAY HOLD THE RECORDS OF AN EARLIER PERIOD.  MOVE THEM TO A FLOPPY DISK");
    s.PrintLine("OR ANOTHER DIRECTORY, OR RENAME THEM, THEN RE-RUN 'MONTHEND'.");
    s.PrintLine("NOTHING HAS BEEN CHANGED.");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

// Files of earlier years that hold the names are moved to the archive on the operator's
// Y; a file of this year, or one whose name the archive holds too, stops the close.
std::vector<ArchiveMove> AskToArchive(Console& ctx, const std::string& programDirectory,
                                      const std::vector<std::string>& taken,
                                      const std::vector<std::string>& holders) {
    ListTakenNames(ctx, taken);
    int thisYear = ctx.clock.Today().year;
    std::vector<ArchiveMove> moves;
    std::set<int> years;
    auto path = [&](const std::string& dosName) {
        return HostPath(ctx.workingDirectory, DosPath(programDirectory, dosName));
    };
    for (const std::string& name : holders) {
        ArchiveMove move{0, name};
        // The plan records a year of four digits.
        if (name.empty() || ReadYearChanged(path(name), move.year) != DosError::None ||
            move.year < 1000 || move.year >= thisYear)
            StopForTakenNames(ctx);
        std::string archived = ArchivedName(move);
        if (FileExists(path(archived))) {
            ctx.screen.PrintLine(archived + " IS TAKEN TOO.");
            StopForTakenNames(ctx);
        }
        moves.push_back(move);
        years.insert(move.year);
    }
    std::string folders;
    for (int year : years) folders += (folders.empty() ? "" : ", ") + ArchiveFolder(year);
    Screen& s = ctx.screen;
    s.Print("MOVE THEM TO " + folders + " (Y/N)? ");
    bool yes = AnswerIsY(ctx);
    s.EndLine();
    s.PrintLine();
    if (!yes) StopForTakenNames(ctx);
    return moves;
}

// A log of the program directory with one whole record or more; a log that cannot be
// looked at is taken to hold some.
bool HoldsARecord(Console& ctx, const StationConfig& config, const std::string& name) {
    long long size = 0;
    return ReadFileSize(HostPath(ctx.workingDirectory, DosPath(config.programDirectory, name)),
                        size) != DosError::None ||
           size >= LogRecordLength;
}

// The plan of the close: the files to unlock, the log to copy, the files to rename in
// the order they are listed. A saved name that is taken stops the close before it begins,
// unless the file of an earlier year that holds it goes to the archive first. A log with
// no whole record beside a log saved under the month's name (the one tfcdesk made after
// a re-install declined) has nothing to save: it stays as it is.
ClosePlan PlanClose(Console& ctx, const StationConfig& config, const std::string& month) {
    ClosePlan plan;
    plan.month = month;
    plan.programDirectory = config.programDirectory;
    plan.unlockNames = ProgramFiles(ctx, config);
    // Names are matched without regard to case, as the station's files come from DOS.
    std::map<std::string, std::string> listed;
    for (const std::string& name : plan.unlockNames) listed[Upper(name)] = name;
    bool keepFilesAdded = false;
    for (const std::string& name : plan.unlockNames) {
        std::string upper = Upper(name);
        if (upper == MessageLogName) {
            if (listed.contains(SavedName(name, month)) && !HoldsARecord(ctx, config, name))
                continue;
            plan.copyLog = true;
            plan.renameNames.push_back(name);
        } else if (upper.starts_with(KeepFilePrefix) && !keepFilesAdded) {
            // The keep files are renamed together, at the place of the first.
            for (const std::string& keep : plan.unlockNames)
                if (Upper(keep).starts_with(KeepFilePrefix)) plan.renameNames.push_back(keep);
            keepFilesAdded = true;
        }
    }
    std::vector<std::string> taken;
    // The file holding each taken name; none for a name two files would take.
    std::vector<std::string> holders;
    std::set<std::string> targets;
    for (const std::string& name : plan.renameNames) {
        std::string saved = SavedName(name, month);
        auto held = listed.find(saved);
        bool twice = !targets.insert(saved).second;
        if (held == listed.end() && !twice) continue;
        taken.push_back(saved);
        holders.push_back(twice || held == listed.end() ? "" : held->second);
    }
    if (!taken.empty())
        plan.archiveMoves = AskToArchive(ctx, config.programDirectory, taken, holders);
    return plan;
}

}  // namespace

}  // namespace monthend

void RunMonthend(Console& ctx) {
    using namespace monthend;
    Colour(ctx, White);
    ctx.screen.Clear();
    CheckDrive(ctx);
    if (FileExists(HostPath(ctx.workingDirectory, ClosePlanFileName))) ResumeClose(ctx);
    StationConfig config = CheckConfiguration(ctx);
    CheckPendingTraffic(ctx, config);
    std::string month = AskMonth(ctx);
    AskHardCopy(ctx, config);
    ClosePlan plan = PlanClose(ctx, config, month);
    if (DosError error = WriteClosePlan(ctx, plan); error != DosError::None)
        ReportCloseFailure(
            ctx,
            std::string("WRITING THE PLAN OF THE CLOSE, ") + ClosePlanFileName + ", FAILED:", error,
            CloseState::NotStarted);
    CarryOutClose(ctx, plan);
}
