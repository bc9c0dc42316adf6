// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/station_config_file.h"

#include "console/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

// Does not return, so LoadStationConfig gets past its call only with a file that parsed as valid.
// The key is awaited before the program ends, or the text would be gone before the operator had
// read it.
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

// How a save came out. A save whose rename was made but whose directory the disk did
// not confirm leaves the new file in place, which a power cut may still take back.
enum class Saved { Yes, NotChanged, NotConfirmed };

// Only NotConfirmed changes the advice given. The reason for the error is shown in both cases, and
// the key wait keeps it on the screen before a caller clears it.
void ReportSaveFailure(Context& ctx, DosError error, Saved saved) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.Print("ERROR WRITING 'TFC.CFN': ");
    ReportWriteError(ctx, error);
    s.PrintLine();
    SetTextColours(ctx);
    if (saved == Saved::NotConfirmed) {
        s.PrintLine("TFC.CFN HOLDS THE NEW SETTINGS, BUT THE DISK HAS NOT CONFIRMED THEM:");
        s.PrintLine("THEY MAY NOT SURVIVE A POWER CUT.  SAVE AGAIN TO MAKE SURE OF THEM.");
    } else {
        s.PrintLine("THE FILE HAS NOT BEEN CHANGED; THE CHANGES OF THIS SESSION ARE NOT SAVED.");
    }
    s.PrintLine();
    WaitAnyKey(ctx);
}

Saved TrySave(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowWaitNotice(
        ctx, {.row = 12, .column = 25, .lead = "UPDATING FILES... PLEASE ", .blink = Blink::Text});
    // The notice has to reach the terminal before the file work starts, since nothing below reads
    // a key or shows the screen until the write is over.
    ctx.terminal.Present(s);
    // A file that held other settings before and holds the new ones after a failed save
    // was renamed into place; one that held them before keeps them through a power cut.
    const std::string path = HostPath(ctx.workingDirectory, StationConfigFileName);
    // Compares the bytes on the disk with what ctx.config would be written as now. A file that
    // cannot be read counts as not holding the settings.
    auto holdsTheSettings = [&] {
        std::string text;
        return ReadFileBytes(path, text) == DosError::None &&
               text == FormatStationConfig(ctx.config);
    };
    // WriteStationConfig sorts too, but the comparison comes before it. With B, A in memory and A,
    // B in the file, heldBefore would be false for want of the sort, and a write that failed
    // without touching the file would then pass for NotConfirmed.
    SortDestinations(ctx.config.destinations);
    // Has to be taken before the write: afterwards nothing tells a file that was renamed into
    // place from one that already held the same text.
    const bool heldBefore = holdsTheSettings();
    DosError error = WriteStationConfig(ctx);
    if (error == DosError::None) return Saved::Yes;
    // Not held before and held now gives NotConfirmed. Held before, or still not held, gives
    // NotChanged; in the first of these the file is not read again.
    Saved saved = !heldBefore && holdsTheSettings() ? Saved::NotConfirmed : Saved::NotChanged;
    ReportSaveFailure(ctx, error, saved);
    return saved;
}

}  // namespace

ConfigLoadResult LoadStationConfig(Context& ctx) {
    std::vector<std::string> lines;
    if (DosError error =
            ReadTextLines(HostPath(ctx.workingDirectory, StationConfigFileName), lines);
        error != DosError::None) {
        // ctx.config is left as it was, and the caller decides what a missing file means. Any
        // other read error ends the program here, after its number is shown.
        if (error == DosError::FileNotFound) return ConfigLoadResult::NotFound;
        ctx.screen.PrintLine(NumberText(DosErrorNumber(error)));
        ctx.screen.PrintLine("STOP ERNO: ");
        EndProgram(ctx);
    }
    ParsedStationConfig parsed = ParseStationConfig(lines);
    // Done before the validity check, so that a damaged file whose colours could still be read
    // gets its error screen in those colours.
    if (parsed.coloursRead) {
        ctx.config = parsed.config;
        SetPromptColours(ctx);
        ctx.screen.Clear();
    }
    if (!parsed.valid) ShowConfigurationError(ctx);
    // Needed although the block above may have done the same: that one runs only when the colours
    // were read.
    ctx.config = parsed.config;
    // HostPath takes its program directory from workingDirectory, not from ctx.config, so the two
    // must be set together for drive paths to be found.
    ctx.workingDirectory.programDirectory = ctx.config.programDirectory;
    return ConfigLoadResult::Loaded;
}

// False covers NotConfirmed as well, where the file already holds the new settings.
bool SaveStationConfig(Context& ctx) {
    return TrySave(ctx) == Saved::Yes;
}

DosError WriteStationConfig(Context& ctx) {
    // Sorted here because a job calls this without TrySave; coming from TrySave the list is
    // already in order.
    SortDestinations(ctx.config.destinations);
    return ReplaceFile(HostPath(ctx.workingDirectory, StationConfigFileName),
                       FormatStationConfig(ctx.config));
}

bool SaveStationConfigAtEnd(Context& ctx) {
    Screen& s = ctx.screen;
    // Each round is a whole TrySave, with its own failure screen and key wait, so the question
    // below comes only after the reason has been read. A later round may end differently from the
    // one before, which is why unchanged is taken anew each time.
    for (Saved saved; (saved = TrySave(ctx)) != Saved::Yes;) {
        const bool unchanged = saved == Saved::NotChanged;
        for (;;) {
            s.Clear();
            SetPromptColours(ctx);
            s.PrintLine(unchanged ? "TFC.CFN HAS NOT BEEN SAVED."
                                  : "TFC.CFN HOLDS THE NEW SETTINGS, BUT MAY NOT KEEP THEM THROUGH "
                                    "A POWER CUT.");
            s.PrintLine();
            SetTextColours(ctx);
            s.PrintLine("MAKE ROOM ON THE DISK (OR PUT RIGHT WHAT WAS REPORTED), THEN TRY AGAIN.");
            s.PrintLine();
            SetPromptColours(ctx);
            s.Print("TRY AGAIN (Y), OR END WITHOUT SAVING (N)? ");
            SetTextColours(ctx);
            char answer = UpperChar(ReadKey(ctx));
            // Leaves only the inner loop; the condition of the outer one then saves again.
            if (answer == 'Y') break;
            if (answer == 'N') {
                s.Clear();
                SetPromptColours(ctx);
                if (unchanged) {
                    s.PrintLine("TFC.CFN HAS NOT BEEN SAVED: WHAT THIS SESSION CHANGED IN IT");
                    s.PrintLine("SINCE IT WAS LAST SAVED IS LOST.");
                    s.PrintLine();
                    s.PrintLine("PROGRAM TERMINATED WITHOUT SAVING TFC.CFN");
                } else {
                    s.PrintLine("TFC.CFN HOLDS WHAT THIS SESSION CHANGED IN IT, BUT THE DISK HAS");
                    s.PrintLine("NOT CONFIRMED IT: A POWER CUT MAY STILL TAKE THE CHANGES BACK.");
                    s.PrintLine();
                    s.PrintLine("PROGRAM TERMINATED WITHOUT CONFIRMING TFC.CFN");
                }
                SetTextColours(ctx);
                return false;
            }
            // Reached for a key other than Y or N: the alarm sounds and the question is drawn
            // again.
            AlarmTone(ctx);
        }
    }
    return true;
}
