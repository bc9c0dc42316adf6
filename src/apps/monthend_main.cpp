#include <cstdio>
#include <exception>

#include "console/kit.h"
#include "monthend/monthend.h"
#include "platform/lpt_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/real_speaker.h"
#include "platform/system_clock.h"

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
        } catch (...) {
            exitCode = EndOfRun(ctx);
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        return exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monthend: %s\n", e.what());
        return 2;
    }
}
