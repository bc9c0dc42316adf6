// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/message_register.h"

#include <gtest/gtest.h>

#include "formats/log_record.h"
#include "platform/pdf_printer.h"
#include "support/log_files.h"
#include "support/run.h"
#include "support/station.h"

namespace {

using Lines = std::vector<std::string>;

// The printout cut at its form feeds: one piece per sheet.
std::vector<Lines> Sheets(const Lines& printed) {
    // Starting with one empty sheet means n form feeds give n + 1 sheets, so a feed at the very
    // end, or two in a row, shows up as a sheet of size 0. The tests rely on this to see blank
    // sheets.
    std::vector<Lines> sheets(1);
    for (const std::string& line : printed) {
        if (line == "\f")
            sheets.emplace_back();
        else
            sheets.back().push_back(line);
    }
    return sheets;
}

// A record sent with this handling time.
LogRecord Timed(int serial, const std::string& handlingTime) {
    // The handling time is stored as given and is not worked out from the two times set here. The
    // tests can therefore use values such as "**:**" and see how the register treats them.
    LogRecord r = TestRecord(serial, "121545Z", "MAILED");
    r.timeTransmitted = "131600Z";
    r.handlingTime = handlingTime;
    r.transmittedBy = "ABC";
    return r;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own station.
// The log written by the helpers and the keys, printer and clock used by the register all belong
// to that one station.
class Register : public ::testing::Test {
  protected:
    void WriteLog(const std::vector<LogRecord>& records) {
        std::string bytes;
        // Records are joined end to end, with nothing between them and nothing ahead of the first.
        for (const LogRecord& r : records) bytes += LogRecordBytes(r);
        st.WriteFile("MSGLOG.DTA", bytes);
    }
    void WriteTimedLog(int count, const std::string& handlingTime = "01:00") {
        std::vector<LogRecord> records;
        for (int i = 1; i <= count; ++i) records.push_back(Timed(i, handlingTime));
        WriteLog(records);
    }
    // The register for the period typed, to the printer; the sheets printed.
    std::vector<Lines> Print(const std::string& period = "aug 90") {
        // Return ends the period and P picks the printer. The first space passes the question that
        // follows P, where Esc would have left without printing, and the second answers the
        // closing prompt. Leftover keys fail the ScriptDone check below.
        st.keys.Type(period + "\rP").Type(" ").Type(" ");
        PrintMessageRegister(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone());
        // The whole register is one print job.
        EXPECT_EQ(st.printer.jobs.size(), 1u);
        // A failed EXPECT does not stop the function, so without this test a run that printed
        // nothing would index an empty vector.
        if (!st.printer.jobs.empty()) {
            EXPECT_EQ(st.printer.jobs[0].report, "REGISTER");
            EXPECT_EQ(st.printer.jobs[0].lines, st.printer.lines);
            EXPECT_TRUE(st.printer.jobs[0].ended);
        }
        return Sheets(st.printer.lines);
    }

    TestStation st;
};

// Each page is 8 heading lines plus its records: 8 + 50 = 58 twice, then 8 + 20 = 28. With the
// blank sheet and the summary that makes five sheets.
TEST_F(Register, HundredAndTwentyRecordsPrintPagesOf50And50And20ThenABlankSheet) {
    WriteTimedLog(120);
    std::vector<Lines> sheets = Print();
    ASSERT_EQ(sheets.size(), 5u);
    EXPECT_EQ(sheets[0].size(), 58u);
    EXPECT_EQ(sheets[1].size(), 58u);
    EXPECT_EQ(sheets[2].size(), 28u);
    EXPECT_EQ(sheets[3].size(), 0u);
    EXPECT_EQ(sheets[4][0], "FOR PARTICIPATION REPORTING PURPOSES:");
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(sheets[page][3],
                  std::string(70, ' ') + "PAGE  " + std::to_string(page + 1) + " ");
        // Index 8 is the first line under the heading, so page p, counted from 0, must open with
        // record 50p + 1: 1, 51 and 101.
        EXPECT_EQ(sheets[page][8].substr(0, 4), page == 0 ? "0001" : page == 1 ? "0051" : "0101");
    }
    EXPECT_EQ(sheets[2].back().substr(0, 4), "0120");
}

// The indents fit 41 minus half the text's length, rounded down: 54 characters give 41 - 27 = 14,
// 27 give 41 - 13 = 28, and "AUG 90" gives 41 - 3 = 38. The period was typed in lower case and is
// expected in capitals.
TEST_F(Register, PageHeadingIsCentredUnderItsTitle) {
    WriteTimedLog(1);
    Lines page = Print()[0];
    EXPECT_EQ(page[0],
              std::string(14, ' ') + "TELECOMMUNICATIONS CENTER ORIGINATING MESSAGE REGISTER");
    EXPECT_EQ(page[1], std::string(28, ' ') + "VESK RADIO STATION - AAX1AA");
    EXPECT_EQ(page[2], std::string(38, ' ') + "AUG 90");
    EXPECT_EQ(page[4], std::string(78, '='));
    EXPECT_EQ(page[5], "STA.  STA.      DATE-TIME            TIME OF LOG  TIME OF  HNDL  FIL  ");
    EXPECT_EQ(page[6],
              "S.N.  ORIG.       GROUP      PR GRPS FILING  SGN   XMSN    TIME  SGN  REMARKS");
    EXPECT_EQ(page[7],
              "---- ------- -------------- --- ---- ------- ---- ------- ------ --- ---------");
    EXPECT_EQ(page[8],
              "0001 AAX1AA  121530Z DEC 26  R  12   121545Z ABC  131600Z  01:00 ABC  MAILED  ");
}

// The boundary case: a new page begins as soon as the fiftieth record fills the old one, even
// though no record follows. Sheet 1 therefore holds only the 8 heading lines, ahead of the blank
// sheet and the summary.
TEST_F(Register, ExactlyFiftyRecordsGiveASecondPageOfTheHeadingAlone) {
    WriteTimedLog(50);
    std::vector<Lines> sheets = Print();
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].size(), 58u);
    EXPECT_EQ(sheets[1].size(), 8u);
    EXPECT_EQ(sheets[2].size(), 0u);
}

