#include "console/forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/station.h"

namespace {

struct Geometry {
    Form form;
    const char* name;
    int top, left, width, height;
};

const std::vector<Geometry> geometries = {
    {Form::Title, "Title", 3, 15, 52, 10},
    {Form::StatusLine, "StatusLine", 25, 1, 78, 1},
    {Form::MainMenu, "MainMenu", 2, 1, 79, 15},
    {Form::Setup, "Setup", 1, 1, 80, 8},
    {Form::DirectoryMenu, "DirectoryMenu", 4, 20, 41, 8},
    {Form::DestinationMenu, "DestinationMenu", 3, 20, 41, 9},
    {Form::RefileMenu, "RefileMenu", 4, 9, 64, 9},
    {Form::LoggingMenu, "LoggingMenu", 4, 22, 45, 9},
    {Form::LogEditMenu, "LogEditMenu", 3, 15, 46, 11},
    {Form::EntryFieldMenu, "EntryFieldMenu", 3, 9, 62, 12},
    {Form::LocateChoice, "LocateChoice", 3, 15, 46, 6},
    {Form::LocateBy, "LocateBy", 3, 20, 41, 8},
    {Form::OutputChoice, "OutputChoice", 3, 20, 41, 8},
    {Form::SearchScope, "SearchScope", 3, 20, 41, 8},
    {Form::PrintLogTitle, "PrintLogTitle", 4, 25, 27, 3},
    {Form::FlashLegend, "FlashLegend", 21, 5, 73, 4},
    {Form::ZipNote, "ZipNote", 21, 2, 79, 4},
    {Form::InputPastEnd, "InputPastEnd", 1, 1, 80, 6},
};

struct Text {
    Form form;
    int row, column;
    std::string text;
};

const std::vector<Text> texts = {
    {Form::Title, 5, 27, "AUTO-TFCDESK SOFTWARE PACKAGE"},
    {Form::Title, 6, 34, "Version 7.00HD"},
    {Form::Title, 7, 31, "For Hard-Disk Systems"},
    {Form::StatusLine, 25, 2, "AUTO-TFCDESK, Vers. 7.00HD"},
    {Form::MainMenu, 3, 30, "M A I N    M  E  N  U"},
    {Form::MainMenu, 6, 7, "[R] REFILE TRAFFIC"},
    {Form::MainMenu, 6, 43, "[G] GROUP COUNT CHECK OF TFC FILE"},
    {Form::MainMenu, 7, 7, "[L] LOG TRAFFIC SENT"},
    {Form::MainMenu, 7, 43, "[C] CHECK FOR DUPLICATE TRAFFIC"},
    {Form::MainMenu, 8, 7, "[T] TRAFFIC LISTING ON HAND"},
    {Form::MainMenu, 8, 43, "[Z] ZIP-CODE VERIFICATION"},
    {Form::MainMenu, 9, 7, "[D] DIRECTORY OF TRAFFIC FILES"},
    {Form::MainMenu, 9, 43, "[A] PRINT ANALYSIS OF TFC SENT"},
    {Form::MainMenu, 10, 7, "[N] NEXT MESSAGE TO BE LOGGED"},
    {Form::MainMenu, 10, 42, "[F1] DISPLAY TRAFFIC DISPOSITION"},
    {Form::MainMenu, 11, 7, "[E] EDIT LOG"},
    {Form::MainMenu, 11, 42, "[F2] SET SCREEN COLORS"},
    {Form::MainMenu, 12, 7, "[P] PRINT LOG"},
    {Form::MainMenu, 12, 42, "[F3] ADD/DELETE DESTINATION NAMES"},
    {Form::MainMenu, 13, 7, "[S] SHOW SETUP PARAMETERS"},
    {Form::MainMenu, 13, 43, "[Q] QUIT (TERMINATE PROGRAM)"},
    {Form::MainMenu, 14, 7, "[F] FIND MSG IN TFC FILE"},
    {Form::Setup, 1, 28, "TRAFFIC SETUP PARAMETERS"},
    {Form::Setup, 3, 2, "STATION CALL"},
    {Form::Setup, 3, 25, ":"},
    {Form::Setup, 4, 2, "OPERATOR'S INITIALS"},
    {Form::Setup, 4, 25, ":"},
    {Form::Setup, 4, 57, "SOUND ="},
    {Form::Setup, 5, 2, "PROGRAM STORED IN"},
    {Form::Setup, 5, 25, ":"},
    {Form::Setup, 5, 48, "(Alt-F1 TOGGLES SOUND ON/OFF)"},
    {Form::Setup, 6, 2, "TRAFFIC STORED IN"},
    {Form::Setup, 6, 25, ":"},
    {Form::Setup, 7, 2, "MAX. KEEPTFC FILE SIZE :"},
    {Form::DirectoryMenu, 5, 34, "DIRECTORY MENU"},
    {Form::DirectoryMenu, 8, 29, "[A] All Files in SubDir"},
    {Form::DirectoryMenu, 9, 29, "[T] Traffic files only"},
    {Form::DestinationMenu, 4, 27, "EDIT DESTINATION FILE NAMES"},
    {Form::DestinationMenu, 7, 27, "[A] ADD A FILE NAME"},
    {Form::DestinationMenu, 8, 27, "[D] DELETE A FILE NAME"},
    {Form::DestinationMenu, 9, 27, "[R] RETURN TO PREVIOUS MENU"},
    {Form::RefileMenu, 5, 30, "R E F I L E   M E N U"},
    {Form::RefileMenu, 8, 20, "[F] REFILE AN ENTIRE FILE OF TRAFFIC"},
    {Form::RefileMenu, 9, 20, "[M] MANUALLY LOG TRAFFIC NOT ON DISK"},
    {Form::RefileMenu, 10, 20, "[R] RETURN TO MAIN MENU"},
    {Form::LoggingMenu, 5, 32, "L O G G I N G   M E N U"},
    {Form::LoggingMenu, 8, 25, "[F] LOG ENTIRE FILE TRANSMITTED"},
    {Form::LoggingMenu, 9, 25, "[M] LOG INDIVIDUAL MESSAGES TRANSMITTED"},
    {Form::LoggingMenu, 10, 25, "[R] RETURN TO MAIN MENU"},
    {Form::LogEditMenu, 4, 30, "E D I T   M E N U"},
    {Form::LogEditMenu, 7, 22, "[E] EDIT ENTRY"},
    {Form::LogEditMenu, 8, 22, "[F] FIND MESSAGE"},
    {Form::LogEditMenu, 9, 22, "[D] DISPLAY MESSAGE LOG ON SCREEN"},
    {Form::LogEditMenu, 10, 22, "[T] TOTAL TFC HANDLED THIS PERIOD"},
    {Form::LogEditMenu, 11, 22, "[R] RETURN TO MAIN MENU"},
    {Form::EntryFieldMenu, 4, 31, "E D I T   M E N U"},
    {Form::EntryFieldMenu, 7, 14, "[A] VOID AN ENTRY"},
    {Form::EntryFieldMenu, 7, 40, "[G] RECEIVED BY"},
    {Form::EntryFieldMenu, 8, 14, "[B] STATION OF ORIGIN"},
    {Form::EntryFieldMenu, 8, 40, "[H] TIME TRANSMITTED"},
    {Form::EntryFieldMenu, 9, 14, "[C] DATE-TIME GROUP"},
    {Form::EntryFieldMenu, 9, 40, "[I] TRANSMITTED BY"},
    {Form::EntryFieldMenu, 10, 14, "[D] PRECEDENCE"},
    {Form::EntryFieldMenu, 10, 40, "[J] TRANSMITTED TO"},
    {Form::EntryFieldMenu, 11, 14, "[E] GROUP COUNT"},
    {Form::EntryFieldMenu, 11, 38, "[ESC] RETURN TO PREVIOUS MENU"},
    {Form::EntryFieldMenu, 12, 14, "[F] TIME RECEIVED"},
    {Form::LocateChoice, 5, 20, "[N]"},
    {Form::LocateChoice, 5, 25, "LOCATE MESSAGE BY NUMBER"},
    {Form::LocateChoice, 6, 20, "[D]"},
    {Form::LocateChoice, 6, 25, "LOCATE MESSAGE BY DATE-TIME GROUP"},
    {Form::LocateBy, 4, 31, "LOCATE MESSAGE BY"},
    {Form::LocateBy, 7, 29, "[D] Date-Time Group"},
    {Form::LocateBy, 8, 29, "[N] Number"},
    {Form::OutputChoice, 4, 35, "OUTPUT TO:"},
    {Form::OutputChoice, 7, 32, "[S] Screen"},
    {Form::OutputChoice, 8, 32, "[P] Printer"},
    {Form::SearchScope, 4, 32, "FILES TO SEARCH"},
    {Form::SearchScope, 7, 30, "[A] All Files"},
    {Form::SearchScope, 8, 30, "[O] One File"},
    {Form::PrintLogTitle, 5, 30, "PRINT LOG ROUTINE"},
    {Form::FlashLegend, 22, 7,
     "FLASHING 'T' = TRANSMISSION INSTRUCTIONS (SEE CHAPT 10, FM 11-490-7)"},
    {Form::FlashLegend, 23, 7, "FLASHING 'H' = MESSAGE HANDLING INSTRUCTIONS IN DTG LINE."},
    {Form::ZipNote, 22, 6, "NOTE:"},
    {Form::ZipNote, 22, 13, "ZIPCODE CHECK ONLY INSURES THAT THE STATE OR APO/FPO AGREES WITH"},
    {Form::ZipNote, 23, 8, "THE ZIPCODE IN THE ADDRESS GIVEN."},
    {Form::ZipNote, 23, 43, "(\"MIA\" = MIAMI, \"SEA\" = SEATTLE)"},
    {Form::InputPastEnd, 1, 1, "INPUT PAST END OF FILE IN"},
    {Form::InputPastEnd, 3, 1, "(NOTE:"},
    {Form::InputPastEnd, 3, 9, "THE MOST COMMON CAUSE OF THIS ERROR IS THE ABSENCE OF 'NNNN' AT"},
    {Form::InputPastEnd, 4, 9, "THE END OF THE LAST MESSAGE IN THE FILE.)"},
    {Form::InputPastEnd, 6, 1, "CORRECT THE ERROR IN THAT FILE!!"},
};

const char* Name(Form form) {
    for (const Geometry& g : geometries)
        if (g.form == form) return g.name;
    return "?";
}

std::string Version(bool colour) {
    return colour ? "colour" : "monochrome";
}

// The form painted alone onto a blank screen.
Screen Painted(Form form, bool colour) {
    TestStation st;
    st.ctx.config.settings.displayMode = colour ? "C" : "M";
    ShowForm(st.ctx, form);
    return st.ctx.screen;
}

std::string TextAt(const Screen& s, int row, int column, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(s.At(row, column + i).ch));
    return text;
}

