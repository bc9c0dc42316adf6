// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/zip_codes.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// The address lines go in after TO, so one message can carry several addresses, a malformed one or
// none with a city. The number ends up in the identification, as in "AAX9ZZ NR 0002", and so ties
// a report row to its message.
std::vector<std::string> Message(const std::string& number,
                                 const std::vector<std::string>& address) {
    std::vector<std::string> lines = {"*** DALLAS", "DE AAX9ZZ NR " + number, "R 211530Z JUL 91",
                                      "FM AAZ0ZZ", "TO JOHN DOE"};
    lines.insert(lines.end(), address.begin(), address.end());
    lines.insert(lines.end(), {"GR 2", "BT", "HELLO THERE", "BT", "", "NNNN"});
    return lines;
}

// Report rows come in the order of the messages joined here, which the checks by row number rely
// on.
std::vector<std::string> Join(const std::vector<std::vector<std::string>>& messages) {
    std::vector<std::string> lines;
    for (const auto& m : messages) lines.insert(lines.end(), m.begin(), m.end());
    return lines;
}

// A longer text is cut to the width as well as a shorter one padded. The parameter is a copy, so
// the caller's string stays as it is.
std::string Field(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// A report line as the screen shows it.
std::string Report(const std::string& identification, const std::string& city,
                   const std::string& state, const std::string& zip,
                   const std::string& explanation) {
    // The identification takes columns 1 to 16, the city 17 to 33, the state 35 to 39 and the ZIP
    // code 41 to 49. The arrow follows at 50 and the explanation at 54. Trailing blanks are
    // trimmed because RowText returns a row without them.
    return std::string(TrimRight(Field(identification, 16) + Field(city, 17) + " " +
                                 Field(state, 5) + " " + Field(zip, 9) + "<===" + explanation));
}

// Four blanks put the text at column 5; it is 28 characters long, as the colour check below
// expects.
const std::string NoErrors = "    NO ERRORS FOUND IN ZIP CODES";

}  // namespace

