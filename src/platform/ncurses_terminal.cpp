// SPDX-License-Identifier: GPL-3.0-or-later
#define NCURSES_WIDECHAR 1

#include "platform/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/select.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"

namespace {

// What a signal handler needs to give the terminal back: async-signal-safe pieces
// prepared while the session starts.
termios savedTermios;
bool haveSavedTermios = false;
char restoreText[256];
size_t restoreLength = 0;
volatile sig_atomic_t sessionOpen = 0;

// Asked to end from outside: the handler only notes it, and the key wait ends the program
// as its own end would, so that its files are closed and set read-only as at any end.
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// A crash: nothing can be trusted any more but giving the terminal back.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousEnding[std::size(EndingSignals)];
struct sigaction previousCrash[std::size(CrashSignals)];
volatile sig_atomic_t endingSignal = 0;

void NoteEndingSignal(int signal) {
    endingSignal = signal;
}

void RestoreTerminalAndReraise(int signal) {
    if (sessionOpen) {
        sessionOpen = 0;
        if (restoreLength > 0) {
            ssize_t ignored = ::write(STDOUT_FILENO, restoreText, restoreLength);
            (void)ignored;
        }
        if (haveSavedTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    }
    ::raise(signal);  // the handler was reset on entry: the default action follows
}

// A terminfo string without its padding marks, for writing by hand.
std::string Capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string text;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        text.push_back(*p);
    }
    return text;
}

void PrepareSignalRestore() {
    std::string text =
        Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup");
    restoreLength = std::min(text.size(), sizeof restoreText);
    std::memcpy(restoreText, text.data(), restoreLength);
    struct sigaction crash {};
    crash.sa_handler = RestoreTerminalAndReraise;
    crash.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&crash.sa_mask);
    for (size_t i = 0; i < std::size(CrashSignals); ++i)
        ::sigaction(CrashSignals[i], &crash, &previousCrash[i]);
    // Restarted, so that a write or a read of a file it cuts into goes on; the key wait
    // does not restart.
    struct sigaction ending {};
    ending.sa_handler = NoteEndingSignal;
    ending.sa_flags = SA_RESTART;
    sigemptyset(&ending.sa_mask);
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        ::sigaction(EndingSignals[i], &ending, &previousEnding[i]);
    sessionOpen = 1;
}

void DropSignalRestore() {
    sessionOpen = 0;
    for (size_t i = 0; i < std::size(CrashSignals); ++i)
        ::sigaction(CrashSignals[i], &previousCrash[i], nullptr);
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        ::sigaction(EndingSignals[i], &previousEnding[i], nullptr);
}

// A job that holds the signals back is done whole first: its end lets the signal in, and
// the next key wait ends the program.
void EndIfSignalled() {
    int signal = endingSignal;
    if (signal == 0) return;
    sigset_t current;
    ::sigprocmask(SIG_BLOCK, nullptr, &current);
    if (sigismember(&current, signal)) return;
    throw EndingSignal{signal};
}

// Sleeps until the keyboard has something; false when a signal cut the sleep short. The
// ending signals are held while the note is read and let in only inside the sleep, or
// one that came just before it would be slept through until the next key.
bool WaitForInput() {
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal : EndingSignals) sigaddset(&ending, signal);
    ::sigprocmask(SIG_BLOCK, &ending, &previous);
    bool ready = false;
    if (endingSignal == 0 || sigismember(&previous, endingSignal)) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(STDIN_FILENO, &readable);
        int found = ::pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, &previous);
        // A keyboard that cannot be waited on is read all the same, which says why.
        ready = found > 0 || (found < 0 && errno != EINTR);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return ready;
}

