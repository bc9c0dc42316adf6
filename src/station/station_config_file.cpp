// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/station_config_file.h"

#include "console/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

[[noreturn]] void ShowConfigurationError(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmPattern(ctx);
    SetPromptColours(ctx);
    s.PrintLine("ERROR IN 'TFC.CFN' FILE.");
    s.PrintLine();
    SetTextColours(ctx);
    s.PrintLine("THIS ERROR IS USUALLY THE RESULT OF INCORRECTLY EDITING THIS");
    s.PrintLine("FILE, WHICH IS NORMALLY MADE A 'READ-ONLY' FILE TO PREVENT ");
    s.Print("SUCH ACTIVITIES.  DESTINATION FILE NAMES SHOULD ");
    SetBlinkingPromptColours(ctx);
    s.Print("ONLY ");
    SetTextColours(ctx);
    s.PrintLine("BE ADDED");
    s.PrintLine("OR DELETED USING THE MAIN-MENU OPTION 'F3'.");
    s.PrintLine();
    WaitAnyKey(ctx);
    TerminateProgram(ctx, 1);
}

void ReportSaveFailure(Context& ctx, DosError error) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.Print("ERROR WRITING 'TFC.CFN': ");
    ReportWriteError(ctx, error);
    s.PrintLine();
    SetTextColours(ctx);
    s.PrintLine("THE FILE HAS NOT BEEN CHANGED; THE CHANGES OF THIS SESSION ARE NOT SAVED.");
    s.PrintLine();
    WaitAnyKey(ctx);
}

}  // namespace

ConfigLoadResult LoadStationConfig(Context& ctx) {
    std::vector<std::string> lines;
    if (DosError error =
            ReadTextLines(HostPath(ctx.workingDirectory, StationConfigFileName), lines);
        error != DosError::None) {
        if (error == DosError::FileNotFound) return ConfigLoadResult::NotFound;
        ctx.screen.PrintLine(NumberText(DosErrorNumber(error)));
        ctx.screen.PrintLine("STOP ERNO: ");
        EndProgram(ctx);
    }
    ParsedStationConfig parsed = ParseStationConfig(lines);
    if (parsed.coloursRead) {
        ctx.config = parsed.config;
        SetPromptColours(ctx);
        ctx.screen.Clear();
    }
    if (!parsed.valid) ShowConfigurationError(ctx);
    ctx.config = parsed.config;
    ctx.workingDirectory.programDirectory = ctx.config.programDirectory;
    return ConfigLoadResult::Loaded;
}

bool SaveStationConfig(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowWaitNotice(
        ctx, {.row = 12, .column = 25, .lead = "UPDATING FILES... PLEASE ", .blink = Blink::Text});
    ctx.terminal.Present(s);
    DosError error = WriteStationConfig(ctx);
    if (error == DosError::None) return true;
    ReportSaveFailure(ctx, error);
    return false;
}

DosError WriteStationConfig(Context& ctx) {
    SortDestinations(ctx.config.destinations);
    return ReplaceFile(HostPath(ctx.workingDirectory, StationConfigFileName),
                       FormatStationConfig(ctx.config));
}

bool SaveStationConfigAtEnd(Context& ctx) {
    Screen& s = ctx.screen;
    while (!SaveStationConfig(ctx)) {
        for (;;) {
            s.Clear();
            SetPromptColours(ctx);
            s.PrintLine("TFC.CFN HAS NOT BEEN SAVED.");
            s.PrintLine();
            SetTextColours(ctx);
            s.PrintLine("MAKE ROOM ON THE DISK (OR PUT RIGHT WHAT WAS REPORTED), THEN TRY AGAIN.");
            s.PrintLine();
            SetPromptColours(ctx);
            s.Print("TRY AGAIN (Y), OR END WITHOUT SAVING (N)? ");
            SetTextColours(ctx);
            char answer = UpperChar(ReadKey(ctx));
            if (answer == 'Y') break;
            if (answer == 'N') {
                s.Clear();
                SetPromptColours(ctx);
                s.PrintLine("TFC.CFN HAS NOT BEEN SAVED: WHAT THIS SESSION CHANGED IN IT");
                s.PrintLine("SINCE IT WAS LAST SAVED IS LOST.");
                s.PrintLine();
                s.PrintLine("PROGRAM TERMINATED WITHOUT SAVING TFC.CFN");
                SetTextColours(ctx);
                return false;
            }
            AlarmTone(ctx);
        }
    }
    return true;
}