TEST_F(Register, ThePdfNamesItsFileOnTheScreenAndHasNoBlankSheet) {
    if (!HaveProgram("pdfinfo") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    WriteTimedLog(50);
    // 8100 seconds is 02:15:00, which becomes the 021500 in the expected file name.
    st.clock.SetTime(2 * 3600 + 15 * 60);
    PdfPrinter pdf(st.dir, st.clock);
    // The fixture's own context prints to the fake printer, so the PDF needs a second one. It
    // takes over the working directory and configuration so that the register is run on the same
    // station and log.
    Context ctx(st.keys, st.speaker, pdf, st.clock);
    ctx.workingDirectory = st.ctx.workingDirectory;
    ctx.config = st.ctx.config;
    st.keys.Type("aug 90\rP").Type(" ").Type(" ");
    PrintMessageRegister(ctx);
    EXPECT_TRUE(st.keys.ScriptDone());

    const Screen& shown = st.keys.ShownAtPrompt("Press any key to return to Main Menu");
    EXPECT_EQ(shown.RowText(1), "PRINTED TO PRINTOUT/REGISTER-20261222-021500.pdf");
    EXPECT_EQ(shown.RowText(2), "Press any key to return to Main Menu _");
    // Paper has four sheets: the fifty lines, the heading alone, a blank one to stay
    // aligned, the summary. The PDF leaves the blank one out.
    std::string file = st.Path("PRINTOUT/REGISTER-20261222-021500.pdf");
    std::string info = RunProgram({"pdfinfo", file});
    // The line breaks on both sides pin the whole line, so a count such as 30 cannot match.
    EXPECT_NE(info.find("\nPages:           3\n"), std::string::npos) << info;
    std::string text = RunProgram({"pdftotext", "-layout", file, "-"});
    std::vector<std::string> pages;
    // pdftotext ends every page with a form feed, so text after the last feed is not a page and
    // the loop stops there. Sheets, by contrast, counts that remainder as a sheet.
    for (size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\f', at);
        if (next == std::string::npos) break;
        pages.push_back(text.substr(at, next - at));
    }
    ASSERT_EQ(pages.size(), 3u) << text;
    EXPECT_NE(pages[0].find("0050"), std::string::npos);
    EXPECT_NE(pages[1].find("ORIGINATING MESSAGE REGISTER"), std::string::npos);
    EXPECT_EQ(pages[1].find("0001"), std::string::npos);
    EXPECT_NE(pages[2].find("FOR PARTICIPATION REPORTING PURPOSES:"), std::string::npos);
}

// The average is (90 + 120 + 0) / 3 = 70 minutes, or 1 hour 10: the asterisk time adds nothing to
// the sum but still counts in the divisor, while the voided record and the blank time are left out
// of both. Seven messages from five records shows that one record can count more than once.
TEST_F(Register, SummaryCountsHandledMessagesAndAveragesAsWritten) {
    LogRecord voided = TestRecord(4);
    voided.stationOfOrigin = "VOID";
    voided.dateTimeGroup = "ENT'D IN ERROR";
    voided.timeReceived = "";
    voided.receivedBy = "AB";
    LogRecord long5 = Timed(5, "100:05");
    long5.transmittedTo = "";
    long5.handlingTime = "";
    WriteLog({Timed(1, "01:30"), Timed(2, "02:00"), Timed(3, "**:**"), voided, long5});
    std::vector<Lines> sheets = Print();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(
        sheets[2],
        (Lines{"FOR PARTICIPATION REPORTING PURPOSES:", "   MESSAGES HANDLED DURING AUG 90:  7 ",
               "          AVERAGE HANDLING TIME:  1  HOURS, 10  MINUTES",
               "          MAXIMUM HANDLING TIME:  2  HOURS, 0  MINUTES", "",
               "MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):", "0002", "", ""}));
    // Index 11 is 8 heading lines plus the three records before it: a voided entry still keeps its
    // line in the register.
    EXPECT_EQ(sheets[0][11].substr(0, 28), "0004 VOID    ENT'D IN ERROR ");
}

// The means are 1.5, 0.5, 2.5 and 61 minutes, expected as 2, 0, 2 and 1:01. Rounding halves up
// would give 1 and 3 for the second and third, and cutting off the fraction would give 1 for the
// first.
TEST_F(Register, AverageRoundsHalfToEvenAndMaximumsShareZones) {
    struct Case {
        std::vector<std::string> times;
        std::string average;
    } cases[] = {
        {{"00:01", "00:02"}, " 0  HOURS, 2  MINUTES"},
        {{"00:00", "00:01"}, " 0  HOURS, 0  MINUTES"},
        {{"00:02", "00:03"}, " 0  HOURS, 2  MINUTES"},
        {{"01:00", "01:01", "01:02"}, " 1  HOURS, 1  MINUTES"},
    };
    for (const Case& c : cases) {
        // Each case needs its own station because Print, used on the fixture's station at the end,
        // expects exactly one print job there.
        TestStation fresh;
        std::string bytes;
        for (size_t i = 0; i < c.times.size(); ++i)
            bytes += LogRecordBytes(Timed(static_cast<int>(i) + 1, c.times[i]));
        fresh.WriteFile("MSGLOG.DTA", bytes);
        fresh.keys.Type("\rP  ");
        PrintMessageRegister(fresh.ctx);
        EXPECT_EQ(Sheets(fresh.printer.lines).back().at(2),
                  "          AVERAGE HANDLING TIME: " + c.average);
    }
    WriteTimedLog(7, "03:00");
    Lines summary = Print().back();
    // Seven records tie for the maximum. Each serial takes a zone of 14 columns, and after five
    // zones the list goes on to a new line.
    EXPECT_EQ(summary.at(6), "0001          0002          0003          0004          0005");
    EXPECT_EQ(summary.at(7), "0006          0007");
}

TEST_F(Register, LongHandlingTimeLosesItsLastCharacterInTheColumn) {
    WriteLog({Timed(1, "100:05")});
    // The column has five characters starting at offset 59, then a separating space. "100:05" has
    // six, so the 5 is dropped and the columns to its right stay in place.
    EXPECT_EQ(Print()[0][8].substr(59, 6), "100:0 ");
}

// No records are written here. The heading is followed by a sheet of two empty lines, with neither
// the zero-line blank sheet nor the participation summary that the other printouts have.
TEST_F(Register, EmptyLogPrintsTheHeadingAndSaysAllTrafficIsStillInTheStation) {
    std::vector<Lines> sheets = Print("");
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].size(), 8u);
    EXPECT_EQ(sheets[0][2], std::string(32, ' ') + "THIS LOGGING PERIOD");
    EXPECT_EQ(sheets[1], (Lines{"", ""}));
    const Screen& end = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(end.RowText(1), "ALL TRAFFIC STILL IN STATION.");
    EXPECT_EQ(end.RowText(2), "Press any key to return to Main Menu _");
    EXPECT_FALSE(st.ctx.logIndex.indexLoaded);
}