uint8_t AttrAt(const Screen& s, int row, int column) {
    return s.At(row, column).attr;
}

const Geometry& GeometryOf(Form form) {
    for (const Geometry& g : geometries)
        if (g.form == form) return g;
    throw std::logic_error("no geometry");
}

// Forms framed by a double-line box around the whole, with their separator row (0 none)
// and the characters where it meets the left and right frame lines.
struct Framed {
    Form form;
    int ruleRow;
    uint8_t ruleLeft, ruleRight;
};

const std::vector<Framed> framed = {
    {Form::Title, 0, 0, 0},
    {Form::MainMenu, 4, 0xBA, 0xBA},
    {Form::DirectoryMenu, 6, 0xC7, 0xB6},
    {Form::DestinationMenu, 5, 0xC7, 0xB6},
    {Form::RefileMenu, 6, 0xC7, 0xB6},
    {Form::LoggingMenu, 6, 0xC7, 0xB6},
    {Form::LogEditMenu, 5, 0xC7, 0xB6},
    {Form::EntryFieldMenu, 5, 0xBA, 0xB6},
    {Form::LocateChoice, 0, 0, 0},
    {Form::LocateBy, 5, 0xC7, 0xB6},
    {Form::OutputChoice, 5, 0xC7, 0xB6},
    {Form::SearchScope, 5, 0xC7, 0xB6},
    {Form::PrintLogTitle, 0, 0, 0},
    {Form::FlashLegend, 0, 0, 0},
    {Form::ZipNote, 0, 0, 0},
};

