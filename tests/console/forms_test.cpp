// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/station.h"

namespace {

// The letters of the expected colour blocks, one attribute each.
char LetterOf(uint8_t attr) {
    // The attribute byte holds the background in its high digit and the text colour in its low
    // one: 0x1E is background 1 with text E. Bit 0x80 adds blinking, so 0x9E is 0x1E blinking and
    // 0x8F is 0x0F blinking. Each case needs a letter of its own, or two attributes would look the
    // same in a colour block.
    switch (attr) {
        case 0x6E:
            return 'Y';  // yellow on brown
        case 0x70:
            return 'G';  // black on light grey
        case 0x0B:
            return 'c';  // light cyan on black
        case 0x07:
            return 'g';  // light grey on black
        case 0x0E:
            return 'y';  // yellow on black
        case 0x0F:
            return 'w';  // bright white on black
        case 0x66:
            return 'u';  // brown on brown
        case 0x17:
            return 'b';  // light grey on blue
        case 0x1E:
            return 'B';  // yellow on blue
        case 0x1B:
            return 'C';  // light cyan on blue
        case 0x9E:
            return 'X';  // blinking yellow on blue
        case 0x8F:
            return 'W';  // blinking bright white on black
        default:
            // No expected block contains '?', so an attribute missing from this list makes the
            // comparison fail instead of passing unseen. A form that uses a new attribute needs a
            // new case here as well as the letter in its blocks.
            return '?';
    }
}

// The form painted alone onto a blank screen.
Screen Painted(Form form, bool colour) {
    // Each call builds its own station, so nothing from an earlier form or version can remain on
    // the screen that is read.
    TestStation st;
    st.ctx.config.settings.displayMode = colour ? "C" : "M";
    ShowForm(st.ctx, form);
    // The screen goes back by value because st, which owns the context, ends with this function; a
    // reference would dangle.
    return st.ctx.screen;
}

// Compares the form, painted in each version, with its expected screen: a text block
// (the characters as their glyphs, trailing blanks left out) and a colour block for
// each version, one letter per cell. Each block starts on the line after its quote.
void ExpectScreen(Form form, int top, int left, std::string_view text, std::string_view colour,
                  std::string_view mono) {
    // The size comes from the colour block, since it has one byte per cell and keeps its trailing
    // cells, while the text block is trimmed and holds glyphs of several bytes. Position 0 is the
    // newline after the opening quote, so the first row starts at 1. For PrintLogTitle the next
    // newline is at 28, which gives 27 cells. With a single row, as in StatusLine, find returns
    // npos and substr takes all that is left.
    std::string_view firstRow = colour.substr(1, colour.find('\n', 1) - 1);
    const int width = static_cast<int>(firstRow.size());
    // A newline stands before each row and none after the last, so the number of newlines is the
    // number of rows. A line break before the closing quote would add a row to the height.
    const int height = static_cast<int>(std::count(colour.begin(), colour.end(), '\n'));
    // Both versions have to agree in place, size and characters; the attributes are what may
    // differ between them, which is why there is one text block but two blocks of letters.
    for (bool inColour : {true, false}) {
        SCOPED_TRACE(inColour ? "colour" : "monochrome");
        const ScreenForm& f = FormData(form, inColour);
        // These four are EXPECT checks, so a wrong position or size is reported together with the
        // text and colour differences that follow from it.
        EXPECT_EQ(f.top, top);
        EXPECT_EQ(f.left, left);
        EXPECT_EQ(f.width, width);
        EXPECT_EQ(f.height, height);
        Screen s = Painted(form, inColour);
        std::string shownText, shownColours;
        // Rows and columns count from 1, and the loops stop before top + height and left + width.
        // Cells outside this rectangle are not looked at here;
        // ShowFormTouchesNothingButItsRectangle covers them.
        for (int r = top; r < top + height; ++r) {
            std::string row, colours;
            for (int c = left; c < left + width; ++c) {
                row.push_back(static_cast<char>(s.At(r, c).ch));
                colours.push_back(LetterOf(s.At(r, c).attr));
            }
            // In a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the
            // whole row is erased and shows as an empty line. Trimming comes before the
            // conversion, while one byte is still one cell. The colour row keeps its full width,
            // so the attributes of trailing blanks are compared too.
            row.erase(row.find_last_not_of(' ') + 1);
            // The newline goes in front of the row to match the expected literals, which begin
            // with one and end without one.
            shownText += "\n" + Cp437ToUtf8(row);
            shownColours += "\n" + colours;
        }
        // The rows are gathered into whole strings before they are compared, so a failure shows
        // the complete form beside the expected one and not a long series of single cells.
        EXPECT_EQ(shownText, text);
        EXPECT_EQ(shownColours, inColour ? colour : mono);
    }
}

}  // namespace