bool LocaleIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Box drawing needs wide characters, and curses draws those only under a UTF-8
// character type; without one they vanish without a word.
bool SelectUtf8CharacterType() {
    std::setlocale(LC_CTYPE, "");
    if (LocaleIsUtf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"})
        if (std::setlocale(LC_CTYPE, name) && LocaleIsUtf8()) return true;
    std::setlocale(LC_CTYPE, "");
    return false;
}

bool unicode = false;

// Colours. PC colour numbers differ from the curses ones in the red and blue bits.
enum class ColourMode { None, Eight, Sixteen };
ColourMode colourMode = ColourMode::None;
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// With eight colours there are 64 pairs; pair 0 is fixed, so white on black takes it.
short EightColourPair(int foreground, int background) {
    int index = foreground * 8 + background;
    if (index == 7 * 8) return 0;
    if (index == 0) return 7 * 8;
    return static_cast<short>(index);
}

void SetUpColours() {
    if (!has_colors()) return;
    start_color();
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        colourMode = ColourMode::Sixteen;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_pair(static_cast<short>(1 + fg * 8 + bg),
                          static_cast<short>(CursesColour[fg & 7] + (fg & 8)), CursesColour[bg]);
    } else if (COLOR_PAIRS >= 64) {
        colourMode = ColourMode::Eight;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (short pair = EightColourPair(fg, bg); pair != 0)
                    init_pair(pair, CursesColour[fg], CursesColour[bg]);
    }
}

void CellLook(uint8_t attr, attr_t& attrs, short& pair) {
    int fg = attr & 15, bg = (attr >> 4) & 7;
    attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;
    switch (colourMode) {
        case ColourMode::Sixteen:
            pair = static_cast<short>(1 + fg * 8 + bg);
            break;
        case ColourMode::Eight:
            pair = EightColourPair(fg & 7, bg);
            if (fg & 8) attrs |= A_BOLD;
            break;
        case ColourMode::None:
            if (fg & 8) attrs |= A_BOLD;
            if (bg != 0) attrs |= A_REVERSE;
            break;
    }
}

// The line characters of the terminal, where no wide characters can be drawn.
chtype LineCharacter(uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return b;
    if (b == 0x00 || b == 0xFF) return ' ';
    const struct {
        const char* bytes;
        chtype line;
    } shapes[] = {{"\xB3\xBA", ACS_VLINE},
                  {"\xC4\xCD", ACS_HLINE},
                  {"\xDA\xD5\xD6\xC9", ACS_ULCORNER},
                  {"\xBF\xB8\xB7\xBB", ACS_URCORNER},
                  {"\xC0\xD4\xD3\xC8", ACS_LLCORNER},
                  {"\xD9\xBE\xBD\xBC", ACS_LRCORNER},
                  {"\xC3\xC6\xC7\xCC", ACS_LTEE},
                  {"\xB4\xB5\xB6\xB9", ACS_RTEE},
                  {"\xC2\xD1\xD2\xCB", ACS_TTEE},
                  {"\xC1\xCF\xD0\xCA", ACS_BTEE},
                  {"\xC5\xD8\xD7\xCE", ACS_PLUS},
                  {"\xB0\xB1\xB2", ACS_CKBOARD},
                  {"\xDB\xDC\xDD\xDE\xDF", ACS_BLOCK},
                  {"\xF8", ACS_DEGREE},
                  {"\xF1", ACS_PLMINUS},
                  {"\xFE", ACS_BULLET}};
    for (const auto& l : shapes)
        if (std::strchr(l.bytes, static_cast<char>(b))) return l.line;
    return '?';
}

// The same for plain text written after the session.
char PlainCharacter(uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return static_cast<char>(b);
    if (b == 0xB3 || b == 0xBA) return '|';
    if (b == 0xC4 || b == 0xCD) return '-';
    if (b > 0xB3 && b < 0xDA) return '+';
    if (b == 0x00 || b == 0xFF) return ' ';
    return '?';
}

// Keys. Sequences registered by hand decode to CustomKey + the PC scan code, so
// that every key decodes whatever the terminal description knows.
constexpr int CustomKey = 0x4000;