// The menus painted in the common scheme, and whether their monochrome inside has
// light cyan margins.
const std::vector<Form> menus = {Form::MainMenu,       Form::DirectoryMenu, Form::DestinationMenu,
                                 Form::RefileMenu,     Form::LoggingMenu,   Form::LogEditMenu,
                                 Form::EntryFieldMenu, Form::LocateChoice,  Form::LocateBy,
                                 Form::OutputChoice,   Form::SearchScope};

bool HasMargins(Form form) {
    return form == Form::LogEditMenu || form == Form::EntryFieldMenu || form == Form::LocateChoice;
}

}  // namespace

TEST(Forms, EveryFormHasItsPlaceAndSizeAndOneCellPerPosition) {
    ASSERT_EQ(geometries.size(), static_cast<size_t>(FormCount));
    for (const Geometry& g : geometries) {
        for (bool colour : {true, false}) {
            SCOPED_TRACE(std::string(g.name) + " " + Version(colour));
            const ScreenForm& f = FormData(g.form, colour);
            EXPECT_EQ(f.top, g.top);
            EXPECT_EQ(f.left, g.left);
            EXPECT_EQ(f.width, g.width);
            EXPECT_EQ(f.height, g.height);
            EXPECT_EQ(f.cells.size(), static_cast<size_t>(g.width * g.height));
            EXPECT_LE(f.top + f.height - 1, ScreenRows);
            EXPECT_LE(f.left + f.width - 1, ScreenColumns);
        }
    }
}

