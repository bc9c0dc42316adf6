// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffic/check_message.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/kit.h"
#include "support/messages.h"
#include "support/station.h"

namespace {

// Feeds messages to the traffic checks and verifies how each ends: passed, refile abandoned, or
// program ended with a code. Check examines a single message and Pass a whole file, and both turn
// a thrown ProgramEnd into an Outcome, so that a test can go on to look at the screen. The station
// supplies scripted keys, a recording speaker and the screens. A key must be typed before the call
// that will ask for it, and the report is then read from the screen saved when the key was asked
// for, since the live screen has changed by the time the call returns.
struct Outcome {
    std::optional<CheckResult> result;
    std::optional<int> exitCode;  // set when the program ended
};

class CheckMessageTest : public ::testing::Test {
  protected:
    // These are the destinations that a routing line may name in these tests; HOUSTON is left out
    // on purpose.
    CheckMessageTest() { st.UseDestinations({"DALLAS", "DENVER"}); }

    Outcome Check(const std::vector<std::string>& lines) {
        // The message is kept in the fixture because the check fills in its fields, which a test
        // can read afterwards.
        message = LoadMessage(lines);
        Outcome outcome;
        try {
            outcome.result = CheckMessage(st.ctx, message);
        } catch (const ProgramEnd& end) {
            // Ending the program is an exception here, so result stays empty and exitCode alone is
            // set.
            outcome.exitCode = end.exitCode;
        }
        return outcome;
    }

    Outcome Pass(const std::vector<std::string>& fileLines) {
        Outcome outcome;
        try {
            // The counts of the pass are left in the fixture's pass, where they can be read even
            // if the program ended.
            outcome.result = RunCheckingPass(st.ctx, fileLines, pass);
        } catch (const ProgramEnd& end) {
            outcome.exitCode = end.exitCode;
        }
        return outcome;
    }

    // The report as it stood when the operator was asked for the key.
    const Screen& Report() const { return st.keys.AskedScreens().back().screen; }
    // Valid only after a key has been asked for: with no saved screen there is no last one to
    // take. After several questions it reads the latest.
    std::string ReportRow(int row) const { return Report().RowText(row); }
    // Looks at the live screen after the end, not at the saved report.
    bool Terminated() { return st.Row(1) == "PROGRAM TERMINATED"; }
    bool Abandoned(const Outcome& o) {
        // An abandoned refile returns normally and leaves the waiting notice on row 12, from
        // column 30 on.
        return o.result == CheckResult::Abandoned &&
               st.screen().RowText(12) == std::string(29, ' ') + "Please Wait...";
    }

    TestStation st;
    TrafficMessage message;
    CheckingPass pass;
};

}  // namespace

TEST_F(CheckMessageTest, GoodMessagePassesSilentlyWithItsFieldsFilled) {
    Outcome o = Check(GoodMessage());
    EXPECT_EQ(o.result, CheckResult::Passed);
    EXPECT_EQ(message.stationOfOrigin, "AAZ0ZZ");
    EXPECT_EQ(message.receivedNumber, "0123");
    // A good message must neither sound the speaker nor stop for a key.
    EXPECT_TRUE(st.speaker.sequences.empty());
    EXPECT_TRUE(st.keys.AskedScreens().empty());
}