// The plainest case: one attribute fills frame, text and blanks alike. The box is 52 cells wide
// and 10 rows high, so from row 3 and column 15 it reaches row 12 and column 66.
TEST(Forms, Title) {
    const char* text = R"(
╔══════════════════════════════════════════════════╗
║                                                  ║
║           AUTO-TFCDESK SOFTWARE PACKAGE          ║
║                  Version 7.00HD                  ║
║               For Hard-Disk Systems              ║
║      Traffic handling for the relay station      ║
║         Message log, refiling and checks         ║
║         for the volunteer radio network          ║
║                                                  ║
╚══════════════════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::Title, 3, 15, text, colour, mono);
}

// A form of one row without a frame. Its first cell is a blank, which the text block must keep
// because trimming works on the right end alone. The colour row runs on past the last letter, as
// the painted bar is longer than its text.
TEST(Forms, StatusLine) {
    const char* text = R"(
 AUTO-TFCDESK, Vers. 7.00HD     Traffic handling for the relay station)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::StatusLine, 25, 1, text, colour, mono);
}

// Fifteen rows from row 2 put the bottom edge on row 16. Most entries have a key of one letter,
// while F1, F2 and F3 take two cells and start one column further left, so the closing brackets
// line up; the colour blocks follow with two letters there.
TEST(Forms, MainMenu) {
    const char* text = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║                            M A I N    M  E  N  U                            ║
║─────────────────────────────────────────────────────────────────────────────║
║                                                                             ║
║     [R] REFILE TRAFFIC                  [G] GROUP COUNT CHECK OF TFC FILE   ║
║     [L] LOG TRAFFIC SENT                [C] CHECK FOR DUPLICATE TRAFFIC     ║
║     [T] TRAFFIC LISTING ON HAND         [Z] ZIP-CODE VERIFICATION           ║
║     [D] DIRECTORY OF TRAFFIC FILES      [A] PRINT ANALYSIS OF TFC SENT      ║
║     [N] NEXT MESSAGE TO BE LOGGED      [F1] DISPLAY TRAFFIC DISPOSITION     ║
║     [E] EDIT LOG                       [F2] SET SCREEN COLORS               ║
║     [P] PRINT LOG                      [F3] ADD/DELETE DESTINATION NAMES    ║
║     [S] SHOW SETUP PARAMETERS           [Q] QUIT (TERMINATE PROGRAM)        ║
║     [F] FIND MSG IN TFC FILE                                                ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)";
    // Inside the frame the brackets, the key and the caption have three different attributes: for
    // [R] the cells read g, y, g and then c.
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YcccccgygcccccccccccccccccccccccccccccccccgygcccccccccccccccccccccccccccccccccY
YcccccgygcccccccccccccccccccccccccccccccccgygcccccccccccccccccccccccccccccccccY
YcccccgygcccccccccccccccccccccccccccccccccgygcccccccccccccccccccccccccccccccccY
YcccccgygcccccccccccccccccccccccccccccccccgygcccccccccccccccccccccccccccccccccY
YcccccgygccccccccccccccccccccccccccccccccgyygcccccccccccccccccccccccccccccccccY
YcccccgygccccccccccccccccccccccccccccccccgyygcccccccccccccccccccccccccccccccccY
YcccccgygccccccccccccccccccccccccccccccccgyygcccccccccccccccccccccccccccccccccY
YcccccgygcccccccccccccccccccccccccccccccccgygcccccccccccccccccccccccccccccccccY
YcccccgygcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YcccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    // Here brackets and captions share the attribute of the blank ground, so the key itself is the
    // one part that stands out, as 'w'.
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggG
GggggggwgggggggggggggggggggggggggggggggggggwggggggggggggggggggggggggggggggggggG
GggggggwgggggggggggggggggggggggggggggggggggwggggggggggggggggggggggggggggggggggG
GggggggwgggggggggggggggggggggggggggggggggggwggggggggggggggggggggggggggggggggggG
GggggggwgggggggggggggggggggggggggggggggggggwggggggggggggggggggggggggggggggggggG
GggggggwggggggggggggggggggggggggggggggggggwwggggggggggggggggggggggggggggggggggG
GggggggwggggggggggggggggggggggggggggggggggwwggggggggggggggggggggggggggggggggggG
GggggggwggggggggggggggggggggggggggggggggggwwggggggggggggggggggggggggggggggggggG
GggggggwgggggggggggggggggggggggggggggggggggwggggggggggggggggggggggggggggggggggG
GggggggwggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggG
GgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::MainMenu, 2, 1, text, colour, mono);
}

