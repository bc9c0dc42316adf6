#include <cstdio>
#include <exception>

#include "console/kit.h"
#include "platform/lpt_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/real_speaker.h"
#include "platform/system_clock.h"
#include "shell/shell.h"

int main() {
    try {
        NcursesTerminal terminal;
        SystemClock clock;
        RealSpeaker speaker(terminal, clock);
        LptPrinter printer(".");
        Context ctx(terminal, speaker, printer, clock);
        ctx.workingDirectory = ".";
        int exitCode = 2;
        try {
            RunTfcdesk(ctx);
            exitCode = 0;
        } catch (...) {
            exitCode = EndOfRun(ctx);
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        return exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tfcdesk: %s\n", e.what());
        return 2;
    }
}
