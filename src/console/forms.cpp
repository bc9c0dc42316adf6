#include "console/forms.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Code page 437 double-line box pieces, and the single line of a separator row with
// its double-to-single junctions.
constexpr uint8_t TopLeft = 0xC9;
constexpr uint8_t TopRight = 0xBB;
constexpr uint8_t BottomLeft = 0xC8;
constexpr uint8_t BottomRight = 0xBC;
constexpr uint8_t DoubleHorizontal = 0xCD;
constexpr uint8_t DoubleVertical = 0xBA;
constexpr uint8_t SingleHorizontal = 0xC4;
constexpr uint8_t JunctionLeft = 0xC7;   // double vertical, single line to the right
constexpr uint8_t JunctionRight = 0xB6;  // double vertical, single line to the left

// How a separator row meets the frame at its two ends.
enum class Rule {
    None,
    Junctions,      // junction characters at both ends
    Plain,          // plain double verticals at both ends
    RightJunction,  // a plain double vertical on the left, a junction on the right
};

// A double-line box in screen rows and columns, with an optional separator row.
struct Box {
    int top, left, bottom, right;
    int ruleRow = 0;
    Rule rule = Rule::None;
};

// A rectangle of cells, in screen rows and columns, given one attribute.
struct Region {
    int top, left, bottom, right;
    uint8_t attr;
};

// The colours of a menu: the frame with its title and separator rows, the inside, and
// in each "[K] TEXT" item the brackets, the key name and the text. With margins set,
// the inside keeps its own colour only around the block of the items; the blanks
// within the block take the item colour.
struct MenuColours {
    uint8_t frame, inside, item, bracket, key;
    bool margins = false;
};

constexpr MenuColours ColourMenu{0x6E, 0x0B, 0x0B, 0x07, 0x0E};
constexpr MenuColours MonoMenu{0x70, 0x07, 0x07, 0x07, 0x0F};
constexpr MenuColours MonoMarginMenu{0x70, 0x0B, 0x07, 0x07, 0x0F, true};

// The attributes of one version: every cell gets fill, then the menu colours (inside
// the first box of the form), then the regions in order.
struct Version {
    uint8_t fill;
    std::optional<MenuColours> menu;
    std::vector<Region> regions;
};

// A form as stored: its place and size, its rows of text (index 0 is the form's left
// column; short rows end in blanks), the boxes drawn over the text, and its versions.
struct Layout {
    Form form;
    int top, left, width, height;
    std::vector<std::string_view> rows;
    std::vector<Box> boxes;
    Version colour, mono;
};

constexpr uint8_t YellowOnBrown = 0x6E;
constexpr uint8_t BlackOnGrey = 0x70;

Version Solid(uint8_t attr) {
    return {attr, std::nullopt, {}};
}
Version Menu(const MenuColours& m) {
    return {m.frame, m, {}};
}

Box Frame(int top, int left, int width, int height, int ruleRow = 0, Rule rule = Rule::Junctions) {
    return {top, left, top + height - 1, left + width - 1, ruleRow, ruleRow ? rule : Rule::None};
}