// The second and the last row are blank and appear as empty lines in the text block, so the
// literal has to end with a line break after the MAX. KEEPTFC row. Dropping that break would lose
// the eighth row from the expected text.
TEST(Forms, Setup) {
    const char* text = R"(
                           TRAFFIC SETUP PARAMETERS

 STATION CALL           :                   ╔═════════════════════════════════╗
 OPERATOR'S INITIALS    :                   ║           SOUND =               ║
 PROGRAM STORED IN      :                   ║  (Alt-F1 TOGGLES SOUND ON/OFF)  ║
 TRAFFIC STORED IN      :                   ╚═════════════════════════════════╝
 MAX. KEEPTFC FILE SIZE :
)";
    // The 'u' cells along the sides and the bottom have text and background of the same colour, so
    // they show as a solid edge whatever character they hold. The text comparison still checks
    // that character, which is a blank here.
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
uggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggu
uyyyyyyyyyyyyyyyyyyyyyyyyyyyggggggggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYu
uyyyyyyyyyyyyyyyyyyyyyyyyyyyggggggggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYu
uyyyyyyyyyyyyyyyyyyyyyyyyyyyggggggggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYu
uyyyyyyyyyyyyyyyyyyyyyyyyyyyggggggggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYu
uyyyyyyyyyyyyyyyyyyyyyyyyyyygggggggggggggggggggggggggggggggggggggggggggggggggggu
uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu)";
    // The sound box has no colour of its own in this version: its cells are 'w' like the rest of
    // the inside, and just its line characters set it apart.
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::Setup, 1, 1, text, colour, mono);
}

// With 8 rows from row 4 the bottom edge is on row 11, which leaves row 12 free above the prompt
// that ChoicePromptStandsWhereTheFormAsksForTheChoice expects on row 13.
TEST(Forms, DirectoryMenu) {
    const char* text = R"(
╔═══════════════════════════════════════╗
║             DIRECTORY MENU            ║
╟───────────────────────────────────────╢
║                                       ║
║        [A] All Files in SubDir        ║
║        [T] Traffic files only         ║
║                                       ║
╚═══════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YcccccccccccccccccccccccccccccccccccccccY
YccccccccgygccccccccccccccccccccccccccccY
YccccccccgygccccccccccccccccccccccccccccY
YcccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    // The darker strip follows the length of each entry: "[A] All Files in SubDir" covers 23 cells
    // and "[T] Traffic files only" 22, so the second row has one more 'w' before the frame. A
    // changed caption therefore changes this block as well as the text.
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GwwwwwwwwgwgggggggggggggggggggggwwwwwwwwG
GwwwwwwwwgwggggggggggggggggggggwwwwwwwwwG
GwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::DirectoryMenu, 4, 20, text, colour, mono);
}

// The frame is as wide as that of DirectoryMenu, 41 cells from column 20, but it starts one row
// higher and has one more entry, so it too ends on row 11.
TEST(Forms, DestinationMenu) {
    const char* text = R"(
╔═══════════════════════════════════════╗
║      EDIT DESTINATION FILE NAMES      ║
╟───────────────────────────────────────╢
║                                       ║
║      [A] ADD A FILE NAME              ║
║      [D] DELETE A FILE NAME           ║
║      [R] RETURN TO PREVIOUS MENU      ║
║                                       ║
╚═══════════════════════════════════════╝)";
    // The ground is 'g' here and the captions are 'c', each run ending with its caption. After the
    // closing bracket " ADD A FILE NAME" gives 16 cells of 'c', " DELETE A FILE NAME" 19 and "
    // RETURN TO PREVIOUS MENU" 24. The opening bracket has the attribute of the ground, so it
    // merges with the cells before it.
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YgggggggggggggggggggggggggggggggggggggggY
YgggggggygccccccccccccccccggggggggggggggY
YgggggggygcccccccccccccccccccgggggggggggY
YgggggggygccccccccccccccccccccccccggggggY
YgggggggggggggggggggggggggggggggggggggggY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GgggggggggggggggggggggggggggggggggggggggG
GgggggggwgggggggggggggggggggggggggggggggG
GgggggggwgggggggggggggggggggggggggggggggG
GgggggggwgggggggggggggggggggggggggggggggG
GgggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::DestinationMenu, 3, 20, text, colour, mono);
}

