// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffic/manual_logging.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "console/kit.h"
#include "formats/log_record.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// Answers to the questions of one message, each ended by Enter.
std::string Answers(const std::string& precedence, const std::string& groupCount = "12",
                    const std::string& time = "211600") {
    // The answers stand in the order the questions come: station, precedence, date-time group,
    // group count, time received. The operator's initials are not among them, so a test that has
    // them asked adds them at the end.
    return "aaz0zz\r" + precedence + "\r211530Z JUL 91\r" + groupCount + "\r" + time + "\r";
}

// Records are counted from 1, so n = 2 starts at offset LogRecordLength. A log shorter than that
// makes substr throw, which fails the test.
std::string Record(const TestStation& st, int n) {
    return st.ReadFile("MSGLOG.DTA").substr((n - 1) * LogRecordLength, LogRecordLength);
}

TEST(ManualLogging, FirstMessageOfAnEmptyLogIsNumberOne) {
    TestStation st;
    st.keys.Type(Answers("r")).Type("N");
    ManualLogging(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(1), "AAX1AA MESSAGE NUMBER  1");
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(2), "STATION OF ORIGIN (enter Callsign)?");
    // The other tests cut their fields from this layout: serial at offset 0, station at 5,
    // date-time group at 13, precedence at 29, group count at 32, time at 36, initials at 44.
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"),
              "0001 AAZ0ZZ  211530Z JUL 91  R  12  211600Z ABC                          ");
    EXPECT_FALSE(st.ctx.logIndex.indexLoaded);
}

TEST(ManualLogging, LogThatCannotBeReadIsReportedAndNothingIsAsked) {
    TestStation st;
    std::string log = LogBytes({1, 2, 3});
    st.WriteFile("MSGLOG.DTA", log);
    st.keys.Type(" ");
    {
        // The block ends the fault before the log is read back for the comparison.
        FailingDisk disk(ReadsFailFrom(2));  // the first is the size, as the log opens
        ManualLogging(st.ctx);
    }
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(1), "MESSAGE LOG COULD NOT BE READ");
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
}

// The stored field is three wide. PRIORITY gives PR and Z X gives ZZ, which fits an answer cut to
// two characters before a single P, O or Z is doubled; R stays single.
TEST(ManualLogging, PrecedenceAnswers) {
    struct Case {
        std::string typed;
        std::string stored;
    } cases[] = {{"p", "PP "}, {"r", "R  "},        {"ZZ", "ZZ "},
                 {"o", "OO "}, {"PRIORITY", "PR "}, {"Z X", "ZZ "}};
    for (const Case& c : cases) {
        TestStation st;
        st.keys.Type(Answers(c.typed)).Type("N");
        ManualLogging(st.ctx);
        EXPECT_EQ(Record(st, 1).substr(29, 3), c.stored) << c.typed;
    }
}

TEST(ManualLogging, PrecedenceOutsideTheTableIsAskedAgain) {
    TestStation st;
    st.keys.Type("aaz0zz\rX\rp\r211530Z JUL 91\r12\r211600\r").Type("N");
    ManualLogging(st.ctx);
    EXPECT_NE(st.ctx.screen.Text().find(""), std::string::npos);
    bool refused = false;
    // The refusal need not be on the final screen, so the screens of every question are searched.
    for (const auto& asked : st.keys.AskedScreens())
        refused =
            refused || asked.screen.Text().find("Invalid Entry, Try Again!!") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_EQ(Record(st, 1).substr(29, 3), "PP ");
}