TEST(Forms, EveryTextStandsAtItsRowAndColumnInBothVersions) {
    for (const Text& t : texts) {
        const Geometry& g = GeometryOf(t.form);
        ASSERT_GE(t.row, g.top);
        ASSERT_LE(t.row, g.top + g.height - 1);
        ASSERT_GE(t.column, g.left);
        ASSERT_LE(t.column + static_cast<int>(t.text.size()) - 1, g.left + g.width - 1);
        for (bool colour : {true, false}) {
            SCOPED_TRACE(std::string(Name(t.form)) + " " + Version(colour) + " row " +
                         std::to_string(t.row));
            Screen s = Painted(t.form, colour);
            EXPECT_EQ(TextAt(s, t.row, t.column, t.text.size()), t.text);
            // A text stands alone: a blank or the frame on either side.
            if (t.column > g.left) {
                uint8_t before = s.At(t.row, t.column - 1).ch;
                EXPECT_TRUE(before == ' ' || before == 0xBA) << before;
            }
        }
    }
}

TEST(Forms, ColourAndMonochromeDifferOnlyInAttributes) {
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(g.name);
        const ScreenForm& c = FormData(g.form, true);
        const ScreenForm& m = FormData(g.form, false);
        ASSERT_EQ(c.cells.size(), m.cells.size());
        bool attrsDiffer = false;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(c.cells[i].ch, m.cells[i].ch) << i;
            attrsDiffer = attrsDiffer || c.cells[i].attr != m.cells[i].attr;
        }
        EXPECT_TRUE(attrsDiffer);
    }
}

TEST(Forms, FramesAreDoubleLinedWithTheirSeparatorJunctions) {
    for (const Framed& fr : framed) {
        SCOPED_TRACE(Name(fr.form));
        const Geometry& g = GeometryOf(fr.form);
        Screen s = Painted(fr.form, true);
        int bottom = g.top + g.height - 1, right = g.left + g.width - 1;
        EXPECT_EQ(s.At(g.top, g.left).ch, 0xC9);
        EXPECT_EQ(s.At(g.top, right).ch, 0xBB);
        EXPECT_EQ(s.At(bottom, g.left).ch, 0xC8);
        EXPECT_EQ(s.At(bottom, right).ch, 0xBC);
        for (int c = g.left + 1; c < right; ++c) {
            EXPECT_EQ(s.At(g.top, c).ch, 0xCD) << c;
            EXPECT_EQ(s.At(bottom, c).ch, 0xCD) << c;
            if (fr.ruleRow) {
                EXPECT_EQ(s.At(fr.ruleRow, c).ch, 0xC4) << c;
            }
        }
        for (int r = g.top + 1; r < bottom; ++r) {
            bool rule = r == fr.ruleRow;
            EXPECT_EQ(s.At(r, g.left).ch, rule ? fr.ruleLeft : 0xBA) << r;
            EXPECT_EQ(s.At(r, right).ch, rule ? fr.ruleRight : 0xBA) << r;
        }
    }
}