std::vector<Layout> Layouts() {
    std::vector<Layout> l;
    l.push_back({Form::Title,
                 3,
                 15,
                 52,
                 10,
                 {
                     "",
                     "",
                     "            AUTO-TFCDESK SOFTWARE PACKAGE",
                     "                   Version 7.00HD",
                     "                For Hard-Disk Systems",
                     "       Traffic handling for the relay station",
                     "          Message log, refiling and checks",
                     "          for the volunteer radio network",
                     "",
                     "",
                 },
                 {Frame(3, 15, 52, 10)},
                 Solid(YellowOnBrown),
                 Solid(BlackOnGrey)});
    l.push_back({Form::StatusLine,
                 25,
                 1,
                 78,
                 1,
                 {" AUTO-TFCDESK, Vers. 7.00HD     Traffic handling for the relay station"},
                 {},
                 Solid(YellowOnBrown),
                 Solid(BlackOnGrey)});
    l.push_back({Form::MainMenu,
                 2,
                 1,
                 79,
                 15,
                 {
                     "",
                     "                             M A I N    M  E  N  U",
                     "",
                     "",
                     "      [R] REFILE TRAFFIC                  [G] GROUP COUNT CHECK OF TFC FILE",
                     "      [L] LOG TRAFFIC SENT                [C] CHECK FOR DUPLICATE TRAFFIC",
                     "      [T] TRAFFIC LISTING ON HAND         [Z] ZIP-CODE VERIFICATION",
                     "      [D] DIRECTORY OF TRAFFIC FILES      [A] PRINT ANALYSIS OF TFC SENT",
                     "      [N] NEXT MESSAGE TO BE LOGGED      [F1] DISPLAY TRAFFIC DISPOSITION",
                     "      [E] EDIT LOG                       [F2] SET SCREEN COLORS",
                     "      [P] PRINT LOG                      [F3] ADD/DELETE DESTINATION NAMES",
                     "      [S] SHOW SETUP PARAMETERS           [Q] QUIT (TERMINATE PROGRAM)",
                     "      [F] FIND MSG IN TFC FILE",
                     "",
                     "",
                 },
                 {Frame(2, 1, 79, 15, 4, Rule::Plain)},
                 Menu(ColourMenu),
                 Menu(MonoMenu)});
    l.push_back({Form::Setup,
                 1,
                 1,
                 80,
                 8,
                 {
                     "                           TRAFFIC SETUP PARAMETERS",
                     "",
                     " STATION CALL           :",
                     " OPERATOR'S INITIALS    :                               SOUND =",
                     " PROGRAM STORED IN      :                      (Alt-F1 TOGGLES SOUND ON/OFF)",
                     " TRAFFIC STORED IN      :",
                     " MAX. KEEPTFC FILE SIZE :",
                     "",
                 },
                 {{3, 45, 6, 79}},
                 // Labels yellow, values light grey, the sound box and the title on brown,
                 // framed by brown bars.
                 {0x07,
                  std::nullopt,
                  {{1, 1, 1, 80, YellowOnBrown},
                   {2, 1, 7, 1, 0x66},
                   {2, 80, 7, 80, 0x66},
                   {3, 2, 7, 28, 0x0E},
                   {3, 45, 6, 79, YellowOnBrown},
                   {8, 1, 8, 80, 0x66}}},
                 {0x0F,
                  std::nullopt,
                  {{1, 1, 1, 80, BlackOnGrey},
                   {8, 1, 8, 80, BlackOnGrey},
                   {2, 1, 7, 1, BlackOnGrey},
                   {2, 80, 7, 80, BlackOnGrey}}}});
    l.push_back({Form::DirectoryMenu,
                 4,
                 20,
                 41,
                 8,
                 {
                     "",
                     "              DIRECTORY MENU",
                     "",
                     "",
                     "         [A] All Files in SubDir",
                     "         [T] Traffic files only",
                     "",
                     "",
                 },
                 {Frame(4, 20, 41, 8, 6)},
                 Menu(ColourMenu),
                 Menu({0x70, 0x0F, 0x07, 0x07, 0x0F})});
    l.push_back({Form::DestinationMenu,
                 3,
                 20,
                 41,
                 9,
                 {
                     "",
                     "       EDIT DESTINATION FILE NAMES",
                     "",
                     "",
                     "       [A] ADD A FILE NAME",
                     "       [D] DELETE A FILE NAME",
                     "       [R] RETURN TO PREVIOUS MENU",
                     "",
                     "",
                 },
                 {Frame(3, 20, 41, 9, 5)},
                 Menu({0x6E, 0x07, 0x0B, 0x07, 0x0E}),
                 Menu(MonoMenu)});
    l.push_back({Form::RefileMenu,
                 4,
                 9,
                 64,
                 9,
                 {
                     "",
                     "                     R E F I L E   M E N U",
                     "",
                     "",
                     "           [F] REFILE AN ENTIRE FILE OF TRAFFIC",
                     "           [M] MANUALLY LOG TRAFFIC NOT ON DISK",
                     "           [R] RETURN TO MAIN MENU",
                     "",
                     "",
                 },
                 {Frame(4, 9, 64, 9, 6)},
                 Menu(ColourMenu),
                 Menu(MonoMenu)});
    l.push_back({Form::LoggingMenu,
                 4,
                 22,
                 45,
                 9,
                 {
                     "",
                     "          L O G G I N G   M E N U",
                     "",
                     "",
                     "   [F] LOG ENTIRE FILE TRANSMITTED",
                     "   [M] LOG INDIVIDUAL MESSAGES TRANSMITTED",
                     "   [R] RETURN TO MAIN MENU",
                     "",
                     "",
                 },
                 {Frame(4, 22, 45, 9, 6)},
                 Menu(ColourMenu),
                 Menu(MonoMenu)});
    l.push_back({Form::LogEditMenu,
                 3,
                 15,
                 46,
                 11,
                 {
                     "",
                     "               E D I T   M E N U",
                     "",
                     "",
                     "       [E] EDIT ENTRY",
                     "       [F] FIND MESSAGE",
                     "       [D] DISPLAY MESSAGE LOG ON SCREEN",
                     "       [T] TOTAL TFC HANDLED THIS PERIOD",
                     "       [R] RETURN TO MAIN MENU",
                     "",
                     "",
                 },
                 {Frame(3, 15, 46, 11, 5)},
                 Menu(ColourMenu),
                 Menu(MonoMarginMenu)});
    l.push_back({Form::EntryFieldMenu,
                 3,
                 9,
                 62,
                 12,
                 {
                     "",
                     "                      E D I T   M E N U",
                     "",
                     "",
                     "     [A] VOID AN ENTRY         [G] RECEIVED BY",
                     "     [B] STATION OF ORIGIN     [H] TIME TRANSMITTED",
                     "     [C] DATE-TIME GROUP       [I] TRANSMITTED BY",
                     "     [D] PRECEDENCE            [J] TRANSMITTED TO",
                     "     [E] GROUP COUNT         [ESC] RETURN TO PREVIOUS MENU",
                     "     [F] TIME RECEIVED",
                     "",
                     "",
                 },
                 {Frame(3, 9, 62, 12, 5, Rule::RightJunction)},
                 Menu(ColourMenu),
                 Menu(MonoMarginMenu)});
    l.push_back({Form::LocateChoice,
                 3,
                 15,
                 46,
                 6,
                 {
                     "",
                     "",
                     "     [N]  LOCATE MESSAGE BY NUMBER",
                     "     [D]  LOCATE MESSAGE BY DATE-TIME GROUP",
                     "",
                     "",
                 },
                 {Frame(3, 15, 46, 6)},
                 Menu(ColourMenu),
                 Menu(MonoMarginMenu)});
    l.push_back({Form::LocateBy,
                 3,
                 20,
                 41,
                 8,
                 {
                     "",
                     "           LOCATE MESSAGE BY",
                     "",
                     "",
                     "         [D] Date-Time Group",
                     "         [N] Number",
                     "",
                     "",
                 },
                 {Frame(3, 20, 41, 8, 5)},
                 Menu(ColourMenu),
                 Menu(MonoMenu)});
    l.push_back({Form::OutputChoice,
                 3,
                 20,
                 41,
                 8,
                 {
                     "",
                     "               OUTPUT TO:",
                     "",
                     "",
                     "            [S] Screen",
                     "            [P] Printer",
                     "",
                     "",
                 },
                 {Frame(3, 20, 41, 8, 5)},
                 Menu(ColourMenu),
                 Menu(MonoMenu)});
    l.push_back({Form::SearchScope,
                 3,
                 20,
                 41,
                 8,
                 {
                     "",
                     "            FILES TO SEARCH",
                     "",
                     "",
                     "          [A] All Files",
                     "          [O] One File",
                     "",
                     "",
                 },
                 {Frame(3, 20, 41, 8, 5)},
                 Menu(ColourMenu),
                 Menu(MonoMenu)});
    l.push_back({Form::PrintLogTitle,
                 4,
                 25,
                 27,
                 3,
                 {"", "     PRINT LOG ROUTINE", ""},
                 {Frame(4, 25, 27, 3)},
                 Solid(YellowOnBrown),
                 Solid(BlackOnGrey)});
    l.push_back({Form::FlashLegend,
                 21,
                 5,
                 73,
                 4,
                 {
                     "",
                     "  FLASHING 'T' = TRANSMISSION INSTRUCTIONS (SEE CHAPT 10, FM 11-490-7)",
                     "  FLASHING 'H' = MESSAGE HANDLING INSTRUCTIONS IN DTG LINE.",
                     "",
                 },
                 {Frame(21, 5, 73, 4)},
                 // The quoted T and H blink as they do on the refile screen.
                 {0x17, std::nullopt, {{22, 17, 23, 17, 0x9E}}},
                 {0x07, std::nullopt, {{22, 17, 23, 17, 0x8F}}}});
    l.push_back(
        {Form::ZipNote,
         21,
         2,
         79,
         4,
         {
             "",
             "    NOTE:  ZIPCODE CHECK ONLY INSURES THAT THE STATE OR APO/FPO AGREES WITH",
             "      THE ZIPCODE IN THE ADDRESS GIVEN.  (\"MIA\" = MIAMI, \"SEA\" = SEATTLE)",
             "",
         },
         {Frame(21, 2, 79, 4)},
         // NOTE:, ONLY, STATE and APO/FPO stand out from the text.
         {0x1E,
          std::nullopt,
          {{22, 3, 23, 79, 0x17},
           {22, 6, 22, 10, 0x1E},
           {22, 27, 22, 30, 0x1B},
           {22, 49, 22, 53, 0x1B},
           {22, 58, 22, 64, 0x1B}}},
         {0x07,
          std::nullopt,
          {{22, 6, 22, 10, 0x0F},
           {22, 27, 22, 30, 0x0F},
           {22, 49, 22, 53, 0x0F},
           {22, 58, 22, 64, 0x0F}}}});
    l.push_back({Form::InputPastEnd,
                 1,
                 1,
                 80,
                 6,
                 {
                     "INPUT PAST END OF FILE IN",
                     "",
                     "(NOTE:  THE MOST COMMON CAUSE OF THIS ERROR IS THE ABSENCE OF 'NNNN' AT",
                     "        THE END OF THE LAST MESSAGE IN THE FILE.)",
                     "",
                     "CORRECT THE ERROR IN THAT FILE!!",
                 },
                 {},
                 // Columns 27 to 39 of the first row take the file's path; "CORRECT " blinks.
                 {0x1E, std::nullopt, {{1, 27, 1, 39, 0x17}, {6, 1, 6, 8, 0x9E}}},
                 {0x0F, std::nullopt, {{6, 1, 6, 8, 0x8F}}}});
    return l;
}