TEST_F(CheckMessageTest, EndLineOnlyEndsTheProgram) {
    st.keys.Type(" ");
    Outcome o = Check({"NNNN"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "E R R O R");
    // Colours lists runs of equal attribute with their lengths, for the row, first column and
    // number of cells given. A star marks a run as different from a plain one of the same number.
    EXPECT_EQ(Colours(Report(), 1, 1, 9), "E1*x9");
    EXPECT_EQ(ReportRow(2), "FIRST LINE IN FILE IS NOT A FLAG LINE");
    EXPECT_EQ(Colours(Report(), 2, 1, 37), "E1x37");
    EXPECT_EQ(ReportRow(4), "FILE MUST BE RE-EDITED");
    EXPECT_EQ(Colours(Report(), 4, 1, 22), "71x22");
    EXPECT_EQ(ReportRow(6).substr(0, 16), "Press any key...");
    EXPECT_FALSE(st.speaker.sequences.empty());
}

TEST_F(CheckMessageTest, TransmissionInstructionInTheNumberLineEndsTheProgram) {
    std::vector<std::string> lines = GoodMessage();
    // The trailing T is the transmission instruction, which belongs on a line of its own below
    // this one.
    lines[1] = "DE AAX9ZZ NR 0123 T";
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "ERROR IN NUMBER LINE OF MESSAGE IDENTIFIED AS:");
    EXPECT_EQ(ReportRow(2), "DE AAX9ZZ NR 0123 T");
    EXPECT_EQ(Colours(Report(), 2, 1, 20), "71x20");
    EXPECT_EQ(ReportRow(4), "TRANSMISSION INSTRUCTIONS ARE NOT A PART OF THE NUMBER LINE.");
    EXPECT_EQ(ReportRow(6), "EACH TRANSMISSION INSTRUCTION MUST APPEAR ON A SEPARATE LINE");
    // The starred runs are the stressed words: "EACH " has 5 cells, the plain text after it 42,
    // and "SEPARATE " 9. With the last 5 the runs add up to the 61 cells asked for.
    EXPECT_EQ(Colours(Report(), 6, 1, 61), "E1*x5 E1x42 E1*x9 E1x5");
    EXPECT_EQ(ReportRow(7), "FOLLOWING THE NUMBER LINE OF THE MESSAGE.  (SEE FM 11-490-7)");
    EXPECT_EQ(ReportRow(9), "FILE MUST BE RE-EDITED.");
}

TEST_F(CheckMessageTest, MissingGroupCountLineEndsTheProgram) {
    std::vector<std::string> lines = GoodMessage();
    // Index 5 of the good message is its group count line.
    lines.erase(lines.begin() + 5);
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "GROUP-COUNT ERROR");
    EXPECT_EQ(Colours(Report(), 1, 1, 17), "E1*x17");
    EXPECT_EQ(ReportRow(3), "IN MESSAGE IDENTIFIED:");
    EXPECT_EQ(ReportRow(4), "DE AAX9ZZ NR 0123");
    // Since no such line was found there is no position to give, and the report shows 0.
    EXPECT_EQ(ReportRow(6), "GROUP-COUNT LINE: LINE NO.  0 ,");
    EXPECT_EQ(Colours(Report(), 6, 1, 31), "E1x18 71x13");
    EXPECT_EQ(ReportRow(7), "SYNTAX ERROR IN GROUP COUNT LINE OR GROUP COUNT LINE NOT FOUND");
    EXPECT_EQ(ReportRow(9), "EDIT THE TRAFFIC FILE AND TRY AGAIN!");
    EXPECT_EQ(ReportRow(10), "PROGRAM TERMINATED");
    EXPECT_EQ(Colours(Report(), 10, 1, 18), "E1*x18");
}

TEST_F(CheckMessageTest, SecondMessageWithoutGroupCountLineIsRefusedAtPositionZero) {
    std::vector<std::string> file = GoodMessage();
    std::vector<std::string> second = GoodMessage();
    // The second message gets its own number, so the report shows which of the two was refused.
    second[1] = "DE AAX9ZZ NR 0124";
    second.erase(second.begin() + 5);
    file.insert(file.end(), second.begin(), second.end());
    st.keys.Type(" ");
    EXPECT_EQ(Pass(file).exitCode, 1);
    EXPECT_EQ(ReportRow(4), "DE AAX9ZZ NR 0124");
    // The first message has a group count line, so 0 also shows that its position is not carried
    // over to the second.
    EXPECT_EQ(ReportRow(6), "GROUP-COUNT LINE: LINE NO.  0 ,");
}