// At 64 cells from column 9 the box reaches column 72. The key letters are the thirteenth cell of
// their rows, so they stand in column 21 of the screen.
TEST(Forms, RefileMenu) {
    const char* text = R"(
╔══════════════════════════════════════════════════════════════╗
║                    R E F I L E   M E N U                     ║
╟──────────────────────────────────────────────────────────────╢
║                                                              ║
║          [F] REFILE AN ENTIRE FILE OF TRAFFIC                ║
║          [M] MANUALLY LOG TRAFFIC NOT ON DISK                ║
║          [R] RETURN TO MAIN MENU                             ║
║                                                              ║
╚══════════════════════════════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YccccccccccgygcccccccccccccccccccccccccccccccccccccccccccccccccY
YccccccccccgygcccccccccccccccccccccccccccccccccccccccccccccccccY
YccccccccccgygcccccccccccccccccccccccccccccccccccccccccccccccccY
YccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggG
GgggggggggggwggggggggggggggggggggggggggggggggggggggggggggggggggG
GgggggggggggwggggggggggggggggggggggggggggggggggggggggggggggggggG
GgggggggggggwggggggggggggggggggggggggggggggggggggggggggggggggggG
GggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::RefileMenu, 4, 9, text, colour, mono);
}

// The longest entry, [M] with 39 characters, sets the width: two blanks on either side and the
// frame make 45 cells, from column 22 to column 66.
TEST(Forms, LoggingMenu) {
    const char* text = R"(
╔═══════════════════════════════════════════╗
║         L O G G I N G   M E N U           ║
╟───────────────────────────────────────────╢
║                                           ║
║  [F] LOG ENTIRE FILE TRANSMITTED          ║
║  [M] LOG INDIVIDUAL MESSAGES TRANSMITTED  ║
║  [R] RETURN TO MAIN MENU                  ║
║                                           ║
╚═══════════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YcccccccccccccccccccccccccccccccccccccccccccY
YccgygccccccccccccccccccccccccccccccccccccccY
YccgygccccccccccccccccccccccccccccccccccccccY
YccgygccccccccccccccccccccccccccccccccccccccY
YcccccccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GgggggggggggggggggggggggggggggggggggggggggggG
GgggwgggggggggggggggggggggggggggggggggggggggG
GgggwgggggggggggggggggggggggggggggggggggggggG
GgggwgggggggggggggggggggggggggggggggggggggggG
GgggggggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::LoggingMenu, 4, 22, text, colour, mono);
}

// Five entries make this box 11 rows high, from row 3 to row 13.
TEST(Forms, LogEditMenu) {
    const char* text = R"(
╔════════════════════════════════════════════╗
║              E D I T   M E N U             ║
╟────────────────────────────────────────────╢
║                                            ║
║      [E] EDIT ENTRY                        ║
║      [F] FIND MESSAGE                      ║
║      [D] DISPLAY MESSAGE LOG ON SCREEN     ║
║      [T] TOTAL TFC HANDLED THIS PERIOD     ║
║      [R] RETURN TO MAIN MENU               ║
║                                            ║
╚════════════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YccccccccccccccccccccccccccccccccccccccccccccY
YccccccgygcccccccccccccccccccccccccccccccccccY
YccccccgygcccccccccccccccccccccccccccccccccccY
YccccccgygcccccccccccccccccccccccccccccccccccY
YccccccgygcccccccccccccccccccccccccccccccccccY
YccccccgygcccccccccccccccccccccccccccccccccccY
YccccccccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    // The ground stays light cyan in this version too, so the letters of a monochrome block are
    // not limited to grey and white. The strip behind the entries has one width for all five rows,
    // whatever the length of the caption, unlike the strips of DirectoryMenu.
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GccccccccccccccccccccccccccccccccccccccccccccG
GccccccgwgggggggggggggggggggggggggggggggcccccG
GccccccgwgggggggggggggggggggggggggggggggcccccG
GccccccgwgggggggggggggggggggggggggggggggcccccG
GccccccgwgggggggggggggggggggggggggggggggcccccG
GccccccgwgggggggggggggggggggggggggggggggcccccG
GccccccccccccccccccccccccccccccccccccccccccccG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::LogEditMenu, 3, 15, text, colour, mono);
}

