// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/log_edit.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "formats/log_record.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// n counts from 1 and records follow each other without separators, so record 7 starts after six
// whole records. A log that ends before record n makes substr throw.
std::string Record(const TestStation& st, int n) {
    return st.ReadFile("MSGLOG.DTA").substr((n - 1) * LogRecordLength, LogRecordLength);
}

// Looks through every screen kept so far, not just the last, so a notice that a later key wiped
// away still counts.
bool Shown(const TestStation& st, const std::string& text) {
    for (const auto& shown : st.keys.ShownScreens())
        if (shown.screen.Text().find(text) != std::string::npos) return true;
    return false;
}

// The screen on which the program asked for the key typed as the n-th from the end.
const Screen& AskedFromEnd(const TestStation& st, size_t n) {
    const auto& asked = st.keys.AskedScreens();
    // n is 1 for the last key typed. As Edit ends each script with R, 2 is the key before that R.
    // An n of 0, or beyond the number of keys, makes at() throw.
    return asked.at(asked.size() - n).screen;
}

// Each test gets a fresh station, but the rounds of a loop inside one test share it, along with
// its log and its context.
class EditLog : public ::testing::Test {
  protected:
    // A log of records 1 to count, all received, none sent; changed as the test says.
    void WriteLog(int count, void (*change)(int, LogRecord&) = nullptr) {
        std::string bytes;
        for (int i = 1; i <= count; ++i) {
            LogRecord r = TestRecord(i);
            // The change is made after the standard record is filled in, so a test names just the
            // fields it needs. Without a change the records stay as TestRecord gives them.
            if (change) change(i, r);
            bytes += LogRecordBytes(r);
        }
        st.WriteFile("MSGLOG.DTA", bytes);
    }

    // Runs the edit menu on the keys, then R.
    void Edit(const std::string& keys) {
        // All keys are queued before the menu runs, so a script must find its own way back to the
        // edit menu, usually by a closing Esc, before this R can leave it.
        st.keys.Type(keys).Type("R");
        EditLogMenu(st.ctx);
        // A key left over would mean the menu asked for fewer answers than the script holds.
        EXPECT_TRUE(st.keys.ScriptDone());
    }

    TestStation st;
};

TEST_F(EditLog, PrecedenceCorrections) {
    struct Case {
        std::string typed;
        // The field is three wide: z, p and o are doubled and followed by a blank, while r stays
        // single. An entry that is none of these letters leaves R.
        std::string stored;
    } cases[] = {{"z", "ZZ "}, {"p", "PP "}, {"O", "OO "}, {"r", "R  "}, {"xyz", "R  "}};
    for (const Case& c : cases) {
        // The log is about to be rewritten outside the program, so the index of the former round
        // is dropped first.
        st.ctx.logIndex = {};
        WriteLog(9);
        Edit("E7\rD" + c.typed + "\r\x1b");
        EXPECT_EQ(Record(st, 7).substr(29, 3), c.stored) << c.typed;
    }
}

TEST_F(EditLog, GroupCountFiveIsPaddedAndItsColumnHighlighted) {
    WriteLog(9);
    Edit("E7\rE5\r\x1b");
    EXPECT_EQ(Record(st, 7).substr(32, 4), "5   ");
    // The question, with the group count in the text colours turned round.
    const Screen& asked = st.keys.ShownAtPrompt("CORRECT GROUP COUNT");
    EXPECT_EQ(asked.RowText(16), "CORRECT GROUP COUNT _");
    EXPECT_EQ(asked.RowText(18), std::string(73, '='));
    EXPECT_EQ(asked.RowText(19),
              " NR   ORIG.   DATE-TIME GRP  PR  GR  RECD    BY   XMTD  HNDT   BY  XMT TO");
    EXPECT_EQ(asked.RowText(21), Trim(LogRecordBytes(TestRecord(7))));
    // The runs add up to the 73 columns of a record: 32 plain, 3 turned round, 38 plain. The
    // highlight thus covers offsets 32 to 34, where the group count starts.
    EXPECT_EQ(Colours(asked, 21, 1, 73), "71x32 17x3 71x38");
    // The correction screen drawn again with the record as written.
    const Screen& again = AskedFromEnd(st, 2);
    EXPECT_EQ(again.RowText(21).substr(32, 4), "5   ");
    EXPECT_EQ(again.RowText(16), "ENTER CHOICE BY LETTER _");
    EXPECT_NE(again.Text().find("[ESC] RETURN TO PREVIOUS MENU"), std::string::npos);
}