TEST(Forms, SetupHasItsOwnBoxAroundTheSoundSwitch) {
    Screen s = Painted(Form::Setup, true);
    EXPECT_EQ(s.At(3, 45).ch, 0xC9);
    EXPECT_EQ(s.At(3, 79).ch, 0xBB);
    EXPECT_EQ(s.At(6, 45).ch, 0xC8);
    EXPECT_EQ(s.At(6, 79).ch, 0xBC);
    EXPECT_EQ(s.At(4, 45).ch, 0xBA);
    EXPECT_EQ(s.At(5, 79).ch, 0xBA);
    EXPECT_EQ(TextAt(s, 3, 46, 33), std::string(33, '\xCD'));
    EXPECT_EQ(s.RowText(2), "");
    EXPECT_EQ(s.RowText(8), "");
}

TEST(Forms, TitleCreditsAreCentredInTheFrame) {
    Screen s = Painted(Form::Title, true);
    for (int row = 8; row <= 10; ++row) {
        SCOPED_TRACE(row);
        std::string inside = TextAt(s, row, 16, 50);
        size_t first = inside.find_first_not_of(' ');
        ASSERT_NE(first, std::string::npos);
        size_t after = 50 - (inside.find_last_not_of(' ') + 1);
        EXPECT_LE(first > after ? first - after : after - first, 1u);
    }
}

TEST(Forms, MenusPaintFrameInsideBracketsAndKeyNamesInTheirColours) {
    for (Form form : menus) {
        const Geometry& g = GeometryOf(form);
        int ruleRow = 0;
        for (const Framed& fr : framed)
            if (fr.form == form) ruleRow = fr.ruleRow;
        int bottom = g.top + g.height - 1, right = g.left + g.width - 1;
        for (bool colour : {true, false}) {
            SCOPED_TRACE(std::string(Name(form)) + " " + Version(colour));
            Screen s = Painted(form, colour);
            uint8_t frame = colour ? 0x6E : 0x70;
            // Frame rows and columns, title rows and the separator row.
            for (int c = g.left; c <= right; ++c) {
                for (int r = g.top; r <= std::max(g.top, ruleRow); ++r)
                    EXPECT_EQ(AttrAt(s, r, c), frame) << r << "," << c;
                EXPECT_EQ(AttrAt(s, bottom, c), frame) << c;
            }
            for (int r = g.top; r <= bottom; ++r) {
                EXPECT_EQ(AttrAt(s, r, g.left), frame) << r;
                EXPECT_EQ(AttrAt(s, r, right), frame) << r;
            }
            // The empty row under the separator (or the top frame) is inside.
            uint8_t inside = colour ? (form == Form::DestinationMenu ? 0x07 : 0x0B)
                                    : (form == Form::DirectoryMenu ? 0x0F
                                       : HasMargins(form)          ? 0x0B
                                                                   : 0x07);
            int firstInside = std::max(g.top, ruleRow) + 1;
            for (int c = g.left + 1; c < right; ++c) {
                EXPECT_EQ(AttrAt(s, firstInside, c), inside) << c;
                EXPECT_EQ(AttrAt(s, bottom - 1, c), inside) << c;
            }
            // Every item: brackets, key name, text.
            uint8_t key = colour ? 0x0E : 0x0F;
            uint8_t text = colour ? 0x0B : 0x07;
            for (const Text& t : texts) {
                if (t.form != form || t.row <= firstInside) continue;
                size_t close = t.text.find(']');
                if (t.text[0] == '[') {
                    EXPECT_EQ(AttrAt(s, t.row, t.column), 0x07) << t.text;
                    EXPECT_EQ(AttrAt(s, t.row, t.column + close), 0x07) << t.text;
                    for (size_t i = 1; i < close; ++i)
                        EXPECT_EQ(AttrAt(s, t.row, t.column + i), key) << t.text;
                } else {
                    close = static_cast<size_t>(-1);
                }
                for (size_t i = close + 1; i < t.text.size(); ++i)
                    EXPECT_EQ(AttrAt(s, t.row, t.column + i), text) << t.text << " " << i;
            }
        }
    }
}