// A PC extended key in its four forms: plain, with Shift, with Ctrl, with Alt.
struct PcKey {
    int plain, shift, ctrl, alt;
};

// xterm's modifier parameter: 2 Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl, 6 Shift-Ctrl, 7 and 8 Ctrl-Alt.
int WithModifier(const PcKey& key, int modifier) {
    if (modifier == 2) return key.shift;
    return modifier == 5 || modifier == 6 ? key.ctrl : key.alt;
}

void DefineKey(const std::string& sequence, int pcCode) {
    define_key(sequence.c_str(), CustomKey + pcCode);
}

// "ESC [ n ~" keys and their modified forms "ESC [ n ; m ~".
void DefineTildeKey(int number, const PcKey& key) {
    std::string n = std::to_string(number);
    DefineKey("\x1b[" + n + "~", key.plain);
    for (int m = 2; m <= 8; ++m)
        DefineKey("\x1b[" + n + ";" + std::to_string(m) + "~", WithModifier(key, m));
}

// "ESC [ X" and "ESC O X" keys and their modified forms "ESC [ 1 ; m X".
void DefineLetterKey(char letter, const PcKey& key) {
    DefineKey(std::string("\x1b[") + letter, key.plain);
    DefineKey(std::string("\x1bO") + letter, key.plain);
    for (int m = 2; m <= 8; ++m)
        DefineKey(std::string("\x1b[1;") + std::to_string(m) + letter, WithModifier(key, m));
}

constexpr PcKey FunctionKeys[12] = {{59, 84, 94, 104},  {60, 85, 95, 105},    {61, 86, 96, 106},
                                    {62, 87, 97, 107},  {63, 88, 98, 108},    {64, 89, 99, 109},
                                    {65, 90, 100, 110}, {66, 91, 101, 111},   {67, 92, 102, 112},
                                    {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140}};
constexpr PcKey HomeKey{71, 71, 119, 151}, UpKey{72, 72, 141, 152}, PageUpKey{73, 73, 132, 153},
    LeftKey{75, 75, 115, 155}, CentreKey{76, 76, 143, 76}, RightKey{77, 77, 116, 157},
    EndKey{79, 79, 117, 159}, DownKey{80, 80, 145, 160}, PageDownKey{81, 81, 118, 161},
    InsertKey{82, 82, 146, 162}, DeleteKey{83, 83, 147, 163};

// Alt with a letter or digit: the PC scan code of that key.
constexpr char AltLetters[] = "qwertyuiopasdfghjklzxcvbnm";
constexpr int AltLetterCodes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                  33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};

void RegisterKeys() {
    const char functionLetters[] = "PQRS";
    const int functionNumbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int i = 0; i < 12; ++i) {
        if (i < 4) DefineLetterKey(functionLetters[i], FunctionKeys[i]);
        DefineTildeKey(functionNumbers[i], FunctionKeys[i]);
    }
    DefineLetterKey('H', HomeKey);
    DefineTildeKey(1, HomeKey);
    DefineTildeKey(7, HomeKey);
    DefineLetterKey('F', EndKey);
    DefineTildeKey(4, EndKey);
    DefineTildeKey(8, EndKey);
    DefineLetterKey('A', UpKey);
    DefineLetterKey('B', DownKey);
    DefineLetterKey('C', RightKey);
    DefineLetterKey('D', LeftKey);
    DefineLetterKey('E', CentreKey);
    DefineTildeKey(2, InsertKey);
    DefineTildeKey(3, DeleteKey);
    DefineTildeKey(5, PageUpKey);
    DefineTildeKey(6, PageDownKey);
    DefineKey("\x1b[Z", 15);  // Shift-Tab
    for (int i = 0; AltLetters[i]; ++i) {
        DefineKey(std::string("\x1b") + AltLetters[i], AltLetterCodes[i]);
        // ESC O starts the function keys; Alt-Shift-O is left to them.
        char upper = static_cast<char>(AltLetters[i] - 'a' + 'A');
        if (upper != 'O') DefineKey(std::string("\x1b") + upper, AltLetterCodes[i]);
    }
    for (int digit = 0; digit <= 9; ++digit)
        DefineKey(std::string("\x1b") + static_cast<char>('0' + digit),
                  digit == 0 ? 129 : 119 + digit);
}

