// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/forms.h"
#include "console/kit.h"
#include "formats/close_plan.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "shell/check_log_size.h"
#include "shell/main_menu.h"
#include "shell/program_files.h"
#include "shell/shell.h"
#include "station/journal_file.h"
#include "station/station_config_file.h"
#include "store/station_directories.h"

namespace {

// The program was first used in September 1989; an earlier date was never set.
constexpr int FirstPlausibleMonth = 198909;

constexpr double TitleWaitSeconds = 15;
constexpr double KeyPollSeconds = 0.05;

void ShowTitle(Context& ctx) {
    ShowForm(ctx, Form::Title);
    ctx.screen.Locate(22, 27);
    SetBlinkingTextColours(ctx);
    ctx.screen.PrintLine("[PRESS ANY KEY TO START]");
    SetTextColours(ctx);
    --ctx.config.titleShowingsLeft;
    // The start-up that brings the count to 0 shows the title without waiting.
    if (ctx.config.titleShowingsLeft <= 0) return;
    int polls = static_cast<int>(TitleWaitSeconds / KeyPollSeconds);
    for (int i = 0; i < polls && !KeyWaiting(ctx); ++i) ctx.clock.Sleep(KeyPollSeconds);
}

void CheckDate(Context& ctx) {
    Date today = ctx.clock.Today();
    ctx.currentMonth = today.month;
    if (today.year * 100 + today.month >= FirstPlausibleMonth) return;
    ctx.screen.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    ctx.screen.Print("DATE IS IMPROPERLY SET IN 'DOS'.  ");
    SetTextColours(ctx);
    ctx.screen.PrintLine("RETURN TO 'DOS' AND ENTER PROPER DATE.");
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
    TerminateProgram(ctx, 1);
}

// A month's close that stopped half-way leaves the station between two periods; only
// monthend may touch its files until the close is finished.
void RefuseDuringClose(Context& ctx) {
    std::string path = HostPath(ctx.workingDirectory, ClosePlanFileName);
    if (!FileExists(path)) return;
    std::vector<std::string> lines;
    ClosePlan plan;
    bool read = ReadTextLines(path, lines) == DosError::None && ParseClosePlan(lines, plan);
    ctx.screen.PrintLine("THE MONTH-END CLOSE" + (read ? " FOR " + plan.month : std::string()) +
                         " HAS NOT BEEN FINISHED.");
    ctx.screen.PrintLine("RUN 'MONTHEND' TO FINISH IT; 'TFCDESK' CANNOT BE USED UNTIL THEN.");
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
    TerminateProgram(ctx, 1);
}

// A station moved over whose drive paths do not lead to its directories here stops
// before anything is changed, saying which directory and what to change; the text stays
// on the terminal when the program has ended.
void RefuseLostDrivePaths(Context& ctx) {
    const StationConfig& c = ctx.config;
    for (auto [directory, line] : {std::pair{&c.programDirectory, 2}, {&c.trafficDirectory, 3}}) {
        if (!IsDrivePath(*directory)) continue;
        std::vector<std::string> lines =
            MissingDirectoryLines(ctx.workingDirectory, *directory, line);
        if (lines.empty()) continue;
        Screen& s = ctx.screen;
        s.Clear();
        AlarmTone(ctx);
        SetPromptColours(ctx);
        s.PrintLine(lines[0]);
        SetTextColours(ctx);
        for (size_t i = 1; i < lines.size(); ++i) s.PrintLine(lines[i]);
        s.PrintLine();
        s.PrintLine("PROGRAM TERMINATED");
        EndProgram(ctx, 1);
    }
}

void StartUp(Context& ctx) {
    RefuseDuringClose(ctx);
    if (LoadStationConfig(ctx) == ConfigLoadResult::NotFound) {
        ctx.screen.PrintLine("TFC.CFN NOT FOUND");
        ctx.screen.PrintLine(NoStationYet);
        WaitAnyKey(ctx);
        TerminateProgram(ctx, 1);
    }
    RefuseLostDrivePaths(ctx);
    CheckLogSize(ctx);
    SetTextColours(ctx);
    ctx.screen.Clear();
    if (ctx.config.titleShowingsLeft > 0) ShowTitle(ctx);
    // The key that ended the title wait only starts the program.
    if (KeyWaiting(ctx)) ReadKey(ctx);
}

// The start-up once the program's files are writable.
void StartUpUnprotected(Context& ctx) {
    // A save of the configuration stopped before its rename leaves its temporary file
    // beside the old file, which is whole.
    std::string stale = HostPath(ctx.workingDirectory, StationConfigFileName) + ".$$$";
    if (FileExists(stale)) (void)RemoveFile(stale);
    FinishInterruptedJob(ctx);
    SetTextColours(ctx);
    ctx.months = MonthsOfTheYear;
    CheckDate(ctx);
}

}  // namespace

void RunTfcdesk(Context& ctx) {
    StartUp(ctx);
    try {
        // Its notice of a file left read-only waits for a key, where the program may end.
        ProtectProgramFiles(ctx, 'U');
        StartUpUnprotected(ctx);
        RunMainMenu(ctx);
    } catch (...) {
        // Every end sets the files read-only again as Q does, a fault's as well, so that
        // nothing else writes to the station's files between runs.
        ProtectProgramFiles(ctx, 'R');
        // What the pass could not protect stays on the last screen.
        ctx.terminal.Present(ctx.screen);
        throw;
    }
}