TEST_F(EditLog, DateTimeGroupMustBeWholeAndIsFoundAfterTheCorrection) {
    WriteLog(9);
    // The first answer lacks month and year and is refused; the blank clears the notice and the
    // whole group follows. After Esc, the finder looks for the new group.
    Edit(
        "E7\rC151200Z\r 151200Z JUL 91\r\x1b"
        "FD151200Z\r ");
    EXPECT_TRUE(Shown(st, "IMPROPER OR INCOMPLETE DATE-TIME-GROUP Press any key..."));
    // Fourteen characters of date-time group, two blanks and the precedence make 17, so the check
    // also shows that the neighbouring column was not overwritten.
    EXPECT_EQ(Record(st, 7).substr(13, 17), "151200Z JUL 91  R");
    const Screen& found = AskedFromEnd(st, 2);
    EXPECT_EQ(found.RowText(4), Trim(Record(st, 7)));
}

TEST_F(EditLog, VoidingAsksForLettersAndKeepsOnlyTheSerialAndTheInitials) {
    WriteLog(9);
    Edit("E7\rAYA1\r ab\r\x1b");
    const Screen& refused = st.keys.ShownAtPrompt("  Press any key...");
    // The notice's two lines have rows of their own, over the header.
    EXPECT_EQ(refused.RowText(17), "INPUT YOUR INITIALS A1_");
    EXPECT_EQ(refused.RowText(18), "ONLY LETTERS ALLOWED IN INITIALS");
    EXPECT_EQ(refused.RowText(19), "  Press any key...");
    // 27 characters of text and 17 blanks bring the initials to offset 44, the received-by column;
    // 4 and 25 more fill the record to 73.
    EXPECT_EQ(Record(st, 7),
              "0007 VOID    ENT'D IN ERROR" + std::string(17, ' ') + "AB  " + std::string(25, ' '));
    // The record just before the voided one must come through unchanged, which a write at a wrong
    // offset would break.
    EXPECT_EQ(Record(st, 6), LogRecordBytes(TestRecord(6)));
}

TEST_F(EditLog, AnythingButYAtTheVoidQuestionChangesNothing) {
    WriteLog(9);
    std::string log = st.ReadFile("MSGLOG.DTA");
    Edit("E7\rAn\x1b");
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
}

TEST_F(EditLog, CorrectedTimesRecomputeTheHandlingTime) {
    // Record 3 starts out consistent: received at 121545Z and sent at 131600Z gives 24:15.
    WriteLog(9, [](int i, LogRecord& r) {
        if (i != 3) return;
        r.timeTransmitted = "131600Z";
        r.handlingTime = "24:15";
    });
    // Received after it was sent: the negative notice waits for a key.
    Edit("E3\rF131700Z\r \x1b");
    // The new receive time is an hour later than the time sent, so stars replace the handling
    // time.
    EXPECT_EQ(Record(st, 3).substr(36, 26), "131700Z ABC 131600Z **:** ");
    EXPECT_TRUE(Shown(st, "CORRECT RECEIVE TIME 131700Z HANDLING TIME NEGATIVE\nPress any key..."));
    Edit("E3\rH141600Z\r\x1b");
    // From 131700Z to 141600Z is 23 hours, so moving the time sent past the receive time clears
    // the stars.
    EXPECT_EQ(Record(st, 3).substr(36, 26), "131700Z ABC 141600Z 23:00 ");
}

TEST_F(EditLog, TimeWithoutATimeTransmittedLeavesTheHandlingTimeBlank) {
    WriteLog(9);
    Edit("E3\rF3260Z\r 131700Z\r\x1b");
    EXPECT_TRUE(Shown(st, "IMPROPER DATE-TIME-GROUP Press any key..."));
    // The 14 blanks are the time transmitted and the handling time, 7 and 5 wide, each with its
    // separating blank.
    EXPECT_EQ(Record(st, 3).substr(36, 26), "131700Z ABC " + std::string(14, ' '));
}