// Keys the terminal description decodes by itself.
std::optional<Key> FromCursesKey(int code) {
    if (code >= CustomKey && code < CustomKey + 256) return ExtendedKey(code - CustomKey);
    if (code == KEY_BACKSPACE) return CharKey(keys::Backspace);
    if (code == KEY_ENTER) return CharKey(keys::Enter);
    // Terminal descriptions number F13-F24 as Shift, F25-F36 as Ctrl, F49-F60 as Alt.
    if (code > KEY_F0 && code <= KEY_F(60)) {
        int n = code - KEY_F0 - 1;
        const PcKey& key = FunctionKeys[n % 12];
        int group = n / 12;
        if (group == 0) return ExtendedKey(key.plain);
        if (group == 1) return ExtendedKey(key.shift);
        return ExtendedKey(group < 4 ? key.ctrl : key.alt);
    }
    const struct {
        int curses, pc;
    } named[] = {{KEY_HOME, keys::Home},      {KEY_A1, keys::Home},
                 {KEY_SHOME, keys::Home},     {KEY_FIND, keys::Home},
                 {KEY_UP, keys::Up},          {KEY_PPAGE, keys::PageUp},
                 {KEY_A3, keys::PageUp},      {KEY_SPREVIOUS, keys::PageUp},
                 {KEY_LEFT, keys::Left},      {KEY_SLEFT, keys::Left},
                 {KEY_B2, CentreKey.plain},   {KEY_RIGHT, keys::Right},
                 {KEY_SRIGHT, keys::Right},   {KEY_END, keys::End},
                 {KEY_C1, keys::End},         {KEY_SEND, keys::End},
                 {KEY_SELECT, keys::End},     {KEY_DOWN, keys::Down},
                 {KEY_NPAGE, keys::PageDown}, {KEY_C3, keys::PageDown},
                 {KEY_SNEXT, keys::PageDown}, {KEY_IC, keys::Insert},
                 {KEY_SIC, keys::Insert},     {KEY_DC, keys::Delete},
                 {KEY_SDC, keys::Delete},     {KEY_BTAB, 15}};
    for (const auto& n : named)
        if (n.curses == code) return ExtendedKey(n.pc);
    return std::nullopt;
}

std::optional<Key> FromCharacter(wint_t c) {
    // The PC's Backspace key gives 8; terminals mostly send DEL.
    if (c == 127) return CharKey(keys::Backspace);
    if (c < 128) return CharKey(static_cast<int>(c));
    int byte = UnicodeToCp437(static_cast<char32_t>(c));
    if (byte < 0) return std::nullopt;
    return CharKey(byte);
}

bool LargeEnough() {
    return LINES >= ScreenRows && COLS >= ScreenColumns;
}

}  // namespace

NcursesTerminal::NcursesTerminal() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw std::runtime_error("the program needs a terminal");
    unicode = SelectUtf8CharacterType();
    haveSavedTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("unknown terminal type ") + (term ? term : "(none)"));
    }
    // Raw: Ctrl-C and Ctrl-Z are keys the menus refuse, not a way to stop in the middle of a write.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // Long enough to keep Esc and the function keys apart, short enough not to be felt.
    set_escdelay(25);
    SetUpColours();
    RegisterKeys();
    PrepareSignalRestore();
    // Until curses has once been left and resumed it takes itself for a program that has
    // not started it, and writes to the terminal at every cursor move: some twenty writes
    // a screen where one would do. Leaving and resuming it at once ends that.
    endwin();
    refresh();
}