TEST_F(Register, ScreenPagesOfTwelveWithAPauseWhenFull) {
    std::vector<LogRecord> records;
    for (int i = 1; i <= 25; ++i) records.push_back(TestRecord(i));
    WriteLog(records);
    // Three spaces pass the three page prompts, since 25 records make pages of 12, 12 and 1, and
    // the last one answers the closing prompt.
    st.keys.Type("\rSy").Type("   ").Type(" ");
    PrintMessageRegister(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    const Screen& first = st.keys.ShownAtPrompt("PAGE  1");
    EXPECT_EQ(first.RowText(1),
              std::string(14, ' ') + "TELECOMMUNICATIONS CENTER ORIGINATING MESSAGE REGISTER");
    EXPECT_EQ(first.RowText(2), std::string(28, ' ') + "VESK RADIO STATION - AAX1AA");
    EXPECT_EQ(first.RowText(3), std::string(32, ' ') + "THIS LOGGING PERIOD");
    EXPECT_EQ(first.RowText(4), std::string(69, ' ') + "PAGE  1");
    EXPECT_EQ(first.RowText(5), std::string(78, '='));
    EXPECT_EQ(Colours(first, 1, 15, 10), "E1x10");
    EXPECT_EQ(first.RowText(9).substr(0, 4), "0001");
    // Rows count from 1 and the heading takes rows 1 to 8, so twelve records fill rows 9 to 20.
    // The prompt comes two rows below the last record: row 22 on a full page, row 11 on the last
    // one.
    EXPECT_EQ(first.RowText(20).substr(0, 4), "0012");
    EXPECT_EQ(first.RowText(22), "Press [ESC] to quit, any other key to continue...");
    EXPECT_EQ(st.keys.ShownAtPrompt("PAGE  2").RowText(20).substr(0, 4), "0024");
    const Screen& last = st.keys.ShownAtPrompt("PAGE  3");
    EXPECT_EQ(last.RowText(4), std::string(69, ' ') + "PAGE  3");
    EXPECT_EQ(last.RowText(9).substr(0, 4), "0025");
    EXPECT_EQ(last.RowText(10), "");
    EXPECT_EQ(last.RowText(11), "Press [ESC] to quit, any other key to continue...");
    const Screen& summary = st.keys.ShownAtPrompt("FOR PARTICIPATION REPORTING PURPOSES:");
    EXPECT_EQ(summary.RowText(2), "FOR PARTICIPATION REPORTING PURPOSES:");
    EXPECT_EQ(summary.RowText(3), "  MESSAGES HANDLED DURING THIS LOGGING PERIOD:  25");
    EXPECT_EQ(summary.RowText(4), "    (ALL RECEIVED MESSAGES STILL IN STATION)");
    EXPECT_EQ(summary.RowText(7), "Press any key to return to Main Menu _");
    EXPECT_TRUE(st.printer.lines.empty());
}

TEST_F(Register, ScreenSummaryShowsTheFiguresInTextColours) {
    WriteLog({Timed(1, "01:30"), Timed(2, "02:00")});
    st.keys.Type("\rSy").Type(" ").Type(" ");
    PrintMessageRegister(st.ctx);
    const Screen& summary = st.keys.ShownAtPrompt("FOR PARTICIPATION REPORTING PURPOSES:");
    EXPECT_EQ(summary.RowText(4), "         AVERAGE HANDLING TIME:  1  HOURS, 45  MINUTES");
    // The runs add up to the 54 columns of the text: 32 + 3 + 7 + 4 + 8. The runs of 3 and 4 are "
    // 1 " and " 45 ", so each figure is coloured together with the blank on either side of it.
    EXPECT_EQ(Colours(summary, 4, 1, 54), "E1x32 71x3 E1x7 71x4 E1x8");
    EXPECT_EQ(summary.RowText(5), "         MAXIMUM HANDLING TIME:  2  HOURS, 0  MINUTES");
    EXPECT_EQ(summary.RowText(7), "MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):");
    EXPECT_EQ(summary.RowText(8), "0002");
}

TEST_F(Register, ScreenWithoutPausesWaitsASecondAndEscStopsIt) {
    std::vector<LogRecord> records;
    for (int i = 1; i <= 30; ++i) records.push_back(TestRecord(i));
    WriteLog(records);
    st.keys.Type("\rSn").Idle(0.5).Type("\x1b");
    PrintMessageRegister(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    // The first page waited its second; Esc during the second page's pause ended it.
    EXPECT_NEAR(st.clock.Elapsed(), 2.0, 0.1);
    // Row 20 still shows the last record of page 2, so the third page, with records 25 to 30, was
    // not drawn. The two seconds above are one for each page shown.
    EXPECT_EQ(st.screen().RowText(20).substr(0, 4), "0024");
}

TEST_F(Register, EscAtAnyQuestionLeavesWithoutOutput) {
    WriteTimedLog(3);
    // The scripts press Esc at the period, at the choice by letter, after a refused letter, and at
    // the question that follows S or P.
    for (const char* keys : {"\x1b", "\r\x1b", "\rX", "\rS\x1b", "\rP\x1b"}) {
        st.keys.Type(keys);
        // The refused X: Esc comes once its notice has gone.
        if (keys[1] == 'X') st.keys.Idle(1).Type("\x1b");
        PrintMessageRegister(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone()) << keys;
    }
    EXPECT_TRUE(st.printer.lines.empty());
    // Keys are counted from 0 across all the scripts: key 0 is the first Esc, key 1 the Return of
    // the second script, and key 2 the Esc typed at the choice question.
    EXPECT_EQ(st.keys.ShownAtKey(2).RowText(12), "ENTER CHOICE BY LETTER _");
}

}  // namespace
