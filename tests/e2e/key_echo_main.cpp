// SPDX-License-Identifier: GPL-3.0-or-later
// Shows every key the real terminal decodes, for the terminal tests: row 4 holds
// the count of keys and the last one ("KEY 3: EXT 59"); q ends the program, and so does a
// signal that asks it to end, with 128 and the signal as its exit code.
#include <string>

#include "base/screen.h"
#include "platform/ncurses_terminal.h"

int main() {
    NcursesTerminal terminal;
    Screen screen;
    try {
        screen.SetColour(14, 1);
        screen.PrintLine("KEY ECHO");
        // A double frame corner and line, and bytes that are controls elsewhere.
        screen.PrintLine("\xC9\xCD\xBB");
        screen.PrintLine(std::string("X\x1b[2J\x07\x0d\x0a\x08") + '\0' + "\x7f\x9bY");
        int count = 0;
        for (;;) {
            terminal.Present(screen);
            Key key = terminal.ReadKey();
            ++count;
            screen.Locate(4, 1);
            screen.Print("KEY " + std::to_string(count) + ": " + (key.extended ? "EXT " : "CHR ") +
                         std::to_string(key.code) + "          ");
            if (!key.extended && key.code == 'q') break;
        }
    } catch (const EndingSignal& ending) {
        terminal.End();
        return 128 + ending.signal;
    }
    terminal.Present(screen);
    terminal.End();
    return 0;
}
