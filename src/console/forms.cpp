// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/forms.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/kit.h"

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
    // Belongs with a rule row of 0. DrawBox draws a right junction for any rule but Plain, so None
    // beside a real rule row would still give one.
    None,
    Junctions,      // junction characters at both ends
    Plain,          // plain double verticals at both ends
    RightJunction,  // a plain double vertical on the left, a junction on the right
};

// A rectangle in screen rows and columns.
struct Rect {
    // All four edges are inside the rectangle: DrawBox puts pieces on the bottom row and the right
    // column themselves.
    int top, left, bottom, right;
};

// Whether a double-line box runs round the whole form, and the screen row of the
// separator under its title (0: none).
struct Frame {
    bool boxed = false;
    // Counted from the top of the screen, not of the form. The main menu starts at row 2 and has
    // its rule at 4, which is the third row of its picture.
    int ruleRow = 0;
    Rule rule = Rule::None;
};

// Keeps the rule and its row consistent: Boxed() gives row 0 with Rule::None whatever the default
// says, and Boxed(6) gives row 6 with junctions at both ends.
constexpr Frame Boxed(int ruleRow = 0, Rule rule = Rule::Junctions) {
    return {true, ruleRow, ruleRow ? rule : Rule::None};
}

// The screen row and column of a form's choice prompt.
struct Place {
    // Row 0 means the form asks for no choice; ShowChoicePrompt refuses such a form. Screen rows
    // start at 1, so 0 cannot be a real place.
    int row = 0, column = 0;
};

// What a cell is on a form; its letter stands for it in the colour blocks.
enum class Role : char {
    // The values are the letters written in the colour rows, so they must stay distinct, and case
    // counts: F and f are different roles. A new role also needs its entry in Legend.
    Frame = 'F',   // frames, titles, bars
    Inside = 'i',  // inside, item texts
    Bracket = 'g',
    KeyName = 'k',  // key names, set-up labels
    // The one role with a coloured foreground in both versions: light cyan on black, 0x0B, in
    // colour and in monochrome alike.
    EditMargin = 'm',
    // The same as Inside in the colour version, 0x0B, but 0x0F against 0x07 in the monochrome one,
    // so the two letters cannot be swapped.
    DirectoryInside = 'w',
    SetupValue = 'v',
    // Brown on brown in the colour version, 0x66, so a character in such a cell would not be seen
    // there; in the monochrome version it would be black on light grey.
    SetupBar = 'B',
    SoundBox = 's',
    // Roles say how a cell looks, not what is drawn in it: the flash legend uses this letter for
    // its border as well, so its box has the colours of its text.
    Note = 't',
    NoteFrame = 'f',
    StressedNote = 'n',
    StressedWord = 'c',
    PathField = 'p',  // where a path goes
    // Marks single cells or words. The flash legend uses it for just the quoted T and H, leaving
    // the quotes around them steady.
    Blinking = 'X',
};

// The PC colours of the forms, and an attribute of a foreground on a background.
enum PcColour : uint8_t {
    // These are the usual PC text colour numbers. Foregrounds may run from 0 to 15, but a
    // background must stay within 0 to 7, since the bit above it is the one Blinking sets.
    Black = 0,
    Blue = 1,
    Brown = 6,
    LightGrey = 7,
    LightCyan = 11,
    Yellow = 14,
    BrightWhite = 15,
};
// The background goes into the high four bits and the foreground into the low four: yellow on
// brown is 6 * 16 + 14 = 0x6E.
constexpr uint8_t On(PcColour foreground, PcColour background) {
    return static_cast<uint8_t>(background << 4 | foreground);
}
// Sets bit 7 and leaves the colours as they are: yellow on blue, 0x1E, becomes 0x9E.
constexpr uint8_t Blinking(uint8_t attribute) {
    return static_cast<uint8_t>(attribute | 0x80);
}