// The divider starts with a plain side piece and ends with a joined one, and the comparison holds
// it to exactly that. [ESC] has a key of three cells and starts two columns before the entries
// above it, which keeps the closing brackets in one column.
TEST(Forms, EntryFieldMenu) {
    const char* text = R"(
╔════════════════════════════════════════════════════════════╗
║                     E D I T   M E N U                      ║
║────────────────────────────────────────────────────────────╢
║                                                            ║
║    [A] VOID AN ENTRY         [G] RECEIVED BY               ║
║    [B] STATION OF ORIGIN     [H] TIME TRANSMITTED          ║
║    [C] DATE-TIME GROUP       [I] TRANSMITTED BY            ║
║    [D] PRECEDENCE            [J] TRANSMITTED TO            ║
║    [E] GROUP COUNT         [ESC] RETURN TO PREVIOUS MENU   ║
║    [F] TIME RECEIVED                                       ║
║                                                            ║
╚════════════════════════════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccgygcccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccgygcccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccgygcccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccgygcccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccgyyygcccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccccccccccccccccccccccccccccccccY
YccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    // The strip runs across both columns of entries and ends three cells before the frame. It has
    // the same length in the [F] row, where no second entry stands.
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccG
GccccgwgggggggggggggggggggggggggwgggggggggggggggggggggggggcccG
GccccgwgggggggggggggggggggggggggwgggggggggggggggggggggggggcccG
GccccgwgggggggggggggggggggggggggwgggggggggggggggggggggggggcccG
GccccgwgggggggggggggggggggggggggwgggggggggggggggggggggggggcccG
GccccgwgggggggggggggggggggggggwwwgggggggggggggggggggggggggcccG
GccccgwgggggggggggggggggggggggggggggggggggggggggggggggggggcccG
GccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::EntryFieldMenu, 3, 9, text, colour, mono);
}

// This box has neither title nor divider, so the frame attribute is found on the outer edge alone
// and the entries begin on the third row. Two blanks follow each closing bracket, and both belong
// to the expected text.
TEST(Forms, LocateChoice) {
    const char* text = R"(
╔════════════════════════════════════════════╗
║                                            ║
║    [N]  LOCATE MESSAGE BY NUMBER           ║
║    [D]  LOCATE MESSAGE BY DATE-TIME GROUP  ║
║                                            ║
╚════════════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YccccccccccccccccccccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccccccccccccccccY
YccccgygcccccccccccccccccccccccccccccccccccccY
YccccccccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GccccccccccccccccccccccccccccccccccccccccccccG
GccccgwggggggggggggggggggggggggggggggggggggccG
GccccgwggggggggggggggggggggggggggggggggggggccG
GccccccccccccccccccccccccccccccccccccccccccccG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::LocateChoice, 3, 15, text, colour, mono);
}

// A form apart from LocateChoice, with a title, other captions and the two letters in the opposite
// order. It covers rows 3 to 10 and columns 20 to 60.
TEST(Forms, LocateBy) {
    const char* text = R"(
╔═══════════════════════════════════════╗
║          LOCATE MESSAGE BY            ║
╟───────────────────────────────────────╢
║                                       ║
║        [D] Date-Time Group            ║
║        [N] Number                     ║
║                                       ║
╚═══════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YcccccccccccccccccccccccccccccccccccccccY
YccccccccgygccccccccccccccccccccccccccccY
YccccccccgygccccccccccccccccccccccccccccY
YcccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GgggggggggggggggggggggggggggggggggggggggG
GgggggggggwgggggggggggggggggggggggggggggG
GgggggggggwgggggggggggggggggggggggggggggG
GgggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::LocateBy, 3, 20, text, colour, mono);
}

// OutputChoiceAsksOnAClearedScreen reads the title row of this form again, on screen row 4, so a
// change to the caption or to the position has to be made in both tests.
TEST(Forms, OutputChoice) {
    const char* text = R"(
╔═══════════════════════════════════════╗
║              OUTPUT TO:               ║
╟───────────────────────────────────────╢
║                                       ║
║           [S] Screen                  ║
║           [P] Printer                 ║
║                                       ║
╚═══════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YcccccccccccccccccccccccccccccccccccccccY
YcccccccccccgygcccccccccccccccccccccccccY
YcccccccccccgygcccccccccccccccccccccccccY
YcccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GgggggggggggggggggggggggggggggggggggggggG
GggggggggggggwggggggggggggggggggggggggggG
GggggggggggggwggggggggggggggggggggggggggG
GgggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::OutputChoice, 3, 20, text, colour, mono);
}

// Place and size are those of OutputChoice; the entries start two cells further left, which puts
// their key letters in column 31 instead of 33.
TEST(Forms, SearchScope) {
    const char* text = R"(
╔═══════════════════════════════════════╗
║           FILES TO SEARCH             ║
╟───────────────────────────────────────╢
║                                       ║
║         [A] All Files                 ║
║         [O] One File                  ║
║                                       ║
╚═══════════════════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YcccccccccccccccccccccccccccccccccccccccY
YcccccccccgygcccccccccccccccccccccccccccY
YcccccccccgygcccccccccccccccccccccccccccY
YcccccccccccccccccccccccccccccccccccccccY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
GgggggggggggggggggggggggggggggggggggggggG
GggggggggggwggggggggggggggggggggggggggggG
GggggggggggwggggggggggggggggggggggggggggG
GgggggggggggggggggggggggggggggggggggggggG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::SearchScope, 3, 20, text, colour, mono);
}