class Cells {
  public:
    explicit Cells(ScreenForm& form) : f_(form) {}
    Cell& At(int row, int column) { return f_.cells[(row - f_.top) * f_.width + column - f_.left]; }

  private:
    ScreenForm& f_;
};

void DrawBox(Cells& cells, const Box& b) {
    for (int c = b.left + 1; c < b.right; ++c) {
        cells.At(b.top, c).ch = DoubleHorizontal;
        cells.At(b.bottom, c).ch = DoubleHorizontal;
    }
    for (int r = b.top + 1; r < b.bottom; ++r) {
        cells.At(r, b.left).ch = DoubleVertical;
        cells.At(r, b.right).ch = DoubleVertical;
    }
    cells.At(b.top, b.left).ch = TopLeft;
    cells.At(b.top, b.right).ch = TopRight;
    cells.At(b.bottom, b.left).ch = BottomLeft;
    cells.At(b.bottom, b.right).ch = BottomRight;
    if (b.rule == Rule::None) return;
    for (int c = b.left + 1; c < b.right; ++c) cells.At(b.ruleRow, c).ch = SingleHorizontal;
    if (b.rule == Rule::Junctions) cells.At(b.ruleRow, b.left).ch = JunctionLeft;
    if (b.rule != Rule::Plain) cells.At(b.ruleRow, b.right).ch = JunctionRight;
}

