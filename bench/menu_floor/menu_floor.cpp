// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of tfcdesk's start-up and of a key at its menu: a plain ncurses program that
// shows the screens in the files it is given, the next one at each key, and ends at q.
// A screen file holds 25 rows of 80 cells, each cell a PC attribute byte and its glyph
// in UTF-8, each row ended by a line feed; the colours are drawn as the PC's.
#include <curses.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
    cchar_t cell;
};

// The PC's colour numbers in curses' order.
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::vector<Glyph> ReadScreen(const std::string& text) {
    std::vector<Glyph> cells;
    std::mbstate_t state{};
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            ++i;
            continue;
        }
        unsigned char attr = static_cast<unsigned char>(text[i++]);
        wchar_t glyph[2] = {L' ', 0};
        size_t n = std::mbrtowc(glyph, text.data() + i, text.size() - i, &state);
        i += n == 0 || n > 4 ? 1 : n;
        attr_t look = (attr & 0x08 ? A_BOLD : 0) | (attr & 0x80 ? A_BLINK : 0);
        short pair = static_cast<short>(1 + (attr & 7) * 8 + ((attr >> 4) & 7));
        Glyph g;
        setcchar(&g.cell, glyph, look, pair, nullptr);
        cells.push_back(g);
    }
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    std::vector<std::vector<Glyph>> screens;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        screens.push_back(ReadScreen(text.str()));
    }
    if (screens.empty()) return 2;
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    for (short fg = 0; fg < 8; ++fg)
        for (short bg = 0; bg < 8; ++bg)
            init_pair(static_cast<short>(1 + fg * 8 + bg), CursesColour[fg], CursesColour[bg]);
    for (size_t next = 0;; next = (next + 1) % screens.size()) {
        const std::vector<Glyph>& cells = screens[next];
        for (size_t i = 0; i < cells.size() && i < 25 * 80; ++i)
            mvadd_wch(static_cast<int>(i / 80), static_cast<int>(i % 80), &cells[i].cell);
        refresh();
        if (getch() == 'q') break;
    }
    endwin();
    return 0;
}
