#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "console/kit.h"
#include "monthend/monthend.h"
#include "platform/files.h"
#include "platform/lpt_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/real_speaker.h"
#include "platform/system_clock.h"

namespace {

// The run-time error report: one line with the error's number and text, left on
// the screen as the program ends.
void ReportRunTimeError(Console& ctx, int number, const std::string& text) {
    if (ctx.screen.Column() != 1) ctx.screen.EndLine();
    ctx.screen.PrintLine("RUN-TIME ERROR " + std::to_string(number) + ": " + text);
    ctx.terminal.Present(ctx.screen);
}

}  // namespace

int main() {
    try {
        NcursesTerminal terminal;
        SystemClock clock;
        RealSpeaker speaker(terminal, clock);
        // monthend prints nothing; the console has a printer all the same.
        LptPrinter printer(".");
        // Fixed colours of its own: the station's are not read.
        ConsoleSettings settings{-1, "C", 15, 7, 0};
        Console ctx(terminal, speaker, printer, clock, settings);
        ctx.workingDirectory = ".";
        int exitCode = 2;
        try {
            RunMonthend(ctx);
        } catch (const ProgramEnd& end) {
            exitCode = end.exitCode;
        } catch (const std::filesystem::filesystem_error& e) {
            ReportRunTimeError(ctx, DosErrorCode(e.code().value()), e.what());
        } catch (const std::system_error& e) {
            ReportRunTimeError(ctx, DosErrorCode(e.code().value()), e.what());
        } catch (const std::bad_alloc&) {
            ReportRunTimeError(ctx, 8, "OUT OF MEMORY");
        } catch (const std::exception& e) {
            ReportRunTimeError(ctx, 31, e.what());
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        return exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monthend: %s\n", e.what());
        return 2;
    }
}