void Paint(Cells& cells, const Region& r) {
    for (int row = r.top; row <= r.bottom; ++row)
        for (int c = r.left; c <= r.right; ++c) cells.At(row, c).attr = r.attr;
}

// Colours a menu inside its frame: the title rows down to the separator (or the top
// frame row alone) and the frame keep the fill; every "[K] TEXT" item gets its parts.
void PaintMenu(Cells& cells, const Box& b, const MenuColours& m) {
    int first = (b.ruleRow ? b.ruleRow : b.top) + 1;
    Paint(cells, {first, b.left + 1, b.bottom - 1, b.right - 1, m.inside});
    struct Item {
        int row, open, close, end;
    };
    std::vector<Item> items;
    for (int r = first; r < b.bottom; ++r) {
        for (int c = b.left + 1; c < b.right; ++c) {
            if (cells.At(r, c).ch != '[') continue;
            int close = c + 1;
            while (cells.At(r, close).ch != ']') ++close;
            int next = close + 1;
            while (next < b.right && cells.At(r, next).ch != '[') ++next;
            int end = next - 1;
            while (cells.At(r, end).ch == ' ') --end;
            items.push_back({r, c, close, end});
            c = end;
        }
    }
    int blockLeft = b.right, blockRight = b.left;
    for (const Item& i : items) {
        blockLeft = std::min(blockLeft, i.open);
        blockRight = std::max(blockRight, i.end);
    }
    if (m.margins)
        for (const Item& i : items) Paint(cells, {i.row, blockLeft, i.row, blockRight, m.item});
    for (const Item& i : items) {
        Paint(cells, {i.row, i.close + 1, i.row, i.end, m.item});
        Paint(cells, {i.row, i.open + 1, i.row, i.close - 1, m.key});
        cells.At(i.row, i.open).attr = m.bracket;
        cells.At(i.row, i.close).attr = m.bracket;
    }
}