NcursesTerminal::~NcursesTerminal() {
    End();
}

void NcursesTerminal::End() {
    if (ended_) return;
    ended_ = true;
    DropSignalRestore();
    endwin();
    int last = ScreenRows;
    while (last > 0 && shown_.RowText(last).empty()) --last;
    std::string text;
    for (int r = 1; r <= last; ++r) {
        std::string row = shown_.RowText(r);
        if (unicode) {
            text += Cp437ToUtf8(row);
        } else {
            for (char c : row) text.push_back(PlainCharacter(static_cast<uint8_t>(c)));
        }
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void NcursesTerminal::Draw(bool whole) {
    if (!LargeEnough()) {
        erase();
        curs_set(0);
        mvaddstr(0, 0, "Please enlarge this terminal to 80 columns and 25 rows.");
        refresh();
        drawnValid_ = false;
        return;
    }
    if (whole || !drawnValid_) {
        erase();
        drawnValid_ = false;
    }
    // Curses compares what it is given with the terminal anyway; a cell it already
    // holds need not be given again, which makes a small change cheap. A run of changed
    // cells goes to curses in one call, which takes the cells as they are.
    cchar_t run[ScreenColumns];
    for (int r = 1; r <= ScreenRows; ++r) {
        const Cell* now = &shown_.At(r, 1);
        const Cell* was = &drawn_.At(r, 1);
        if (drawnValid_ && std::equal(now, now + ScreenColumns, was)) continue;
        for (int c = 0; c < ScreenColumns;) {
            if (drawnValid_ && now[c] == was[c]) {
                ++c;
                continue;
            }
            int first = c, length = 0;
            for (; c < ScreenColumns && !(drawnValid_ && now[c] == was[c]); ++c) {
                attr_t attrs;
                short pair;
                CellLook(now[c].attr, attrs, pair);
                if (unicode) {
                    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(now[c].ch)), 0};
                    setcchar(&run[length++], glyph, attrs, pair, nullptr);
                } else {
                    mvaddch(r - 1, c, LineCharacter(now[c].ch) | attrs | COLOR_PAIR(pair));
                }
            }
            if (unicode) mvadd_wchnstr(r - 1, first, run, length);
        }
    }
    drawn_ = shown_;
    drawnValid_ = true;
    // A pending wrap leaves the cursor past the last column; show it in the last.
    move(shown_.Row() - 1, std::min(shown_.Column(), ScreenColumns) - 1);
    curs_set(1);
    refresh();
}

void NcursesTerminal::Present(const Screen& screen) {
    shown_ = screen;
    TakeInput(false);
    Draw(false);
}

void NcursesTerminal::TakeInput(bool wait) {
    for (;;) {
        if (wait) EndIfSignalled();
        timeout(0);
        wint_t c = 0;
        int kind = get_wch(&c);
        if (kind == ERR) {
            if (!wait || !keys_.empty()) return;
            if (!WaitForInput()) continue;
            timeout(-1);
            errno = 0;
            kind = get_wch(&c);
            if (kind == ERR) {
                if (errno == EINTR) continue;
                EndIfSignalled();
                throw std::runtime_error("the terminal has gone away");
            }
        }
        if (kind == KEY_CODE_YES && c == KEY_RESIZE) {
            Draw(true);
            continue;
        }
        std::optional<Key> key =
            kind == KEY_CODE_YES ? FromCursesKey(static_cast<int>(c)) : FromCharacter(c);
        // Keys typed while the screen cannot be seen are dropped.
        if (key && LargeEnough()) keys_.push_back(*key);
    }
}

Key NcursesTerminal::ReadKey() {
    TakeInput(true);
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool NcursesTerminal::KeyWaiting() {
    EndIfSignalled();
    TakeInput(false);
    return !keys_.empty();
}

void NcursesTerminal::Bell() {
    beep();
}