// A heading without entries: 27 cells by 3 rows, all in one attribute. As it offers no choice, it
// has no place in the table of prompt positions further down.
TEST(Forms, PrintLogTitle) {
    const char* text = R"(
╔═════════════════════════╗
║    PRINT LOG ROUTINE    ║
╚═════════════════════════╝)";
    const char* colour = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYY)";
    const char* mono = R"(
GGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGG
GGGGGGGGGGGGGGGGGGGGGGGGGGG)";
    ExpectScreen(Form::PrintLogTitle, 4, 25, text, colour, mono);
}

// One blinking cell in each of the two text rows, the letter between the quotes. It is the
// thirteenth cell of the form, so it falls in column 17 of the screen; the quotes around it do not
// blink.
TEST(Forms, FlashLegend) {
    const char* text = R"(
╔═══════════════════════════════════════════════════════════════════════╗
║ FLASHING 'T' = TRANSMISSION INSTRUCTIONS (SEE CHAPT 10, FM 11-490-7)  ║
║ FLASHING 'H' = MESSAGE HANDLING INSTRUCTIONS IN DTG LINE.             ║
╚═══════════════════════════════════════════════════════════════════════╝)";
    const char* colour = R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbXbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbXbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb)";
    // The frame is light grey on black here, not black on light grey as in the menus, so the
    // blinking letters are all that differs from the ground.
    const char* mono = R"(
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
ggggggggggggWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
ggggggggggggWgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg)";
    ExpectScreen(Form::FlashLegend, 21, 5, text, colour, mono);
}

TEST(Forms, ZipNote) {
    // The text contains double quotes, which a raw literal takes as they are. A closing
    // parenthesis directly followed by a double quote would end the literal early, so that pair
    // must not occur inside a block.
    const char* text = R"(
╔═════════════════════════════════════════════════════════════════════════════╗
║   NOTE:  ZIPCODE CHECK ONLY INSURES THAT THE STATE OR APO/FPO AGREES WITH   ║
║     THE ZIPCODE IN THE ADDRESS GIVEN.  ("MIA" = MIAMI, "SEA" = SEATTLE)     ║
╚═════════════════════════════════════════════════════════════════════════════╝)";
    // Single words are picked out: NOTE: has the attribute of the frame, while ONLY, STATE and
    // APO/FPO have one of their own. The runs are as long as the words, 5, 4, 5 and 7 cells, and
    // have to move with them when the sentence changes.
    const char* colour = R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BbbbBBBBBbbbbbbbbbbbbbbbbCCCCbbbbbbbbbbbbbbbbbbCCCCCbbbbCCCCCCCbbbbbbbbbbbbbbbB
BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB)";
    const char* mono = R"(
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
ggggwwwwwggggggggggggggggwwwwggggggggggggggggggwwwwwggggwwwwwwwgggggggggggggggg
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg)";
    ExpectScreen(Form::ZipNote, 21, 2, text, colour, mono);
}

// A message without a frame on rows 1 to 6. Rows 2 and 5 are blank and must remain as empty lines
// in the text block.
TEST(Forms, InputPastEnd) {
    const char* text = R"(
INPUT PAST END OF FILE IN

(NOTE:  THE MOST COMMON CAUSE OF THIS ERROR IS THE ABSENCE OF 'NNNN' AT
        THE END OF THE LAST MESSAGE IN THE FILE.)

CORRECT THE ERROR IN THAT FILE!!)";
    // The first row has a stretch of another attribute behind its text. It holds blanks, so the
    // text block gives no sign of it and this block is what checks it. The blinking run on the
    // last row begins with the word CORRECT.
    const char* colour = R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbbbBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
XXXXXXXXBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB)";
    const char* mono = R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
WWWWWWWWwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww)";
    ExpectScreen(Form::InputPastEnd, 1, 1, text, colour, mono);
}