TEST_F(CheckMessageTest, MissingFmLineEndsTheProgramWithTheFromLineReport) {
    std::vector<std::string> lines = GoodMessage();
    // Index 3 is the FM line; the line after it is then read in its place and lacks the prosign.
    lines.erase(lines.begin() + 3);
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "MESSAGE: DE AAX9ZZ NR 0123");
    EXPECT_EQ(Colours(Report(), 1, 1, 26), "E1x9 71x17");
    EXPECT_EQ(ReportRow(2), "'FROM' LINE READS:");
    EXPECT_EQ(ReportRow(5), "'FROM' LINE MUST BEGIN WITH THE PROSIGN 'FM'");
    // The last 4 cells are 'FM' with its quotes, set apart from the 40 before them.
    EXPECT_EQ(Colours(Report(), 5, 1, 44), "71x40 E1x4");
}

TEST_F(CheckMessageTest, StationOfOriginOutsideTheNetworkEndsTheProgram) {
    std::vector<std::string> lines = GoodMessage();
    lines[3] = "FM XYZ1AB";
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "STATION OF ORIGIN NOT A VALID VESK CALL SIGN");
    EXPECT_EQ(Colours(Report(), 1, 1, 44), "E1x44");
    EXPECT_EQ(ReportRow(3), "RE-EDIT TRAFFIC FILE AND RE-RUN TFCDESK");
}

TEST_F(CheckMessageTest, FirstLineNotARoutingLineAbandonsTheRefile) {
    // A routing line needs three asterisks at the very start: the cases have one too few, a space
    // ahead of them, and none.
    for (const char* first : {"** DALLAS", " *** DALLAS", "DALLAS"}) {
        std::vector<std::string> lines = GoodMessage();
        lines[0] = first;
        // Each round stops once for a key, so one is typed in each.
        st.keys.Type(" ");
        Outcome o = Check(lines);
        EXPECT_TRUE(Abandoned(o)) << first;
        EXPECT_EQ(ReportRow(2), "ROUTING LINE ERROR");
        EXPECT_EQ(Colours(Report(), 2, 1, 18), "E1*x18");
        EXPECT_EQ(ReportRow(4), "IN THE MESSAGE IDENTIFIED:");
        EXPECT_EQ(ReportRow(5), "    DE AAX9ZZ NR 0123");
        EXPECT_EQ(ReportRow(7), "ROUTING LINE: NONE FOUND or CONTAINS SYNTAX ERROR");
        EXPECT_EQ(Colours(Report(), 7, 1, 49), "E1x14 71x35");
        EXPECT_EQ(ReportRow(9), "ONE OF THE FOLLOWING HAS OCCURRED:");
        EXPECT_EQ(ReportRow(13), "  4. EXTRA DATA OR BLANK LINE APPEARS BEFORE ROUTING LINE.");
        EXPECT_EQ(ReportRow(15), "NO EXTRA INFORMATION IS ALLOWED AHEAD OF FIRST ROUTING LINE.");
        EXPECT_EQ(ReportRow(16), "  CHECK EDITING OF TRAFFIC.");
    }
}

TEST_F(CheckMessageTest, UnknownDestinationAbandonsTheRefile) {
    std::vector<std::string> lines = GoodMessage();
    lines[0] = "*** HOUSTON";
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_TRUE(Abandoned(o));
    EXPECT_EQ(ReportRow(1), "ERROR IN ROUTING LINE");
    EXPECT_EQ(ReportRow(3), "IN THE MESSAGE IDENTIFIED:");
    EXPECT_EQ(ReportRow(4), "    DE AAX9ZZ NR 0123");
    EXPECT_EQ(ReportRow(6), "DESTINATION &HOUSTON NOT FOUND IN SET-UP PARAMETERS");
    // The name is set apart together with its ampersand: 12 cells before it, 8 for &HOUSTON and 31
    // after.
    EXPECT_EQ(Colours(Report(), 6, 1, 51), "E1x12 71*x8 E1x31");

    // Three asterisks and a space do make a routing line, but with an empty name. It is therefore
    // reported as an unknown destination and not as a missing routing line.
    lines[0] = "*** ";
    st.keys.Type(" ");
    EXPECT_TRUE(Abandoned(Check(lines)));
    EXPECT_EQ(ReportRow(6), "DESTINATION & NOT FOUND IN SET-UP PARAMETERS");
}