TEST_F(EditLog, ColumnsWrittenAsTheyAreTyped) {
    struct Case {
        std::string keys;
        size_t at;
        std::string stored;
    } cases[] = {
        // A short station of origin leaves the rest of the old one.
        {"Bab1\r", 5, "AB1  A  "},
        {"Gxy\r", 44, "XY  "},
        {"Iqrs\r", 62, "QRS "},
        {"Jmailed\r", 66, "MAILED "},
        // An empty answer changes nothing.
        {"J\r", 66, "       "},
    };
    for (const Case& c : cases) {
        st.ctx.logIndex = {};
        WriteLog(9);
        Edit("E7\r" + c.keys + "\x1b");
        // The expected text sets the length compared, so its trailing blanks also check the
        // padding of a short answer.
        EXPECT_EQ(Record(st, 7).substr(c.at, c.stored.size()), c.stored) << c.keys;
    }
}

TEST_F(EditLog, RefusedInitialsShowTheirTwoLinesAndTheQuestionComesBackOverTheHeader) {
    WriteLog(9);
    Edit("E7\rGa1\r xy\r\x1b");
    const Screen& refused = st.keys.ShownAtPrompt("  Press any key...");
    EXPECT_EQ(refused.RowText(17), "ONLY LETTERS ALLOWED IN INITIALS");
    EXPECT_EQ(refused.RowText(18), "  Press any key...");
    // Counted back from the end, the keys are R, Esc, Enter, y and x, so the fifth is the x: the
    // question is back and still unanswered.
    const Screen& again = AskedFromEnd(st, 5);
    EXPECT_EQ(again.RowText(16), "RECEIVED BY _");
    EXPECT_EQ(again.RowText(17), "");
    EXPECT_EQ(again.RowText(18), std::string(73, '='));
    EXPECT_EQ(Record(st, 7).substr(44, 4), "XY  ");
}

TEST_F(EditLog, MessageNumbersAreCheckedAndLookedUp) {
    WriteLog(9);
    // 7X is refused and its notice cleared, then 0007 finds record 7 despite the leading zeros. 99
    // is a proper number but lies beyond the nine records.
    Edit(
        "E7X\r 0007\r\x1b"
        "E99\r ");
    EXPECT_TRUE(Shown(st, "INPUT MESSAGE NUMBER TO BE EDITED 7X_\nENTRY CONTAINED A NON-NUMERIC"));
    EXPECT_EQ(st.keys.ShownAtPrompt("[ESC] RETURN TO PREVIOUS MENU").RowText(21),
              Trim(Record(st, 7)));
    const Screen& notFound = AskedFromEnd(st, 2);
    EXPECT_EQ(notFound.RowText(3), "RECORD NOT FOUND");
}