// Ten messages give seven rows, since 0001, 0004 and 0010 agree. In 0006 the first address is
// right and the second gets the row. In 0007 the BT inside "12 BT ROAD" already ends the address,
// so the ZIP code on the next line is not seen. 09012 is reported as NY when the city is APO, but
// as APO NY when it is NEW YORK.
TEST(ZipCodes, EachAddressWhoseStateDisagreesGetsOneLine) {
    TestStation st;
    st.WriteLines(
        "TRAFFIC/MSGS",
        Join({Message("0001", {"SPRINGFIELD IL 62701"}), Message("0002", {"SPRINGFIELD MO 62701"}),
              Message("0003", {"APO AE 09012"}), Message("0004", {"FPO SF 96601"}),
              Message("0005", {"SEATTLE WA 98745"}),
              Message("0006", {"DALLAS TX 75201", "INFO MARY ROE", "DENVER TX 80202"}),
              Message("0007", {"12 BT ROAD", "SPRINGFIELD IL 62701"}), Message("0008", {"62701"}),
              Message("0009", {"NEW YORK MO 09012"}), Message("0010", {"APO NY 09012"})}));
    // The name is typed in lower case and still finds MSGS.
    st.keys.Type("msgs\r").Type("x");
    ZipCodeCommand(st.ctx);

    // Keys are counted from 0: the four letters and Enter are 0 to 4, so key 5 is the x that
    // answers the finished report.
    const Screen& shown = st.keys.ShownAtKey(5);
    EXPECT_EQ(shown.RowText(1),
              Report("AAX9ZZ NR 0002", "SPRINGFIELD", "MO", "62701", "ZIP CODE BELONGS TO IL"));
    // The runs follow the columns of Report: 16 for the identification, 33 for city, state and ZIP
    // code, 4 for the arrow, 20 for "ZIP CODE BELONGS TO " and 3 for "IL" with its blank.
    EXPECT_EQ(Colours(shown, 1, 1, 76), "71x16 E1x33 E1*x4 71x20 E1x3");
    EXPECT_EQ(shown.RowText(2),
              Report("AAX9ZZ NR 0003", "APO", "AE", "09012", "ZIP CODE BELONGS TO NY"));
    EXPECT_EQ(shown.RowText(3),
              Report("AAX9ZZ NR 0005", "SEATTLE", "WA", "98745", "ZIP CODE UNASSIGNED"));
    EXPECT_EQ(Colours(shown, 3, 54, 20), "71x9 E1x11");
    EXPECT_EQ(shown.RowText(4),
              Report("AAX9ZZ NR 0006", "DENVER", "TX", "80202", "ZIP CODE BELONGS TO CO"));
    EXPECT_EQ(shown.RowText(5), Report("AAX9ZZ NR 0007", "", "", "", "ZIP CODE NOT GIVEN"));
    EXPECT_EQ(shown.RowText(6),
              Report("AAX9ZZ NR 0008", "", "", "62701", "ZIP CODE BELONGS TO IL"));
    // This explanation reaches past column 80: its last blank wraps to the next row.
    EXPECT_EQ(shown.RowText(7),
              Report("AAX9ZZ NR 0009", "NEW YORK", "MO", "09012", " ZIP CODE BELONGS TO APO NY"));
    // The prompt normally stands two rows below the last error, which would be row 9 here. The
    // wrapped blank moves it down to row 10.
    EXPECT_EQ(shown.RowText(8), "");
    EXPECT_EQ(shown.RowText(9), "");
    EXPECT_EQ(shown.RowText(10), "Press any key...  _");
    // The progress line is gone, the note stays.
    EXPECT_EQ(shown.RowText(19), "");
    EXPECT_EQ(shown.RowText(22).substr(5, 5), "NOTE:");
    EXPECT_EQ(st.keys.Bells(), 1);

    // The menu comes back over the status line, the window above it.
    EXPECT_EQ(st.Row(25).substr(1, 26), "AUTO-TFCDESK, Vers. 7.00HD");
    EXPECT_EQ(st.Row(1), "");
    // The check must hand back the window at rows 1 to 22, or later output would scroll in the
    // wrong area.
    EXPECT_EQ(st.screen().WindowTop(), 1);
    EXPECT_EQ(st.screen().WindowBottom(), 22);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(ZipCodes, AFileWithoutErrorsSaysSoUnderTheNote) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Join({Message("0001", {"SPRINGFIELD IL 62701"}),
                                        Message("0002", {"FPO SF 96601"}),
                                        Message("0003", {"NEWINGTON CT 06111"})}));
    st.keys.Type("MSGS\r").Type("x");
    ZipCodeCommand(st.ctx);
    const Screen& shown = st.keys.ShownAtKey(5);
    EXPECT_EQ(shown.RowText(1), "");
    EXPECT_EQ(shown.RowText(2), NoErrors);
    EXPECT_EQ(Colours(shown, 2, 5, 28), "E1x28");
    EXPECT_EQ(shown.RowText(4), "Press any key...  _");
    EXPECT_EQ(shown.RowText(22).substr(5),
              "NOTE:  ZIPCODE CHECK ONLY INSURES THAT THE STATE OR "
              "APO/FPO AGREES WITH   \xBA");
    // The progress line is erased before the closing prompt, so it has to be looked for in all
    // recorded screens. Without the flag the test would pass even if the line had never appeared.
    bool progress = false;
    for (const auto& s : st.keys.ShownScreens()) {
        if (s.screen.RowText(19) != std::string(19, ' ') + "VERIFYING ZIP CODES... PLEASE WAIT")
            continue;
        progress = true;
        // The line starts at column 20 and is 34 characters long; the last 4, "WAIT", are set
        // apart.
        EXPECT_EQ(Colours(s.screen, 19, 20, 34), "E1x30 E1*x4");
    }
    EXPECT_TRUE(progress);
    EXPECT_EQ(st.keys.Bells(), 1);
}

TEST(ZipCodes, AMessageCutOffInItsHeaderIsNotJudgedAndOneWithoutEndStillIs) {
    TestStation st;
    std::vector<std::string> lines = Message("0001", {"SPRINGFIELD MO 62701"});
    lines.pop_back();  // no end mark: the end of the file ends it
    // These lines have an address that disagrees but no BT after it. They must add no row: the
    // prompt stands on row 3, two below the single error of 0001.
    lines.insert(lines.end(), {"DE AAX9ZZ NR 0002", "TO JOHN DOE", "SPRINGFIELD MO 62701"});
    st.WriteLines("TRAFFIC/MSGS", lines);
    st.keys.Type("MSGS\r").Type("x");
    ZipCodeCommand(st.ctx);
    const Screen& shown = st.keys.ShownAtKey(5);
    EXPECT_EQ(shown.RowText(1),
              Report("AAX9ZZ NR 0001", "SPRINGFIELD", "MO", "62701", "ZIP CODE BELONGS TO IL"));
    EXPECT_EQ(shown.RowText(3), "Press any key...  _");
}

TEST(ZipCodes, AMessageWithoutDeHasNoIdentification) {
    TestStation st;
    // With no DE line the first 16 columns stay blank and the address is still judged. The "***"
    // line does not serve as a substitute.
    st.WriteLines("TRAFFIC/MSGS", {"*** DALLAS", "R 211530Z JUL 91", "TO JOHN DOE",
                                   "SPRINGFIELD MO 62701", "BT", "HELLO", "BT", "NNNN"});
    st.keys.Type("MSGS\r").Type("x");
    ZipCodeCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(5).RowText(1),
              Report("", "SPRINGFIELD", "MO", "62701", "ZIP CODE BELONGS TO IL"));
}