TEST_F(CheckMessageTest, NumberLineWithoutNrAbandonsTheRefile) {
    std::vector<std::string> lines = GoodMessage();
    // Without the space NR and the number are one word, so no NR is found.
    lines[1] = "DE AAX9ZZ NR0123";
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_TRUE(Abandoned(o));
    EXPECT_EQ(ReportRow(1), "MESSAGE IDENTIFIED AS: DE AAX9ZZ NR0123");
    EXPECT_EQ(Colours(Report(), 1, 1, 40), "E1x23 71x17");
    EXPECT_EQ(ReportRow(3), "HAS AN ERROR IN MSG NUMBER LINE");
    EXPECT_EQ(ReportRow(5), "'NR' MUST BE SPELLED CORRECTLY AND MUST BE SEPARATED");
    EXPECT_EQ(ReportRow(6), "FROM THE ACTUAL MESSAGE NUMBER BY A SPACE");
    EXPECT_EQ(ReportRow(8), "FILE MUST BE RE-EDITED");
    EXPECT_EQ(Colours(Report(), 8, 1, 22), "71x22");
}

TEST_F(CheckMessageTest, MissingBtLineEndsTheProgram) {
    std::vector<std::string> lines = GoodMessage();
    // Index 8 is a line with BT alone.
    lines.erase(lines.begin() + 8);
    st.keys.Type(" ");
    Outcome o = Check(lines);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "E R R O R");
    EXPECT_EQ(ReportRow(3), "IN MESSAGE IDENTIFIED: DE AAX9ZZ NR 0123");
    EXPECT_EQ(Colours(Report(), 3, 1, 40), "E1x40");
    EXPECT_EQ(ReportRow(5), "MISSING 'BT' OR 'BT' IS NOT ON SEPARATE LINE AS REQUIRED");
    EXPECT_EQ(Colours(Report(), 5, 1, 56), "71x56");
    EXPECT_EQ(ReportRow(7), "FILE MUST BE RE-EDITED");
}

TEST_F(CheckMessageTest, BadDateTimeGroupEndsTheProgramWithoutTheTerminationLine) {
    // The first has a day that April lacks. The second differs from the group accepted elsewhere
    // in these tests by its year, 88 for 91, and the third has no date-time group at all.
    for (const char* precedence : {"R 311530Z APR 91", "R 211530Z JUL 88", "ROUTINE"}) {
        std::vector<std::string> lines = GoodMessage();
        lines[2] = precedence;
        st.keys.Type(" ");
        Outcome o = Check(lines);
        EXPECT_EQ(o.exitCode, 1) << precedence;
        // This report is still on the live screen after the end, because the screen is not cleared
        // for a termination line as it is for the other errors.
        EXPECT_EQ(st.Row(1), "BAD DATE-TIME-GROUP IN MESSAGE:");
        EXPECT_EQ(st.Row(2), "DE AAX9ZZ NR 0123");
        EXPECT_EQ(st.Row(3).substr(0, 16), "Press any key...");
        EXPECT_NE(st.Row(4), "PROGRAM TERMINATED");
    }
}

TEST_F(CheckMessageTest, HundredMessagesPassTheCount) {
    std::vector<std::string> file;
    for (int i = 0; i < 100; ++i) {
        std::vector<std::string> m = GoodMessage();
        file.insert(file.end(), m.begin(), m.end());
    }
    EXPECT_EQ(Pass(file).result, CheckResult::Passed);
    // A hundred is still allowed; the next test adds one more.
    EXPECT_EQ(pass.routingLineCount, 100);
    EXPECT_EQ(pass.endLineCount, 100);
    EXPECT_EQ(pass.linesAfterLastEnd, 0);
    EXPECT_TRUE(st.keys.AskedScreens().empty());
}