TEST(Forms, ShowFormTouchesNothingButItsRectangle) {
    // The cast relies on the forms being numbered from 0 without gaps, with FormCount as the
    // number after the last. A form added to that range is tested here without any change to the
    // loop.
    for (int i = 0; i < FormCount; ++i) {
        Form form = static_cast<Form>(i);
        for (const char* mode : {"C", "M"}) {
            SCOPED_TRACE(std::to_string(i) + " " + mode);
            TestStation st;
            st.ctx.config.settings.displayMode = mode;
            Screen& s = st.screen();
            // The letter depends on r + c, so a cell differs from its neighbours on the left,
            // right, above and below, and a shift by one row or column is noticed. Cell (1, 1)
            // gets 'a' + 2, which is 'c'. The attribute 0x1F occurs in none of the expected blocks
            // above, so an unpainted cell inside a form is noticed as well.
            for (int r = 1; r <= ScreenRows; ++r)
                for (int c = 1; c <= ScreenColumns; ++c)
                    s.Put(r, c, Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x1F});
            // The window of rows 3 to 20 is smaller than the area the forms use: Setup begins on
            // row 1 and StatusLine stands on row 25. The test thus also shows that painting is
            // neither cut off by the window nor scrolls it. The cursor is put inside the window.
            s.SetWindow(3, 20);
            s.Locate(12, 33);
            s.SetColour(13, 2);
            // This has to be a copy taken before the form is painted, since s refers to the
            // station's own screen and changes with it.
            Screen before = s;
            ShowForm(st.ctx, form);
            const ScreenForm& f = FormData(form, std::string(mode) == "C");
            for (int r = 1; r <= ScreenRows; ++r) {
                for (int c = 1; c <= ScreenColumns; ++c) {
                    // The bounds include the first row and column and exclude top + height and
                    // left + width, so a form painted one cell too far fails just outside its
                    // edge.
                    bool inside =
                        r >= f.top && r < f.top + f.height && c >= f.left && c < f.left + f.width;
                    // The cells are stored row by row. In MainMenu, with top 2, left 1 and width
                    // 79, screen cell (3, 30) is 1 * 79 + 29 = 108, the first M of the title.
                    // Whole cells are compared, so character and attribute both count.
                    Cell expected =
                        inside ? f.cells[(r - f.top) * f.width + c - f.left] : before.At(r, c);
                    // ASSERT ends the test at the first wrong cell, because one misplaced form
                    // would otherwise report a failure for nearly each cell. The trace names form
                    // and mode, the message row and column.
                    ASSERT_EQ(s.At(r, c), expected) << r << "," << c;
                }
            }
            // Painting must leave the cursor, the current attribute and the window as they were,
            // so a caller can go on printing where it was.
            EXPECT_EQ(s.Row(), 12);
            EXPECT_EQ(s.Column(), 33);
            EXPECT_EQ(s.Attr(), before.Attr());
            EXPECT_EQ(s.WindowTop(), 3);
            EXPECT_EQ(s.WindowBottom(), 20);
        }
    }
}

TEST(Forms, OnlyDisplayModeCGivesTheColourVersion) {
    // The comparison is exact: a small "c" or an unknown letter such as "X" gives the monochrome
    // version and is not treated as an error.
    for (const char* mode : {"C", "M", "c", "", "X"}) {
        SCOPED_TRACE(mode);
        TestStation st;
        st.ctx.config.settings.displayMode = mode;
        ShowForm(st.ctx, Form::MainMenu);
        // Colours writes runs with the text colour first, the reverse of the hex value: 0x6E
        // appears as E6 and 0x70 as 07. Row 2 is the top edge of the menu, 79 cells long; the last
        // run, 70x1, is the one cell to its right, still 0x07 because the form does not reach it.
        EXPECT_EQ(Colours(st.screen(), 2), std::string(mode) == "C" ? "E6x79 70x1" : "07x79 70x1");
        // The offset counts from 0, so 29 is column 30, and the title is 21 characters long with
        // its wide spacing. This shows that the menu itself is painted in each mode, not just its
        // colours.
        EXPECT_EQ(st.Row(3).substr(29, 21), "M A I N    M  E  N  U");
    }
}