ScreenForm Decode(const Layout& l, const Version& v) {
    ScreenForm f{l.top, l.left, l.width, l.height,
                 std::vector<Cell>(static_cast<size_t>(l.width * l.height), Cell{' ', v.fill})};
    Cells cells(f);
    for (int r = 0; r < l.height && r < static_cast<int>(l.rows.size()); ++r) {
        std::string_view text = l.rows[r];
        for (int c = 0; c < l.width && c < static_cast<int>(text.size()); ++c)
            cells.At(l.top + r, l.left + c).ch = static_cast<uint8_t>(text[c]);
    }
    for (const Box& b : l.boxes) DrawBox(cells, b);
    if (v.menu) PaintMenu(cells, l.boxes.front(), *v.menu);
    for (const Region& r : v.regions) Paint(cells, r);
    return f;
}

using FormTable = std::array<std::array<ScreenForm, 2>, FormCount>;

FormTable DecodeAll() {
    FormTable table;
    for (const Layout& l : Layouts()) {
        auto& versions = table[static_cast<size_t>(l.form)];
        versions[0] = Decode(l, l.mono);
        versions[1] = Decode(l, l.colour);
    }
    return table;
}

}  // namespace

const ScreenForm& FormData(Form form, bool colour) {
    static const FormTable table = DecodeAll();
    return table[static_cast<size_t>(form)][colour ? 1 : 0];
}

void ShowForm(Console& ctx, Form form) {
    const ScreenForm& f = FormData(form, ctx.settings.displayMode == "C");
    for (int r = 0; r < f.height; ++r)
        for (int c = 0; c < f.width; ++c)
            ctx.screen.Put(f.top + r, f.left + c, f.cells[r * f.width + c]);
}