TEST_F(EditLog, MenuRefusesEscAndShowsTheTrafficCount) {
    WriteLog(9, [](int i, LogRecord& r) {
        if (i == 2) r.transmittedTo = "MAILED";
    });
    // A refused key is followed by the next once its notice has gone.
    st.keys.Type("\x1b").Idle(1).Type("T E1\rK").Idle(1);
    // Keys count from 0: Esc, T, blank, E, 1, Enter and K are 0 to 6, so the Esc typed here is key
    // 7, the first after the refused K.
    Edit("\x1b");
    EXPECT_TRUE(Shown(st, "INVALID ENTRY, try again!"));
    const Screen& count = st.keys.ShownAtPrompt("TRAFFIC COUNT TO DATE");
    // Nine records received and one of them sent make ten.
    EXPECT_EQ(count.RowText(12), std::string(19, ' ') + "TRAFFIC COUNT TO DATE:  10");
    // The refused key on the correction screen leaves the screen as it was drawn.
    EXPECT_EQ(st.keys.ShownAtKey(7).RowText(16), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(st.keys.ShownAtKey(7).RowText(21), Trim(Record(st, 1)));
    EXPECT_EQ(st.Row(12), std::string(29, ' ') + "Please Wait...");
}

TEST_F(EditLog, DisplayPagesTwentyRecordsAsSeventeenAndThree) {
    WriteLog(20);
    Edit("D\r  ");
    // D and Enter are keys 0 and 1, so key 2 answers the first page, key 3 the second, and key 4
    // is the R at the menu.
    const Screen& first = st.keys.ShownAtKey(2);
    EXPECT_EQ(first.RowText(1), std::string(73, '='));
    EXPECT_EQ(first.RowText(4), Trim(Record(st, 1)));
    EXPECT_EQ(first.RowText(20), Trim(Record(st, 17)));
    EXPECT_EQ(first.RowText(21), "");
    EXPECT_EQ(first.RowText(22),
              "Press <ESC> to return to Edit Menu...Any other key to continue _");
    const Screen& second = st.keys.ShownAtKey(3);
    EXPECT_EQ(second.RowText(4), Trim(Record(st, 18)));
    EXPECT_EQ(second.RowText(6), Trim(Record(st, 20)));
    EXPECT_EQ(second.RowText(7), "");
    // The prompt stands two rows below the last record: row 22 after record 17 on row 20, row 8
    // after record 20 on row 6.
    EXPECT_EQ(second.RowText(8).substr(0, 9), "Press <ES");
    // The key after the last page returns to the edit menu.
    EXPECT_NE(st.keys.ShownAtKey(4).Text().find("[T] TOTAL TFC HANDLED THIS PERIOD"),
              std::string::npos);
}

TEST_F(EditLog, DisplayStartsAtTheNumberTyped) {
    struct Case {
        std::string typed;
        std::string firstRow;
    } cases[] = {{"", "0001"}, {"0", "0001"}, {"ABC", "0001"}, {"-5", "0001"}, {"19", "0019"}};
    // An empty, zero, negative or non-numeric answer starts the display at record 1.
    for (const Case& c : cases) {
        st.ctx.logIndex = {};
        WriteLog(20);
        // Esc after the first page returns at once.
        Edit("D" + c.typed + "\r\x1b");
        EXPECT_EQ(AskedFromEnd(st, 2).RowText(4).substr(0, 4), c.firstRow) << c.typed;
    }
    // The log still holds 20 records, so 21 is the first number past its end.
    Edit("D21\r ");
    EXPECT_TRUE(Shown(st, "MESSAGE NUMBER  21  NOT YET LOGGED\nPress any key..."));
}

TEST_F(EditLog, FinderByNumber) {
    WriteLog(20);
    Edit("FN12\r ");
    EXPECT_EQ(AskedFromEnd(st, 2).RowText(4), Trim(Record(st, 12)));
    Edit("FN12345\r ");
    EXPECT_EQ(AskedFromEnd(st, 2).RowText(4), "RECORD NOT FOUND");
    // All 16 characters of the notice carry the same attribute.
    EXPECT_EQ(Colours(AskedFromEnd(st, 2), 4, 1, 16), "E1*x16");
    Edit("FN1X2\r \x1b");
    EXPECT_TRUE(Shown(st, "ENTRY CONTAINS AN INVALID CHARACTER... Try again!"));
}

TEST_F(EditLog, FinderByDateTimeGroupShowsTheFirstInFileOrder) {
    // Records 5 and 8 share day and time but differ in month, so the short form fits both and the
    // earlier record must win.
    WriteLog(9, [](int i, LogRecord& r) {
        if (i == 5) r.dateTimeGroup = "151230Z JUL 91";
        if (i == 8) r.dateTimeGroup = "151230Z AUG 91";
    });
    for (const char* typed : {"151230Z", "151230z jul 91"}) {
        Edit(std::string("FD") + typed + "\r ");
        EXPECT_EQ(AskedFromEnd(st, 2).RowText(4), Trim(Record(st, 5))) << typed;
    }
    Edit("FD151231Z\r ");
    EXPECT_EQ(AskedFromEnd(st, 2).RowText(4), "NOT FOUND");
    // The first entry lacks its Z and the second has a day 32; a blank clears each notice and Esc
    // leaves the question.
    Edit("FD151230\r 321230Z\r \x1b");
    int refused = 0;
    // The screens are counted here because Shown could not tell one refusal from two.
    for (const auto& shown : st.keys.AskedScreens())
        if (shown.screen.Text().find("ENTRY INCOMPLETE OR CONTAINS AN INVALID CHARACTER") !=
            std::string::npos)
            ++refused;
    EXPECT_EQ(refused, 2);
}

TEST_F(EditLog, FinderMenuRefusesOtherKeysAndEscLeaves) {
    WriteLog(3);
    st.keys.Type("FX").Idle(1);
    // This Esc only leaves the finder; the R that Edit adds then leaves the edit menu.
    Edit("\x1b");
    EXPECT_EQ(st.keys.ShownAtPrompt("LOCATE MESSAGE BY NUMBER").RowText(5).substr(19, 29),
              "[N]  LOCATE MESSAGE BY NUMBER");
    EXPECT_TRUE(Shown(st, "INVALID ENTRY, try again!"));
}

}  // namespace
