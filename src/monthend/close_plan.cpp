// SPDX-License-Identifier: GPL-3.0-or-later
#include "monthend/close_plan.h"

#include <algorithm>

#include "base/text.h"
#include "console/kit.h"
#include "monthend/kit.h"
#include "monthend/reinstall.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "store/message_log.h"
#include "store/station_directories.h"

namespace monthend {

namespace {

constexpr int UnlockStep = 0;
constexpr int ReinstallSteps = 4;

int FirstMoveStep(const ClosePlan& plan) {
    return UnlockStep + 1 + (plan.copyLog ? 1 : 0);
}

int FirstRenameStep(const ClosePlan& plan) {
    return FirstMoveStep(plan) + static_cast<int>(plan.archiveMoves.size());
}

std::string PlanPath(Console& ctx) {
    return HostPath(ctx.workingDirectory, ClosePlanFileName);
}

std::string ProgramFile(Console& ctx, const ClosePlan& plan, const std::string& name) {
    return HostPath(ctx.workingDirectory, DosPath(plan.programDirectory, name));
}

void CopyLog(Console& ctx, ClosePlan& plan) {
    DosError error = CopyFileVerified(ProgramFile(ctx, plan, MessageLogName),
                                      ProgramFile(ctx, plan, "MSGLOG.OLD"));
    if (error != DosError::None)
        ReportCloseFailure(ctx, "COPYING MSGLOG.DTA TO MSGLOG.OLD FAILED:", error,
                           CloseState::UnderWay);
}

// A file's line in the list of moves and renames: its name, and the name it goes to.
void ShowMove(Screen& s, const std::string& name, const std::string& to) {
    s.Print(name);
    if (s.Column() < 15)
        s.Locate(s.Row(), 15);
    else
        s.Print(" ");
    s.PrintLine("===>  " + to);
}

// The file a move of the archive was for is in neither place: lost on the disk (a power
// cut on a file system that moves in two steps, or a hand). The close goes no further.
[[noreturn]] void ReportMovedFileLost(Console& ctx, const ArchiveMove& move,
                                      const std::string& folder) {
    Screen& s = ctx.screen;
    s.PrintLine();
    Colour(ctx, BrightWhite);
    s.PrintLine(move.name + " IS IN NEITHER THE PROGRAM DIRECTORY NOR " + folder + ":");
    s.PrintLine("THE FILE HAS BEEN LOST.");
    Colour(ctx, White);
    s.PrintLine();
    s.PrintLine("THE CLOSE IS NOT FINISHED.  PUT THE FILE BACK (FROM A BACKUP) IN EITHER");
    s.PrintLine("PLACE, THEN RE-RUN 'MONTHEND' TO FINISH THE CLOSE.  'TFCDESK' WILL NOT START");
    s.PrintLine("UNTIL THEN.");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

// Shows the file's line and, unless the plan has done so, moves it into its year's
// archive folder, made when it is missing. The move is a copy, then the removal, so that
// a power cut leaves the file under one of its names at least.
void MoveToArchive(Console& ctx, ClosePlan& plan, int step) {
    Screen& s = ctx.screen;
    const ArchiveMove& move = plan.archiveMoves[step - FirstMoveStep(plan)];
    std::string folder = DosPath(plan.programDirectory, ArchiveFolder(move.year));
    std::string archived = ArchivedName(move);
    ShowMove(s, move.name, archived);
    if (step < plan.stepsDone) return;
    std::string from = ProgramFile(ctx, plan, move.name);
    std::string to = ProgramFile(ctx, plan, archived);
    DosError error = DosError::None;
    if (!FileExists(from)) {
        // Moved before a stop: it is in the archive already.
        if (!FileExists(to)) ReportMovedFileLost(ctx, move, ArchiveFolder(move.year));
    } else if (FileExists(to)) {
        // The archive's name was free when the close was planned: the copy was made before
        // a stop, and the old name still stands. A different file stops the close.
        std::string moved, left;
        if ((error = ReadFileBytes(to, moved)) == DosError::None &&
            (error = ReadFileBytes(from, left)) == DosError::None)
            error = moved == left ? RemoveFile(from) : DosError::FileExists;
    } else if (!LiesInStation(to, {HostPath(ctx.workingDirectory, plan.programDirectory)})) {
        // An archive folder that is a link would take the file out of the station.
        error = DosError::AccessDenied;
    } else {
        error = MakeDirectory(HostPath(ctx.workingDirectory, folder));
        if (error == DosError::None) error = MoveFileWhole(from, to);
    }
    if (error != DosError::None)
        ReportCloseFailure(ctx, "MOVING " + move.name + " TO " + archived + " FAILED:", error,
                           CloseState::UnderWay);
    RecordStep(ctx, plan);
}

// Shows the file's line and, unless the plan has done so, renames it.
void Rename(Console& ctx, ClosePlan& plan, int step) {
    Screen& s = ctx.screen;
    const std::string& name = plan.renameNames[step - FirstRenameStep(plan)];
    std::string saved = SavedName(name, plan.month);
    ShowMove(s, name, saved);
    if (step < plan.stepsDone) return;
    std::string from = ProgramFile(ctx, plan, name);
    std::string to = ProgramFile(ctx, plan, saved);
    if (!FileExists(from)) {
        // A close stopped right after a rename finds the file under its new name; a file
        // that is gone under both names has nothing left to save.
        if (!FileExists(to)) s.PrintLine("FILE NOT FOUND");
    } else if (DosError error = RenameFile(from, to); error != DosError::None) {
        ReportCloseFailure(ctx, "RENAMING " + name + " TO " + saved + " FAILED:", error,
                           CloseState::UnderWay);
    }
    RecordStep(ctx, plan);
}

// The files are saved; the operator says whether to re-install.
void AskReinstall(Console& ctx, ClosePlan& plan) {
    Screen& s = ctx.screen;
    s.PrintLine();
    s.PrintLine("THESE FILES MAY BE DOWNLOADED TO FLOPPY DISKS, THEN ERASED FROM THE");
    s.PrintLine("HARD DISK, IF DESIRED.");
    s.PrintLine();
    s.Print("Press any Key...");
    Colour(ctx, BlinkingWhite);
    s.PrintLine(" _");
    Colour(ctx, White);
    ReadKey(ctx);
    s.Clear();
    s.PrintLine("AUTO-TFCDESK CAN NOW BE RE-INSTALLED USING THE SAME CONFIGURATION");
    s.PrintLine("  AS BEFORE.");
    s.PrintLine();
    // Only the answer Y itself re-installs; YES declines.
    std::string answer = Upper(AskLine(ctx, " RE-INSTALL WITH OLD CONFIGURATION (Y/N)"));
    plan.reinstall = answer == "Y" ? 'Y' : 'N';
    RecordStep(ctx, plan);
}

// Where a run of steps stands: all done, none done, or how many.
std::string Progress(const ClosePlan& plan, int first, int count) {
    int done = std::clamp(plan.stepsDone - first, 0, count);
    if (done == count) return "DONE";
    if (done == 0) return "TO DO";
    return std::to_string(done) + " OF " + std::to_string(count);
}

void ShowProgress(Console& ctx, const std::string& progress, const std::string& what) {
    std::string line = "   " + progress;
    line.resize(14, ' ');
    ctx.screen.PrintLine(line + what);
}

// What the close has done and what remains, a line per part.
void ShowPlan(Console& ctx, const ClosePlan& plan) {
    int ask = AskStep(plan);
    ShowProgress(ctx, Progress(plan, UnlockStep, 1),
                 "LIFT THE READ-ONLY ATTRIBUTE OF THE PROGRAM DIRECTORY'S FILES");
    if (plan.copyLog) ShowProgress(ctx, Progress(plan, 1, 1), "COPY MSGLOG.DTA TO MSGLOG.OLD");
    int moves = static_cast<int>(plan.archiveMoves.size());
    if (moves > 0)
        ShowProgress(ctx, Progress(plan, FirstMoveStep(plan), moves),
                     "MOVE " + std::to_string(moves) + " FILES OF EARLIER YEARS TO THE ARCHIVE");
    int first = FirstRenameStep(plan);
    if (ask > first)
        ShowProgress(
            ctx, Progress(plan, first, ask - first),
            "RENAME THE PERIOD'S " + std::to_string(ask - first) + " FILES TO THEIR SAVED NAMES");
    ShowProgress(ctx, Progress(plan, ask, 1), "ASK WHETHER TO RE-INSTALL 'TFCDESK'");
    if (plan.reinstall == 'Y')
        ShowProgress(ctx, Progress(plan, ask + 1, ReinstallSteps),
                     "RE-INSTALL 'TFCDESK' FOR THE NEW PERIOD");
    if (plan.reinstall == 'N')
        ShowProgress(ctx, Progress(plan, ask + 1, 1), "COPY TFC.CFN TO TFC.CBK");
}

// Whether the record can be the record of a close this program made.
bool Consistent(const ClosePlan& plan) {
    if (plan.reinstall == '?') return plan.stepsDone <= AskStep(plan);
    return plan.stepsDone > AskStep(plan) && plan.stepsDone <= StepCount(plan);
}

// A file the plan would change that lies outside the station, or whose last name is a
// link (link set), or empty. Its names are data: a name through "..", or a link, even
// one to nothing yet, is no file of the period.
std::string PathLeavingStation(Console& ctx, const ClosePlan& plan, bool& link) {
    std::vector<std::string> lines;
    StationConfig config;
    if (ReadTextLines(HostPath(ctx.workingDirectory, StationConfigFileName), lines) ==
        DosError::None)
        config = ParseStationConfig(lines).config;
    std::vector<std::string> station = StationDirectories(ctx, config);
    std::vector<std::string> names = {MessageLogName};
    names.insert(names.end(), plan.unlockNames.begin(), plan.unlockNames.end());
    for (const std::string& name : plan.renameNames) {
        names.push_back(name);
        names.push_back(SavedName(name, plan.month));
    }
    for (const std::string& name : names) {
        std::string hostPath = ProgramFile(ctx, plan, name);
        bool inside = LiesInStation(hostPath, station);
        link = inside && IsLink(hostPath);
        if (link || !inside) return DosPath(plan.programDirectory, name);
    }
    return {};
}

// outside: a file the plan names outside the station, or a link (link set).
[[noreturn]] void ShowUnreadablePlan(Console& ctx, const std::string& outside = {},
                                     bool link = false) {
    Screen& s = ctx.screen;
    Colour(ctx, BrightWhite);
    s.PrintLine(std::string("THE RECORD OF AN UNFINISHED CLOSE, '") + ClosePlanFileName +
                "', CANNOT BE READ.");
    Colour(ctx, White);
    if (!outside.empty()) {
        s.PrintLine(link ? "IT NAMES A LINK WHERE A FILE OF THE STATION SHOULD BE:"
                         : "IT NAMES A FILE OUTSIDE THE STATION'S DIRECTORIES:");
        s.PrintLine("  " + Printable(outside, 76));
    }
    s.PrintLine();
    s.PrintLine("NOTHING HAS BEEN CHANGED.  THE CLOSE CANNOT BE FINISHED FROM IT: COMPARE THE");
    s.PrintLine("FILES OF THE PROGRAM DIRECTORY WITH THE RECORD, FINISH OR UNDO THE RENAMES");
    s.PrintLine(std::string("BY HAND, THEN REMOVE '") + ClosePlanFileName + "'.");
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

}  // namespace

std::vector<std::string> StationDirectories(const Console& ctx, const StationConfig& config) {
    WorkingDirectory dir = ctx.workingDirectory;
    dir.programDirectory = config.programDirectory;
    std::vector<std::string> directories = {dir.path};
    for (const std::string* directory : {&config.programDirectory, &config.trafficDirectory})
        if (!directory->empty()) directories.push_back(HostPath(dir, *directory));
    return directories;
}

int AskStep(const ClosePlan& plan) {
    return FirstRenameStep(plan) + static_cast<int>(plan.renameNames.size());
}

int StepCount(const ClosePlan& plan) {
    int afterAnswer = plan.reinstall == 'Y' ? ReinstallSteps : plan.reinstall == 'N' ? 1 : 0;
    return AskStep(plan) + 1 + afterAnswer;
}

DosError WriteClosePlan(Console& ctx, const ClosePlan& plan) {
    return ReplaceFile(PlanPath(ctx), FormatClosePlan(plan));
}

void RecordStep(Console& ctx, ClosePlan& plan) {
    ++plan.stepsDone;
    if (DosError error = WriteClosePlan(ctx, plan); error != DosError::None)
        ReportCloseFailure(
            ctx, std::string("RECORDING THE PROGRESS IN ") + ClosePlanFileName + " FAILED:", error,
            CloseState::UnderWay);
}

void FinishClose(Console& ctx) {
    std::string path = PlanPath(ctx);
    // Once the record is gone the close is done. Should only the removal's sync fail, the
    // record a power cut brings back has the next run finish only what is finished.
    if (DosError error = RemoveFile(path); error != DosError::None && FileExists(path))
        ReportCloseFailure(ctx, std::string("REMOVING ") + ClosePlanFileName + " FAILED:", error,
                           CloseState::UnderWay);
}

void CarryOutClose(Console& ctx, ClosePlan& plan) {
    Screen& s = ctx.screen;
    Colour(ctx, White);
    if (plan.stepsDone == UnlockStep) {
        for (const std::string& name : plan.unlockNames)
            SetFileProtection(ctx, DosPath(plan.programDirectory, name), 'U',
                              ReportProtectionError);
        RecordStep(ctx, plan);
    }
    int ask = AskStep(plan);
    if (plan.stepsDone <= ask) {
        s.Clear();
        s.PrintLine("PROCESSING 'MSGLOG.DTA' FOR NEW MONTH");
        if (plan.copyLog && plan.stepsDone == 1) {
            CopyLog(ctx, plan);
            RecordStep(ctx, plan);
        }
        if (!plan.archiveMoves.empty()) {
            s.PrintLine("FILES OF EARLIER YEARS ARE BEING MOVED TO THE ARCHIVE:");
            s.PrintLine();
            for (int step = FirstMoveStep(plan); step < FirstRenameStep(plan); ++step)
                MoveToArchive(ctx, plan, step);
            s.PrintLine();
        }
        s.PrintLine("CURRENT DATA FILES ARE BEING RENAMED AND SAVED, AS FOLLOWS:");
        s.PrintLine();
        // The lines of the renames done before a stop are shown again with the others.
        for (int step = FirstRenameStep(plan); step < ask; ++step) Rename(ctx, plan, step);
        AskReinstall(ctx, plan);
    }
    if (plan.reinstall == 'Y') Reinstall(ctx, plan);
    KeepConfigurationBackup(ctx);
}

void ResumeClose(Console& ctx) {
    Screen& s = ctx.screen;
    std::vector<std::string> lines;
    ClosePlan plan;
    if (ReadTextLines(PlanPath(ctx), lines) != DosError::None || !ParseClosePlan(lines, plan) ||
        !Consistent(plan))
        ShowUnreadablePlan(ctx);
    ctx.workingDirectory.programDirectory = plan.programDirectory;
    bool link = false;
    if (std::string outside = PathLeavingStation(ctx, plan, link); !outside.empty())
        ShowUnreadablePlan(ctx, outside, link);
    // A directory not there now (a disk not mounted) is not to be taken for files gone.
    if (!IsDirectory(HostPath(ctx.workingDirectory, plan.programDirectory)))
        ReportCloseFailure(
            ctx, "THE PROGRAM DIRECTORY " + Printable(plan.programDirectory) + " IS NOT THERE:",
            DosError::PathNotFound, CloseState::UnderWay);
    Colour(ctx, BrightWhite);
    s.PrintLine("THE MONTH-END CLOSE FOR " + plan.month + " WAS STOPPED BEFORE IT WAS FINISHED.");
    Colour(ctx, White);
    s.PrintLine();
    s.PrintLine("WHAT IS DONE AND WHAT REMAINS:");
    s.PrintLine();
    ShowPlan(ctx, plan);
    s.PrintLine();
    s.Print("FINISH THE CLOSE NOW (Y/N)?");
    Colour(ctx, BlinkingWhite);
    s.Print(" _");
    Colour(ctx, White);
    if (UpperChar(ReadKey(ctx)) != 'Y') {
        s.EndLine();
        s.PrintLine();
        s.PrintLine("THE CLOSE IS STILL NOT FINISHED.  'TFCDESK' WILL NOT START UNTIL IT IS:");
        s.PrintLine("RE-RUN 'MONTHEND' TO FINISH IT.");
        EndProgram(ctx, 0);
    }
    CarryOutClose(ctx, plan);
}

}  // namespace monthend