TEST_F(CheckMessageTest, HundredAndFirstEndLineStopsBeforeItsMessageIsExamined) {
    std::vector<std::string> file;
    for (int i = 0; i < 100; ++i) {
        std::vector<std::string> m = GoodMessage();
        file.insert(file.end(), m.begin(), m.end());
    }
    file.insert(file.end(), {"*** NOWHERE", "NNNN"});  // would abandon if examined
    st.keys.Type(" ");
    Outcome o = Pass(file);
    // An exit code, and not an abandoned result, shows that the count was stopped before the
    // unknown destination was looked at.
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(1), "TOO MANY MESSAGES IN FILE");
    EXPECT_EQ(Colours(Report(), 1, 1, 25), "E1*x25");
    EXPECT_EQ(ReportRow(3), "SEPARATE THE FILE INTO SMALLER FILES, EACH WITH NO MORE THAN");
    EXPECT_EQ(ReportRow(4), "  100 MESSAGES");
    EXPECT_EQ(Colours(Report(), 4, 1, 14), "E1x14");
}

TEST_F(CheckMessageTest, CountsThatDifferAreWarnedOfAndThePassGoesOn) {
    std::vector<std::string> file = GoodMessage();
    // The second message breaks off before its NNNN, so there are 2 routing lines against 1 end
    // line, with 3 lines left over. It has no FM line either, which would end the program if it
    // were examined; the pass succeeds because it is not.
    file.insert(file.end(), {"*** DALLAS", "DE AAX9ZZ NR 0124", "R 211530Z JUL 91"});
    st.keys.Type(" ");
    EXPECT_EQ(Pass(file).result, CheckResult::Passed);
    EXPECT_EQ(pass.routingLineCount, 2);
    EXPECT_EQ(pass.endLineCount, 1);
    EXPECT_EQ(pass.linesAfterLastEnd, 3);
    EXPECT_EQ(ReportRow(1), "NUMBER OF ROUTING LINES NOT THE SAME AS NUMBER OF 'NNNN' LINES");
    EXPECT_FALSE(st.speaker.sequences.empty());
}

TEST_F(CheckMessageTest, LinesAreCountedAsReadBeforeNormalising) {
    std::vector<std::string> file = GoodMessage();
    file[7] = "***";  // a text line; "*** " only once normalised
    // With the trailing space these two lines would bring the routing lines to 3 against 1 end
    // line, and the pass would stop for a key.
    file.push_back("***");
    EXPECT_EQ(Pass(file).result, CheckResult::Passed);
    EXPECT_EQ(pass.routingLineCount, 1);
    EXPECT_EQ(pass.endLineCount, 1);
    EXPECT_TRUE(st.keys.AskedScreens().empty());
}

TEST_F(CheckMessageTest, AbandonedMessageStopsThePass) {
    std::vector<std::string> file = GoodMessage();
    file[0] = "*** HOUSTON";
    std::vector<std::string> second = GoodMessage();
    second[0] = "NNNN";  // would end the program if examined
    file.insert(file.end(), second.begin(), second.end());
    st.keys.Type(" ");
    // The first message's result is returned at once, so the second is not reached.
    EXPECT_TRUE(Abandoned(Pass(file)));
}

TEST_F(CheckMessageTest, GroupCountDiscrepanciesEndTheProgram) {
    st.keys.Type(" ");
    // Called directly, outside Check and Pass, so the exception itself is what is expected here.
    EXPECT_THROW(ReportGroupCountDiscrepancies(st.ctx), ProgramEnd);
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(ReportRow(3), "MAKE CORRECTIONS IN TRAFFIC FILE AND RUN TFCDESK AGAIN");
    EXPECT_EQ(Colours(Report(), 3, 1, 54), "E1x54");
    EXPECT_FALSE(st.speaker.sequences.empty());
}