TEST(Forms, MonochromeMarginsOfTheEditMenusAreLightCyan) {
    // Columns left and right of the items light cyan, the items light grey.
    Screen s = Painted(Form::LogEditMenu, false);
    EXPECT_EQ(Colours(s, 9, 15, 46), "07x1 B0x6 70x1 F0x1 70x31 B0x5 07x1");
    s = Painted(Form::EntryFieldMenu, false);
    EXPECT_EQ(Colours(s, 11, 9, 62), "07x1 B0x4 70x1 F0x1 70x23 F0x3 70x25 B0x3 07x1");
    EXPECT_EQ(Colours(s, 13, 9, 62), "07x1 B0x60 07x1");
    s = Painted(Form::LocateChoice, false);
    EXPECT_EQ(Colours(s, 4, 15, 46), "07x1 B0x44 07x1");
    EXPECT_EQ(Colours(s, 6, 15, 46), "07x1 B0x4 70x1 F0x1 70x36 B0x2 07x1");
}

TEST(Forms, DirectoryAndDestinationMenusVaryTheInside) {
    Screen s = Painted(Form::DirectoryMenu, false);
    EXPECT_EQ(Colours(s, 8, 20, 41), "07x1 F0x8 70x1 F0x1 70x21 F0x8 07x1");
    s = Painted(Form::DestinationMenu, true);
    EXPECT_EQ(Colours(s, 7, 20, 41), "E6x1 70x7 E0x1 70x1 B0x16 70x14 E6x1");
}

TEST(Forms, SolidFormsAreYellowOnBrownOrBlackOnGrey) {
    for (Form form : {Form::Title, Form::StatusLine, Form::PrintLogTitle}) {
        for (bool colour : {true, false}) {
            SCOPED_TRACE(std::string(Name(form)) + " " + Version(colour));
            for (const Cell& cell : FormData(form, colour).cells)
                EXPECT_EQ(cell.attr, colour ? 0x6E : 0x70);
        }
    }
}

TEST(Forms, SetupColoursLabelsValuesBoxAndBars) {
    Screen s = Painted(Form::Setup, true);
    EXPECT_EQ(Colours(s, 1), "E6x80");
    EXPECT_EQ(Colours(s, 2), "66x1 70x78 66x1");
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(Colours(s, row), "66x1 E0x27 70x16 E6x35 66x1");
    EXPECT_EQ(Colours(s, 7), "66x1 E0x27 70x51 66x1");
    EXPECT_EQ(Colours(s, 8), "66x80");
    s = Painted(Form::Setup, false);
    EXPECT_EQ(Colours(s, 1), "07x80");
    for (int row = 2; row <= 7; ++row) EXPECT_EQ(Colours(s, row), "07x1 F0x78 07x1");
    EXPECT_EQ(Colours(s, 8), "07x80");
}

TEST(Forms, FlashLegendLettersBlink) {
    Screen s = Painted(Form::FlashLegend, true);
    EXPECT_EQ(Colours(s, 21, 5, 73), "71x73");
    EXPECT_EQ(Colours(s, 22, 5, 73), "71x12 E1*x1 71x60");
    EXPECT_EQ(Colours(s, 23, 5, 73), "71x12 E1*x1 71x60");
    EXPECT_EQ(TextAt(s, 22, 16, 3), "'T'");
    EXPECT_EQ(TextAt(s, 23, 16, 3), "'H'");
    s = Painted(Form::FlashLegend, false);
    EXPECT_EQ(Colours(s, 22, 5, 73), "70x12 F0*x1 70x60");
    EXPECT_EQ(Colours(s, 24, 5, 73), "70x73");
}