// The attribute a role gives a cell in the colour version and in the monochrome version.
struct Paint {
    Role role;
    // Decode takes the first for version 1 of a form and the second for version 0; the characters
    // of a form do not depend on this choice.
    uint8_t colour, mono;
};

// AttrOf looks a letter up here by its role. A role left out compiles, but a form using its letter
// then throws when the forms are decoded. The order of the entries has no effect as long as a role
// appears once.
constexpr Paint Legend[] = {
    {Role::Frame, On(Yellow, Brown), On(Black, LightGrey)},
    {Role::Inside, On(LightCyan, Black), On(LightGrey, Black)},
    {Role::Bracket, On(LightGrey, Black), On(LightGrey, Black)},
    {Role::KeyName, On(Yellow, Black), On(BrightWhite, Black)},
    {Role::EditMargin, On(LightCyan, Black), On(LightCyan, Black)},
    {Role::DirectoryInside, On(LightCyan, Black), On(BrightWhite, Black)},
    {Role::SetupValue, On(LightGrey, Black), On(BrightWhite, Black)},
    {Role::SetupBar, On(Brown, Brown), On(Black, LightGrey)},
    {Role::SoundBox, On(Yellow, Brown), On(BrightWhite, Black)},
    {Role::Note, On(LightGrey, Blue), On(LightGrey, Black)},
    {Role::NoteFrame, On(Yellow, Blue), On(LightGrey, Black)},
    {Role::StressedNote, On(Yellow, Blue), On(BrightWhite, Black)},
    {Role::StressedWord, On(LightCyan, Blue), On(BrightWhite, Black)},
    {Role::PathField, On(LightGrey, Blue), On(BrightWhite, Black)},
    {Role::Blinking, Blinking(On(Yellow, Blue)), Blinking(On(BrightWhite, Black))},
};

// A form as stored. The colour block gives its size, one legend letter per cell; the
// text block has the same rows (index 0 is the form's left column, short rows end in
// blanks) and leaves blank the cells the frame is drawn on.
struct Layout {
    // The pictures below name their fields as they set them, and C++ requires those names in the
    // order of declaration here, so moving a field means reordering the initializers too.
    Form form;
    // The screen row and column of the form's upper left cell, counted from 1. The frame, inner
    // box and prompt are given in screen coordinates as well, so moving a form means changing
    // those too.
    int top, left;
    Frame frame = {};
    std::optional<Rect> innerBox = {};  // a box within the form: the set-up's sound switch
    // Lies outside the stored picture in many forms: the output choice fills rows 3 to 10 and asks
    // at row 12.
    Place prompt = {};
    // Must have as many rows as colours, and no row may be wider than the form. A character on a
    // cell where a frame piece goes makes DrawBox refuse the form.
    std::vector<std::string_view> text;
    // The first row sets the width and the others must match it exactly; the number of rows sets
    // the height.
    std::vector<std::string_view> colours;
};

