// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of tfcdesk's start-up and of a key at its menu: a plain ncurses program that
// shows the screens in the files it is given, the next one at each key, and ends at q.
#include <curses.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    std::vector<std::string> screens;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        screens.push_back(text.str());
    }
    if (screens.empty()) return 2;
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    for (size_t next = 0;; next = (next + 1) % screens.size()) {
        erase();
        std::istringstream lines(screens[next]);
        std::string line;
        for (int row = 0; row < LINES && std::getline(lines, line); ++row)
            mvaddnstr(row, 0, line.c_str(), COLS);
        refresh();
        if (getch() == 'q') break;
    }
    endwin();
    return 0;
}