TEST(Forms, ZipNoteHighlightsNoteOnlyStateAndApoFpo) {
    Screen c = Painted(Form::ZipNote, true);
    Screen m = Painted(Form::ZipNote, false);
    std::string row = c.RowText(22);
    for (const char* word : {"NOTE:", "ONLY", "STATE", "APO/FPO"}) {
        SCOPED_TRACE(word);
        int column = static_cast<int>(row.find(word)) + 1;
        int length = static_cast<int>(std::string(word).size());
        std::string n = std::to_string(length);
        EXPECT_EQ(Colours(c, 22, column, length), (word[0] == 'N' ? "E1x" : "B1x") + n);
        EXPECT_EQ(Colours(m, 22, column, length), "F0x" + n);
        EXPECT_EQ(Colours(c, 22, column + length, 1), "71x1");
        EXPECT_EQ(Colours(m, 22, column + length, 1), "70x1");
    }
    EXPECT_EQ(Colours(c, 21, 2, 79), "E1x79");
    EXPECT_EQ(Colours(c, 23, 2, 79), "E1x1 71x77 E1x1");
    EXPECT_EQ(Colours(m, 23, 2, 79), "70x79");
}

TEST(Forms, InputPastEndLeavesRoomForThePathAndBlinksCorrect) {
    Screen s = Painted(Form::InputPastEnd, true);
    EXPECT_EQ(Colours(s, 1), "E1x26 71x13 E1x41");
    EXPECT_EQ(Colours(s, 3), "E1x80");
    EXPECT_EQ(Colours(s, 6), "E1*x8 E1x72");
    s = Painted(Form::InputPastEnd, false);
    EXPECT_EQ(Colours(s, 1), "F0x80");
    EXPECT_EQ(Colours(s, 6), "F0*x8 F0x72");
}

TEST(Forms, ShowFormTouchesNothingButItsRectangle) {
    for (const Geometry& g : geometries) {
        for (const char* mode : {"C", "M"}) {
            SCOPED_TRACE(std::string(g.name) + " " + mode);
            TestStation st;
            st.ctx.config.settings.displayMode = mode;
            Screen& s = st.screen();
            for (int r = 1; r <= ScreenRows; ++r)
                for (int c = 1; c <= ScreenColumns; ++c)
                    s.Put(r, c, Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x1F});
            s.SetWindow(3, 20);
            s.Locate(12, 33);
            s.SetColour(13, 2);
            Screen before = s;
            ShowForm(st.ctx, g.form);
            const ScreenForm& f = FormData(g.form, std::string(mode) == "C");
            for (int r = 1; r <= ScreenRows; ++r) {
                for (int c = 1; c <= ScreenColumns; ++c) {
                    bool inside =
                        r >= g.top && r < g.top + g.height && c >= g.left && c < g.left + g.width;
                    Cell expected =
                        inside ? f.cells[(r - g.top) * g.width + c - g.left] : before.At(r, c);
                    ASSERT_EQ(s.At(r, c), expected) << r << "," << c;
                }
            }
            EXPECT_EQ(s.Row(), 12);
            EXPECT_EQ(s.Column(), 33);
            EXPECT_EQ(s.Attr(), before.Attr());
            EXPECT_EQ(s.WindowTop(), 3);
            EXPECT_EQ(s.WindowBottom(), 20);
        }
    }
}

TEST(Forms, OnlyDisplayModeCGivesTheColourVersion) {
    for (const char* mode : {"C", "M", "c", "", "X"}) {
        SCOPED_TRACE(mode);
        TestStation st;
        st.ctx.config.settings.displayMode = mode;
        ShowForm(st.ctx, Form::MainMenu);
        EXPECT_EQ(Colours(st.screen(), 2), std::string(mode) == "C" ? "E6x79 70x1" : "07x79 70x1");
        EXPECT_EQ(st.Row(3).substr(29, 21), "M A I N    M  E  N  U");
    }
}