TEST(ZipCodes, AFullPageWaitsForAKeyAndEscEndsTheCheck) {
    std::vector<std::vector<std::string>> messages;
    // Each message gives exactly one error, so 18 of them are one more than the 17 rows of a page.
    // Numbers from 1001 on keep the identification 14 characters long.
    for (int i = 1; i <= 18; ++i)
        messages.push_back(Message(std::to_string(1000 + i), {"SPRINGFIELD MO 62701"}));
    for (bool stop : {false, true}) {
        TestStation st;
        st.WriteLines("TRAFFIC/MSGS", Join(messages));
        st.keys.Type("MSGS\r").Type(stop ? "\x1b" : "x");
        // Going on takes a second key, for the prompt after the last page. With Esc that page is
        // not shown, so a further key would stay unused and fail ScriptDone.
        if (!stop) st.keys.Type("x");
        ZipCodeCommand(st.ctx);
        const Screen& page = st.keys.ShownAtKey(5);
        EXPECT_EQ(page.RowText(17).substr(0, 14), "AAX9ZZ NR 1017");
        EXPECT_EQ(page.RowText(18), "");
        EXPECT_EQ(page.RowText(19), "Press any key...  _");
        // Every prompt rings once: two for both pages, one when Esc ends the check at the first.
        EXPECT_EQ(st.keys.Bells(), stop ? 1 : 2) << stop;
        if (!stop) {
            const Screen& last = st.keys.ShownAtKey(6);
            EXPECT_EQ(last.RowText(1).substr(0, 14), "AAX9ZZ NR 1018");
            EXPECT_EQ(last.RowText(3), "Press any key...  _");
        }
        EXPECT_EQ(st.screen().WindowBottom(), 22);
        EXPECT_TRUE(st.keys.ScriptDone());
    }
}

TEST(ZipCodes, KeepFilesAreLookedForInTheProgramDirectory) {
    TestStation st;
    // The file is not put under TRAFFIC, so it can be found only if the name leads to the program
    // directory.
    st.WriteLines("#KEEPTFC.001", Message("0001", {"SPRINGFIELD IL 62701"}));
    st.keys.Type("#keeptfc.001\r").Type("x");
    ZipCodeCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt(NoErrors).RowText(4), "Press any key...  _");
}

TEST(ZipCodes, AFileNotThereIsReportedThenTheMenuReturns) {
    TestStation st;
    // Enter on an empty name does not end the input; the name typed after it is still taken. That
    // extra key makes the x key 6 instead of 5.
    st.keys.Type("\rNONE\r").Type("x");
    ZipCodeCommand(st.ctx);
    const Screen& shown = st.keys.ShownAtKey(6);
    EXPECT_EQ(shown.RowText(11), std::string(21, ' ') + "TRAFFIC FILE SPECIFIED WAS NOT FOUND");
    EXPECT_EQ(shown.RowText(14), "Press any key...  _");
    EXPECT_EQ(st.screen().WindowBottom(), 22);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(ZipCodes, EscAtTheNameReturnsToTheMenu) {
    TestStation st;
    st.keys.Type("AB\x1b");
    ZipCodeCommand(st.ctx);
    // Key 2 is the Esc, so this is the screen with both letters typed and the cursor after them.
    // The prompt itself is 27 columns wide, which the colour check covers.
    EXPECT_EQ(st.keys.ShownAtKey(2).RowText(1), "INPUT NAME OF TRAFFIC FILE AB_");
    EXPECT_EQ(Colours(st.keys.ShownAtKey(2), 1, 1, 27), "E1x27");
    EXPECT_EQ(st.Row(25).substr(1, 26), "AUTO-TFCDESK, Vers. 7.00HD");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(ZipCodes, AFileThatCannotBeReadToItsEndIsReportedThenTheMenuReturns) {
    TestStation st;
    st.WriteLines("TRAFFIC/MSGS", Message("0001", {"SPRINGFIELD MO 62701"}));
    st.keys.Type("MSGS\r").Type("x");
    {
        // Reading fails from the very first read, and just while the command runs. The file itself
        // exists, so the report must be a read error and not "NOT FOUND".
        FailingDisk disk(ReadsFailFrom(1));
        ZipCodeCommand(st.ctx);
    }
    EXPECT_EQ(st.keys.ShownAtPrompt("ERROR READING FILE TRAFFIC\\MSGS").RowText(2),
              "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: STAT MSGS)");
    EXPECT_EQ(st.screen().WindowBottom(), 22);
    EXPECT_TRUE(st.keys.ScriptDone());
}
