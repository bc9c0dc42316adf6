// SPDX-License-Identifier: GPL-3.0-or-later
#include "monthend/kit.h"

#include "console/kit.h"
#include "formats/close_plan.h"
#include "platform/files.h"

namespace monthend {

namespace {

// The lines of monthend's read-only switch, by the low four bits of the DOS error.
std::string ProtectionErrorText(const DosError& error) {
    // Only the low four bits are compared: with FileNotFound at 2, as DOS numbers it, 18 also
    // counts as not found, since 18 & 15 is 2.
    bool notFound = (DosErrorNumber(error) & 15) == DosErrorNumber(DosError::FileNotFound);
    return notFound ? "CASE 2---FILE NOT FOUND" : DosErrorWords(error);
}

// FileNotFound is caught here, so a failed step does not show the CASE 2 wording for it; an error
// outside these four falls to ProtectionErrorText.
std::string FailureText(const DosError& error) {
    switch (error) {
        case DosError::FileNotFound:
            return "FILE NOT FOUND";
        case DosError::DataError:
            return "THE COPY DOES NOT MATCH THE ORIGINAL";
        case DosError::DiskFull:
            return "DISK FULL";
        case DosError::FileExists:
            return "A FILE OF THAT NAME IS THERE ALREADY";
        default:
            return ProtectionErrorText(error);
    }
}

}  // namespace

// The colour stays until the next call, so callers set White again after a highlight.
void Colour(Console& ctx, int foreground) {
    ctx.screen.SetColour(foreground, 0);
}

// The screen is presented first, so the message is up when the tones start.
void WarningTones(Console& ctx) {
    ctx.terminal.Present(ctx.screen);
    ctx.speaker.Play({{900, 1}, {600, 1}, {900, 1}, {600, 1}, {900, 1}, {600, 1}});
}

// Prints and returns, unlike ReportCloseFailure, so a refusal reported here does not itself end
// the program.
void ReportProtectionError(Console& ctx, DosError error) {
    ctx.screen.PrintLine(ProtectionErrorText(error));
}

void ReportCloseFailure(Console& ctx, const std::string& what, DosError error, CloseState state) {
    Screen& s = ctx.screen;
    // A line left half-printed is ended first, so the report starts in column 1.
    if (s.Column() != 1) s.EndLine();
    s.PrintLine();
    Colour(ctx, BrightWhite);
    s.PrintLine(what);
    Colour(ctx, White);
    if (error != DosError::None) s.PrintLine(FailureText(error));
    s.PrintLine();
    if (state == CloseState::NotStarted) {
        s.PrintLine("NOTHING HAS BEEN CHANGED.  PUT RIGHT THE CAUSE, THEN RE-RUN 'MONTHEND'.");
    } else {
        s.PrintLine("THE CLOSE IS NOT FINISHED; NOTHING IS LOST.  WHAT IS DONE IS RECORDED IN");
        s.PrintLine(std::string("'") + ClosePlanFileName +
                    "'.  PUT RIGHT THE CAUSE, THEN RE-RUN 'MONTHEND' TO FINISH THE");
        s.PrintLine("CLOSE.  'TFCDESK' WILL NOT START UNTIL THEN.");
    }
    WarningTones(ctx);
    EndProgram(ctx, 1);
}

}  // namespace monthend