TEST(Forms, ChoicePromptStandsWhereTheFormAsksForTheChoice) {
    struct Case {
        Form form;
        int row, column;
    };
    // The positions are written out because they follow no common distance from the form: MainMenu
    // ends on row 16 and asks on row 19, DirectoryMenu ends on row 11 and asks on row 13, and
    // DestinationMenu also ends on row 11 but asks on row 14. Moving a form does not tell where
    // its prompt belongs.
    const Case cases[] = {{Form::MainMenu, 19, 1},        {Form::DirectoryMenu, 13, 10},
                          {Form::DestinationMenu, 14, 1}, {Form::RefileMenu, 14, 8},
                          {Form::LoggingMenu, 14, 1},     {Form::LogEditMenu, 15, 1},
                          {Form::EntryFieldMenu, 16, 1},  {Form::LocateChoice, 10, 1},
                          {Form::LocateBy, 12, 1},        {Form::OutputChoice, 12, 1},
                          {Form::SearchScope, 12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TestStation st;
        ShowChoicePrompt(st.ctx, c.form);
        // The form itself is not painted first, so the row holds the prompt alone. Columns count
        // from 1: column 10 means nine blanks in front, column 1 none.
        EXPECT_EQ(st.Row(c.row), std::string(c.column - 1, ' ') + "ENTER CHOICE BY LETTER _");
        // The prompt is 24 characters long: 23 cells share one attribute, and the mark '_' at the
        // end has a different one.
        EXPECT_EQ(Colours(st.screen(), c.row, c.column, 24), "E1x23 E1*x1");
        // Without a cursor argument the cursor ends just behind the mark; for DirectoryMenu that
        // is 10 + 24 = 34.
        EXPECT_EQ(st.screen().Column(), c.column + 24);
        // The second call draws the prompt over the first one. With OnMark the cursor stands on
        // the '_' itself, one column earlier, and the current attribute afterwards is 0x17, not
        // that of the prompt.
        ShowChoicePrompt(st.ctx, c.form, PromptCursor::OnMark);
        EXPECT_EQ(st.screen().Row(), c.row);
        EXPECT_EQ(st.screen().Column(), c.column + 23);
        EXPECT_EQ(st.screen().Attr(), 0x17);
    }
}

TEST(Forms, ReadChoiceTakesOneOfItsLettersInAnyCaseAndNothingElse) {
    TestStation st;
    // Each key comes after the invalid entry before it has gone.
    st.keys.Type("x").Idle(3).Press(keys::F2).Idle(3).Type("t");
    // A small 't' is matched against "AT" and returned as the capital, so callers need to compare
    // with capitals alone. Before it, 'x' is refused as a letter outside the list and F2 as a key
    // that is no letter.
    EXPECT_EQ(ReadChoice(st.ctx, Form::DirectoryMenu, "AT"), 'T');
    // Each refused key is an invalid entry on the prompt's row, and the prompt comes back.
    ASSERT_EQ(st.keys.AskedScreens().size(), 3u);
    // Three keys were asked for, one accepted and two refused, and the full prompt was on row 13
    // each time. The nine blanks in front show that the message, which starts in column 1, had
    // been wiped before the next key was read.
    for (const auto& asked : st.keys.AskedScreens())
        EXPECT_EQ(asked.screen.RowText(13), std::string(9, ' ') + "ENTER CHOICE BY LETTER _");
    // The screens shown in between are searched too, since the message is gone again by the time a
    // key is asked for. Each match adds 1, and the exact count of 2 means one message for each
    // refused key and none for the accepted one.
    int invalid = 0;
    for (const auto& shown : st.keys.ShownScreens())
        invalid += shown.screen.RowText(13).starts_with("INVALID ENTRY, try again!");
    EXPECT_EQ(invalid, 2);

    // Escape leaves the question without a choice: the result is 0, which cannot be mistaken for
    // one of the letters. ScriptDone then confirms that no typed key was left unread.
    st.keys.Type("\x1b");
    EXPECT_EQ(ReadChoice(st.ctx, Form::DirectoryMenu, "AT"), 0);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(Forms, OutputChoiceAsksOnAClearedScreen) {
    TestStation st;
    // This line gives the first row some old text, so that the empty row 1 checked below proves
    // the screen was cleared before the form was painted.
    st.screen().PrintLine("LEFT FROM BEFORE");
    st.keys.Type("p");
    EXPECT_EQ(AskOutputChoice(st.ctx, PromptCursor::OnMark), 'P');
    // The screen is looked at as it was when the first key was awaited, because what is on it
    // after AskOutputChoice has returned says nothing certain about the question.
    const Screen& asked = st.keys.ShownAtKey(0);
    EXPECT_EQ(asked.RowText(1), "");
    // The second row of the form lies on screen row 4, and its left edge in column 20 leaves 19
    // blanks. RowText gives the raw CP437 bytes, so the frame is written as \xBA and not as its
    // glyph. The last \xBA stands in a literal of its own; a hex escape takes in any hex digits
    // that follow it.
    EXPECT_EQ(asked.RowText(4), std::string(19, ' ') +
                                    "\xBA              OUTPUT TO:" + std::string(15, ' ') + "\xBA");
    EXPECT_EQ(asked.RowText(12), "ENTER CHOICE BY LETTER _");
    // The prompt starts in column 1 and its mark is the 24th character, so OnMark was passed on to
    // the prompt; otherwise the cursor would stand in column 25.
    EXPECT_EQ(asked.Column(), 24);
}