// The forms are pictures: one text row and one colour row per screen row.
// clang-format off
constexpr std::vector<Layout> Layouts() {
    // The vector is built anew at each call. A constant expression may allocate it but must
    // release it before it ends, so the compile-time check walks it inside a function and
    // DecodeAll builds it again at run time. When editing a picture, change its text and colour
    // rows together, keep colour rows equally wide, and leave the cells under the frame and the
    // rule blank. An escaped quote in a text row takes one cell.
    return {
    {.form = Form::Title, .top = 3, .left = 15, .frame = Boxed(),
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::StatusLine, .top = 25, .left = 1,
     .text = {
         " AUTO-TFCDESK, Vers. 7.00HD     Traffic handling for the relay station",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::MainMenu, .top = 2, .left = 1, .frame = Boxed(4, Rule::Plain), .prompt = {19, 1},
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::Setup, .top = 1, .left = 1, .innerBox = {{3, 45, 6, 79}},
     .text = {
         "                           TRAFFIC SETUP PARAMETERS",
         "",
         " STATION CALL           :",
         " OPERATOR'S INITIALS    :                               SOUND =",
         " PROGRAM STORED IN      :                      (Alt-F1 TOGGLES SOUND ON/OFF)",
         " TRAFFIC STORED IN      :",
         " MAX. KEEPTFC FILE SIZE :",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "BvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvB",
         "BkkkkkkkkkkkkkkkkkkkkkkkkkkkvvvvvvvvvvvvvvvvsssssssssssssssssssssssssssssssssssB",
         "BkkkkkkkkkkkkkkkkkkkkkkkkkkkvvvvvvvvvvvvvvvvsssssssssssssssssssssssssssssssssssB",
         "BkkkkkkkkkkkkkkkkkkkkkkkkkkkvvvvvvvvvvvvvvvvsssssssssssssssssssssssssssssssssssB",
         "BkkkkkkkkkkkkkkkkkkkkkkkkkkkvvvvvvvvvvvvvvvvsssssssssssssssssssssssssssssssssssB",
         "BkkkkkkkkkkkkkkkkkkkkkkkkkkkvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvB",
         "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
     }},
    {.form = Form::DirectoryMenu, .top = 4, .left = 20, .frame = Boxed(6), .prompt = {13, 10},
     .text = {
         "",
         "              DIRECTORY MENU",
         "",
         "",
         "         [A] All Files in SubDir",
         "         [T] Traffic files only",
         "",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwF",
         "FwwwwwwwwgkgiiiiiiiiiiiiiiiiiiiiwwwwwwwwF",
         "FwwwwwwwwgkgiiiiiiiiiiiiiiiiiiiwwwwwwwwwF",
         "FwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::DestinationMenu, .top = 3, .left = 20, .frame = Boxed(5), .prompt = {14, 1},
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FgggggggggggggggggggggggggggggggggggggggF",
         "FgggggggkgiiiiiiiiiiiiiiiiggggggggggggggF",
         "FgggggggkgiiiiiiiiiiiiiiiiiiigggggggggggF",
         "FgggggggkgiiiiiiiiiiiiiiiiiiiiiiiiggggggF",
         "FgggggggggggggggggggggggggggggggggggggggF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::RefileMenu, .top = 4, .left = 9, .frame = Boxed(6), .prompt = {14, 8},
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::LoggingMenu, .top = 4, .left = 22, .frame = Boxed(6), .prompt = {14, 1},
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::LogEditMenu, .top = 3, .left = 15, .frame = Boxed(5), .prompt = {15, 1},
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmF",
         "FmmmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmmmmF",
         "FmmmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmmmmF",
         "FmmmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmmmmF",
         "FmmmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmmmmF",
         "FmmmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmmmmF",
         "FmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::EntryFieldMenu, .top = 3, .left = 9, .frame = Boxed(5, Rule::RightJunction), .prompt = {16, 1},
     .text = {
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
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiimmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiimmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiimmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiimmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiigkkkgiiiiiiiiiiiiiiiiiiiiiiiimmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmmF",
         "FmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::LocateChoice, .top = 3, .left = 15, .frame = Boxed(), .prompt = {10, 1},
     .text = {
         "",
         "",
         "     [N]  LOCATE MESSAGE BY NUMBER",
         "     [D]  LOCATE MESSAGE BY DATE-TIME GROUP",
         "",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmF",
         "FmmmmgkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiimmF",
         "FmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::LocateBy, .top = 3, .left = 20, .frame = Boxed(5), .prompt = {12, 1},
     .text = {
         "",
         "           LOCATE MESSAGE BY",
         "",
         "",
         "         [D] Date-Time Group",
         "         [N] Number",
         "",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::OutputChoice, .top = 3, .left = 20, .frame = Boxed(5), .prompt = {12, 1},
     .text = {
         "",
         "               OUTPUT TO:",
         "",
         "",
         "            [S] Screen",
         "            [P] Printer",
         "",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::SearchScope, .top = 3, .left = 20, .frame = Boxed(5), .prompt = {12, 1},
     .text = {
         "",
         "            FILES TO SEARCH",
         "",
         "",
         "          [A] All Files",
         "          [O] One File",
         "",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiigkgiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::PrintLogTitle, .top = 4, .left = 25, .frame = Boxed(),
     .text = {
         "",
         "     PRINT LOG ROUTINE",
         "",
     },
     .colours = {
         "FFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFF",
     }},
    {.form = Form::FlashLegend, .top = 21, .left = 5, .frame = Boxed(),
     .text = {
         "",
         "  FLASHING 'T' = TRANSMISSION INSTRUCTIONS (SEE CHAPT 10, FM 11-490-7)",
         "  FLASHING 'H' = MESSAGE HANDLING INSTRUCTIONS IN DTG LINE.",
         "",
     },
     .colours = {
         "ttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt",
         "ttttttttttttXtttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt",
         "ttttttttttttXtttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt",
         "ttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt",
     }},
    {.form = Form::ZipNote, .top = 21, .left = 2, .frame = Boxed(),
     .text = {
         "",
         "    NOTE:  ZIPCODE CHECK ONLY INSURES THAT THE STATE OR APO/FPO AGREES WITH",
         "      THE ZIPCODE IN THE ADDRESS GIVEN.  (\"MIA\" = MIAMI, \"SEA\" = SEATTLE)",
         "",
     },
     .colours = {
         "fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
         "ftttnnnnnttttttttttttttttccccttttttttttttttttttcccccttttccccccctttttttttttttttf",
         "ftttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttf",
         "fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
     }},
    {.form = Form::InputPastEnd, .top = 1, .left = 1,
     .text = {
         "INPUT PAST END OF FILE IN",
         "",
         "(NOTE:  THE MOST COMMON CAUSE OF THIS ERROR IS THE ABSENCE OF 'NNNN' AT",
         "        THE END OF THE LAST MESSAGE IN THE FILE.)",
         "",
         "CORRECT THE ERROR IN THAT FILE!!",
     },
     .colours = {
         "nnnnnnnnnnnnnnnnnnnnnnnnnnpppppppppppppnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "XXXXXXXXnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
     }},
    };
}
// clang-format on

// Each form has its one layout, checked as the program is compiled.
constexpr bool EachFormStoredOnce() {
    // One counter per form, starting at 0, so that both a missing layout and a doubled one leave a
    // number other than 1.
    std::array<int, FormCount> stored{};
    // The form's value is the index, so the forms must number from 0 to FormCount - 1. A value
    // outside that range makes the evaluation fail to compile.
    for (const Layout& l : Layouts()) ++stored[static_cast<size_t>(l.form)];
    for (int n : stored)
        if (n != 1) return false;
    return true;
}
// Covers the number of layouts per form and nothing else. Row widths, colour letters and text
// under a frame are checked by Decode and its helpers when the program first asks for a form.
static_assert(EachFormStoredOnce(), "a form without its layout, or one stored twice");

// Turns a mistake in a stored picture into an exception that gives the form's number and the
// reason. It never returns, so the checks that call it need no path for going on.
[[noreturn]] void Refuse(const Layout& l, const std::string& what) {
    throw std::logic_error("form " + std::to_string(static_cast<int>(l.form)) + ": " + what);
}

// Lets the drawing code address a form's cells by screen row and column. It keeps a reference, so
// the form must outlive it and must already hold all its cells.
class Cells {
  public:
    explicit Cells(ScreenForm& form) : f_(form) {}
    // Rows lie one after another. In a form 40 wide with its corner at row 3, column 20, the cell
    // at row 5, column 21 has index 2 * 40 + 1 = 81. The place is not checked, so a box has to lie
    // within its form.
    Cell& At(int row, int column) { return f_.cells[(row - f_.top) * f_.width + column - f_.left]; }

  private:
    ScreenForm& f_;
};

// Draws the edges without their ends, then the four corners, then the rule between the verticals.
// This visits a cell once, which matters because draw refuses a cell that is no longer blank. An
// edge loop that took in a corner would make a correct form fail.
void DrawBox(const Layout& l, Cells& cells, const Rect& b, int ruleRow, Rule rule) {
    auto draw = [&](int row, int column, uint8_t piece) {
        Cell& cell = cells.At(row, column);
        // A character here means the text row runs into the frame; stopping is better than
        // overwriting part of the text unnoticed.
        if (cell.ch != ' ') Refuse(l, "text under its frame");
        // Changes the character and not the attribute, so the frame's colours come from the
        // letters in the colour rows.
        cell.ch = piece;
    };
    for (int c = b.left + 1; c < b.right; ++c) {
        draw(b.top, c, DoubleHorizontal);
        draw(b.bottom, c, DoubleHorizontal);
    }
    for (int r = b.top + 1; r < b.bottom; ++r) {
        // A rule row of 0 matches no row, since screen rows start at 1, and the sides are then
        // plain from top to bottom.
        bool rulerRow = r == ruleRow;
        draw(r, b.left, rulerRow && rule == Rule::Junctions ? JunctionLeft : DoubleVertical);
        // The ends are decided separately: Junctions gives a junction on both sides, Plain on
        // neither, and RightJunction fails the test for the left side but passes this one.
        draw(r, b.right, rulerRow && rule != Rule::Plain ? JunctionRight : DoubleVertical);
    }
    draw(b.top, b.left, TopLeft);
    draw(b.top, b.right, TopRight);
    draw(b.bottom, b.left, BottomLeft);
    draw(b.bottom, b.right, BottomRight);
    if (ruleRow)
        for (int c = b.left + 1; c < b.right; ++c) draw(ruleRow, c, SingleHorizontal);
}

// Finds the attribute of a colour letter for one of the two versions. Letters are matched exactly,
// so an f typed for an F gives other colours and not an error.
uint8_t AttrOf(const Layout& l, char letter, bool colour) {
    for (const Paint& p : Legend)
        if (static_cast<char>(p.role) == letter) return colour ? p.colour : p.mono;
    // Reached when no entry matched. As Refuse does not return, the function needs no value after
    // it.
    Refuse(l, std::string("no colour letter ") + letter);
}

// Turns a stored picture into screen cells for one version: sizes are taken and checked first,
// then text and colours are merged cell by cell, and the frames go on last because they need the
// finished cells.
ScreenForm Decode(const Layout& l, bool colour) {
    const int height = static_cast<int>(l.colours.size());
    // A layout without colour rows has no first row to measure, so the width is then 0 and the
    // form is empty.
    const int width = height ? static_cast<int>(l.colours[0].size()) : 0;
    // Checked before the loop because it indexes both blocks with the same row number.
    if (static_cast<int>(l.text.size()) != height) Refuse(l, "text and colours differ in rows");
    // Starts with an empty cell list that the loop fills. The prompt is copied even when its row
    // is 0, which later marks a form without a choice.
    ScreenForm f{l.top, l.left, width, height, {}, l.prompt.row, l.prompt.column};
    f.cells.reserve(static_cast<size_t>(width * height));
    for (int r = 0; r < height; ++r) {
        std::string_view text = l.text[r], colours = l.colours[r];
        if (static_cast<int>(colours.size()) != width) Refuse(l, "colour rows differ in width");
        if (static_cast<int>(text.size()) > width) Refuse(l, "a text row wider than the form");
        for (int c = 0; c < width; ++c) {
            // Text rows may stop early and the missing cells become blanks. The cast keeps a
            // character above 127 from turning into a negative number.
            uint8_t ch = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[c]) : ' ';
            // Cells are added left to right and top to bottom, the order that Cells::At and
            // ShowForm rely on to compute an index.
            f.cells.push_back({ch, AttrOf(l, colours[c], colour)});
        }
    }
    // Made after the loop, since a box can only be drawn on cells that exist.
    Cells cells(f);
    // The outer box follows the form's size, so it is not stored. The output choice starts at row
    // 3 with 8 rows, which puts the bottom edge at 3 + 8 - 1 = 10.
    if (l.frame.boxed)
        DrawBox(l, cells, {l.top, l.left, l.top + height - 1, l.left + width - 1}, l.frame.ruleRow,
                l.frame.rule);
    // Drawn after the outer box and under the same rule: where it touched a frame already drawn,
    // the form would be refused.
    if (l.innerBox) DrawBox(l, cells, *l.innerBox, 0, Rule::None);
    return f;
}

using FormTable = std::array<std::array<ScreenForm, 2>, FormCount>;

// Decodes both versions of all forms in one go, so a mistake in any picture shows at the first use
// of any form, not when that form is first displayed.
FormTable DecodeAll() {
    FormTable table;
    for (const Layout& l : Layouts()) {
        auto& versions = table[static_cast<size_t>(l.form)];
        // Index 0 is the monochrome version and 1 the colour one; FormData picks by the same
        // numbers.
        versions[0] = Decode(l, false);
        versions[1] = Decode(l, true);
    }
    return table;
}

}  // namespace

const ScreenForm& FormData(Form form, bool colour) {
    // Built at the first call and kept until the program ends, so the references handed out stay
    // good. If a picture is refused the table is not finished, and the next call tries again and
    // throws again.
    static const FormTable table = DecodeAll();
    return table[static_cast<size_t>(form)][colour ? 1 : 0];
}

// Copies the form onto the screen cell by cell at its own place. Cells outside the form keep what
// they had, so callers clear the screen first when the old text should go.
void ShowForm(Console& ctx, Form form) {
    // Only the exact text "C" selects the colour version; any other display mode gets the
    // monochrome one.
    const ScreenForm& f = FormData(form, ctx.settings.displayMode == "C");
    for (int r = 0; r < f.height; ++r)
        for (int c = 0; c < f.width; ++c)
            ctx.screen.Put(f.top + r, f.left + c, f.cells[r * f.width + c]);
}

// Puts the prompt at the place stored with the form, so the form itself should already be on the
// screen.
void ShowChoicePrompt(Console& ctx, Form form, PromptCursor cursor) {
    // Either version would do here, because both carry the same prompt position.
    const ScreenForm& f = FormData(form, true);
    // Asking for a choice on a form such as the title is a mistake in the calling code and not in
    // the input, hence the exception.
    if (f.promptRow == 0) throw std::logic_error("a form that asks for no choice");
    ShowChoicePrompt(ctx, f.promptRow, f.promptColumn);
    // The mark is the prompt's last character.
    if (cursor == PromptCursor::OnMark) ctx.screen.Locate(f.promptRow, ctx.screen.Column() - 1);
}

// Repeats until a key is one of letters or Esc, and returns the letter in upper case, or 0 for
// Esc. Letters must be given in upper case: with "SP", s and S both return S, while x brings the
// invalid-entry notice and another round.
char ReadChoice(Console& ctx, Form form, std::string_view letters, PromptCursor cursor) {
    for (;;) {
        // Inside the loop so that the prompt and the cursor are set again after an invalid entry
        // was shown at the same row.
        ShowChoicePrompt(ctx, form, cursor);
        Key key = ReadKey(ctx);
        if (IsEsc(key)) return 0;
        char choice = UpperChar(key);
        // A 0 is ruled out explicitly because it would look like Esc to the caller.
        if (choice != 0 && letters.find(choice) != std::string_view::npos) return choice;
        ShowInvalidEntry(ctx, FormData(form, true).promptRow);
    }
}

// Returns S, P or 0 for Esc. The whole screen is cleared for the form and not restored, so a
// caller that goes on has to clear the form away and draw its own output.
char AskOutputChoice(Console& ctx, PromptCursor cursor) {
    ctx.screen.Clear();
    ShowForm(ctx, Form::OutputChoice);
    return ReadChoice(ctx, Form::OutputChoice, "SP", cursor);
}