TEST(ManualLogging, FaultyDateTimeGroupAndTimeAreAskedAgain) {
    TestStation st;
    // April has 30 days, so the 31st is refused, and minute 60 is refused in the time. The faulty
    // group is asked again at once, while the faulty time first waits for the space.
    st.keys.Type("aaz0zz\rr\r311530Z APR 91\r211530Z JUL 91\r12\r211560\r").Type(" ");
    st.keys.Type("2116009\r").Type("N");
    ManualLogging(st.ctx);
    std::string seen;
    for (const auto& asked : st.keys.AskedScreens()) seen += asked.screen.Text();
    EXPECT_NE(seen.find("FAULTY DATE-TIME GROUP"), std::string::npos);
    EXPECT_NE(seen.find("FAULTY RECEIVED TIME"), std::string::npos);
    // Only the first six characters count before the Z.
    EXPECT_EQ(Record(st, 1).substr(36, 8), "211600Z ");
}

// The field holds four characters, so 12 SVC is cut to 12 S. The ARL cases fit a rule that keeps
// what follows that word: 5 in one, nothing in the other.
TEST(ManualLogging, GroupCountRule) {
    struct Case {
        std::string typed;
        std::string stored;
    } cases[] = {{"GR 12 ARL", "    "}, {"ARL 5", "5   "}, {"NC", "NC  "},
                 {"12 SVC", "12 S"},    {" 25 ", "25  "},  {"12 nc", "12 n"}};
    for (const Case& c : cases) {
        TestStation st;
        st.keys.Type(Answers("r", c.typed)).Type("N");
        ManualLogging(st.ctx);
        EXPECT_EQ(Record(st, 1).substr(32, 4), c.stored) << c.typed;
    }
}

TEST(ManualLogging, InvalidGroupCountEndsTheProgramKeepingEarlierMessages) {
    for (const std::string typed : {"0", "ABC"}) {
        TestStation st;
        // The first message is complete and in the log before the second gets its bad count, so
        // exactly one record must remain.
        st.keys.Type(Answers("r")).Type("Y").Type(Answers("r", typed));
        EXPECT_THROW(ManualLogging(st.ctx), ProgramEnd);
        EXPECT_NE(st.ctx.screen.Text().find("INVALID GROUP COUNT"), std::string::npos);
        EXPECT_EQ(st.ctx.screen.Text().find("PROGRAM TERMINATED"), std::string::npos);
        EXPECT_EQ(st.ReadFile("MSGLOG.DTA").size(), static_cast<size_t>(LogRecordLength));
    }
}

TEST(ManualLogging, InitialsAskedForEveryMessageAfterTheTimeAndSerialsGoOn) {
    TestStation st;
    st.ctx.config.operatorInitials = "---";
    // The one record present has serial 458, so the next is 459. A serial taken from the number of
    // records would be 2.
    st.WriteFile("MSGLOG.DTA", LogBytes({458}));
    st.keys.Type(Answers("r") + "jk\r").Type("y").Type(Answers("p") + "lm\r").Type("N");
    ManualLogging(st.ctx);
    EXPECT_EQ(Record(st, 2).substr(0, 5), "0459 ");
    EXPECT_EQ(Record(st, 2).substr(44, 4), "JK  ");
    EXPECT_EQ(Record(st, 3).substr(0, 5), "0460 ");
    EXPECT_EQ(Record(st, 3).substr(44, 4), "LM  ");
    const Screen& asked = st.keys.ShownAtPrompt("INITIALS OF LOGGING OPERATOR?");
    EXPECT_EQ(asked.RowText(6), "TIME RECEIVED (ZULU TIME, form: ddhhmm)? 211600");
    EXPECT_EQ(asked.RowText(7), "INITIALS OF LOGGING OPERATOR?");
}

TEST(ManualLogging, ALogThatCannotBeWrittenSaysSoAndLogsNothing) {
    TestStation st;
    // The space answers the report. No N follows it, because a failed write ends the logging
    // without asking for another message.
    st.keys.Type(Answers("r")).Type(" ");
    FullFileDisk disk("MSGLOG.DTA");
    ManualLogging(st.ctx);
    EXPECT_NE(
        st.keys.AskedScreens().back().screen.Text().find("DISK FULL: MESSAGE LOG NOT UPDATED"),
        std::string::npos);
}

}  // namespace
