// SPDX-License-Identifier: GPL-3.0-or-later
// tfclog report: what the charts count, and the PDF they make, read back with poppler.
#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/log_files.h"
#include "support/run.h"
#include "support/station.h"
#include "tfclog/report_figures.h"
#include "tfclog/tfclog.h"

namespace {

// Checks the report at two levels: the figures counted from log records, and the PDF that the
// report command writes. Message builds one record, Bytes joins records into log contents, and
// FiguresOfRecords counts them directly. The command tests put such contents into a temporary
// station, run tfclog there and read the result back as text, page information and images. Refused
// arguments and an output path that cannot be written are covered by exit status and error text.
LogRecord Message(int serial, const std::string& received, const std::string& handling,
                  const std::string& to, const std::string& precedence = "R",
                  const std::string& dtg = "121530Z DEC 26") {
    LogRecord r = TestRecord(serial, received, to, dtg);
    r.precedence = precedence;
    r.handlingTime = handling;
    return r;
}

std::string Bytes(const std::vector<LogRecord>& records) {
    std::string bytes;
    for (const LogRecord& r : records) bytes += LogRecordBytes(r);
    return bytes;
}

// The six records each exercise a separate rule: bin edges, an unreadable handling time, a message
// still waiting and a voided entry that counts only as a record.
TEST(ReportFigures, CountsByDayHandlingTimePrecedenceAndDestination) {
    LogRecord voided = TestRecord(6, "", "");
    voided.stationOfOrigin = "VOID";
    voided.dateTimeGroup = "ENT'D IN ERROR";
    ReportFigures f = FiguresOfRecords(Bytes({
        Message(1, "011000Z", "00:30", "AAX3CC", "PP"),
        Message(2, "011100Z", "02:59", "MAILED"),
        Message(3, "031200Z", "03:00", "AAX3CC", "ZZ"),
        Message(4, "031300Z", "**:**", "AAX3CC", "OO"),
        Message(5, "301300Z", "", ""),
        voided,
    }));
    EXPECT_EQ(f.period, "DEC 26");
    std::vector<int> days(31);
    // Index 0 is day 1, so days 1 and 3 have two messages each and day 30 has one.
    days[0] = 2, days[2] = 2, days[29] = 1;
    EXPECT_EQ(f.receivedPerDay, days);
    EXPECT_EQ(f.binHours, 1);
    // 00:30 falls in hour 0, 02:59 in hour 2 and 03:00 in hour 3. The starred time is counted as
    // negative instead, and the blank one gets no bin.
    EXPECT_EQ(f.handlingBins, (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(f.tally.negativeTimes, 1);
    // The order is that of urgency and not of count: R comes last although it has the most. Its
    // two are messages 2 and 5, which take the default precedence.
    EXPECT_EQ(f.byPrecedence, (std::vector<ChartCount>{{"ZZ", 1}, {"OO", 1}, {"PP", 1}, {"R", 2}}));
    EXPECT_EQ(f.byDestination,
              (std::vector<ChartCount>{{"AAX3CC", 3}, {"MAILED", 1}, {"NOT SENT", 1}}));
    EXPECT_EQ(f.tally.records, 6);
    EXPECT_EQ(f.tally.voided, 1);
    // Five messages received plus the four that were sent on make 9; the voided record adds
    // nothing.
    EXPECT_EQ(f.tally.summary.messagesHandled, 9);
}

TEST(ReportFigures, DaysOfThePeriodAndWidthOfTheHandlingBins) {
    const struct {
        const char* dtg;
        const char* handling;
        size_t days;
        int binHours;
        size_t bins;
    } cases[] = {
        {"121530Z FEB 27", "23:59", 28, 1, 24},
        {"121530Z FEB 28", "24:00", 29, 2, 13},
        {"121530Z NOV 26", "100:05", 30, 6, 17},
        {"ENT'D AS TYPED", "05:00", 31, 1, 6},
    };
    for (const auto& c : cases) {
        ReportFigures f =
            FiguresOfRecords(Bytes({Message(1, "021000Z", c.handling, "W1", "R", c.dtg)}));
        EXPECT_EQ(f.receivedPerDay.size(), c.days) << c.dtg;
        EXPECT_EQ(f.binHours, c.binHours) << c.handling;
        EXPECT_EQ(f.handlingBins.size(), c.bins) << c.handling;
    }
}

TEST(ReportFigures, TheRarestDestinationsAreCountedTogether) {
    std::vector<LogRecord> records;
    // Destination D100 gets one record, D101 two, and so on to D119 with twenty, so no two tie and
    // the ranking is fixed.
    for (int i = 0; i < 20; ++i)
        for (int n = 0; n <= i; ++n)
            records.push_back(
                Message(records.size() + 1, "011000Z", "01:00", "D" + std::to_string(100 + i)));
    ReportFigures f = FiguresOfRecords(Bytes(records));
    // Six destinations are merged, which leaves fourteen named ones plus OTHERS. OTHERS stays last
    // although its 21 exceeds the largest named count.
    ASSERT_EQ(f.byDestination.size(), ChartedDestinations);
    EXPECT_EQ(f.byDestination.front(), (ChartCount{"D119", 20}));
    // D100 to D105, once to six times.
    EXPECT_EQ(f.byDestination.back(), (ChartCount{"OTHERS", 1 + 2 + 3 + 4 + 5 + 6}));
}

// A month of a busy station: every day, every precedence, some waiting and voided.
std::string FullMonth() {
    const char* destinations[] = {"AAX3CC", "MAILED", "AAX4DD", "PHONED", "FILED"};
    const char* precedences[] = {"R", "R", "R", "PP", "OO", "ZZ"};
    std::vector<LogRecord> records;
    for (int serial = 1; serial <= 120; ++serial) {
        // Serial 30 falls on day 31 and serial 31 wraps to day 1, so every day gets messages.
        int day = serial % 31 + 1;
        char received[8], sent[8], handling[8];
        std::snprintf(received, sizeof received, "%02d0800Z", day);
        // The times spread from minutes to beyond a day: serial 41 gives 17 minutes, and serial 40
        // gives 1480, written 24:40.
        int minutes = serial * 37 % 1500;
        std::snprintf(sent, sizeof sent, "%02d%02d%02dZ", day + (8 * 60 + minutes) / 1440,
                      (8 * 60 + minutes) / 60 % 24, minutes % 60);
        std::snprintf(handling, sizeof handling, "%02d:%02d", minutes / 60, minutes % 60);
        // Every ninth message has neither handling time nor destination, so it counts as not sent.
        LogRecord r = serial % 9 == 0 ? Message(serial, received, "", "")
                                      : Message(serial, received, handling,
                                                destinations[serial % 5], precedences[serial % 6]);
        // Serials 25, 50, 75 and 100 become voided entries. The whole record is replaced, and only
        // its serial number is put back.
        if (serial % 25 == 0) {
            r = BlankLogRecord();
            r.serialNumber = TestRecord(serial).serialNumber;
            r.stationOfOrigin = "VOID";
            r.dateTimeGroup = "ENT'D IN ERROR";
        }
        records.push_back(r);
    }
    return Bytes(records);
}

// The same number as first and last page limits the text to that page; the final dash sends it to
// standard output.
std::string PageText(const std::string& pdf, int page) {
    return RunProgram(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
}

TEST(Report, TwoPagesOfChartsOnTheSystemsPaper) {
    if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo") || !HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftotext, pdfinfo and pdftoppm (poppler-utils) are not installed";
    for (const auto& [paper, size] :
         {std::pair{"a4", "595 x 842 pts (A4)"}, std::pair{"letter", "612 x 792 pts (letter)"}}) {
        // Must be set before the report runs, as the paper size is chosen through the environment.
        ScopedEnvironment papersize("PAPERSIZE", paper);
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.WriteFile("MSGLOG.DTA", FullMonth());
        TfclogRun run = RunTfclog({"report", "month.pdf"}, st.dir, false);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");
        std::string pdf = st.Path("month.pdf");
        std::string info = RunProgram({"pdfinfo", pdf});
        // The newline after the 2 keeps a count such as 20 from matching.
        EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
        EXPECT_NE(info.find(size), std::string::npos) << info;
        std::string first = PageText(pdf, 1), second = PageText(pdf, 2);
        // Of 120 records 4 are voided, leaving 116 received. Thirteen of those wait unsent, so 103
        // were sent, and 116 + 103 = 219.
        for (const char* text :
             {"MESSAGE TRAFFIC OF AAX1AA", "PERIOD DEC 26", "MESSAGES HANDLED: 219",
              "RECORDS IN THE LOG: 120, 4 VOIDED", "MESSAGES RECEIVED PER DAY", "HANDLING TIME",
              "HOURS FROM RECEIPT TO TRANSMISSION"})
            EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
        for (const char* text :
             {"MESSAGES BY PRECEDENCE", "MESSAGES BY WHERE THEY WENT", "ZZ", "AAX3CC", "NOT SENT"})
            EXPECT_NE(second.find(text), std::string::npos) << text << "\n" << second;
        // RunProgram drops standard error, so a shell redirects it into the captured output and
        // throws the normal output away. The redirections must stay in this order. The second "sh"
        // becomes $0, which makes the PDF $1 and the image prefix $2.
        std::string warnings = RunProgram({"sh", "-c",
                                           "pdftoppm -r 30 -png \"$1\" \"$2\" 2>&1 >/dev/null; "
                                           "pdftotext \"$1\" - 2>&1 >/dev/null",
                                           "sh", pdf, st.Path("page")});
        EXPECT_EQ(warnings, "");
        // An absent size compares less than any number, so a page image that was not made fails
        // here as well.
        EXPECT_GT(SizeOf(st.Path("page-1.png")), 0);
        EXPECT_GT(SizeOf(st.Path("page-2.png")), 0);
    }
}

TEST(Report, AnEmptyLogStillDrawsItsCharts) {
    if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", "");
    TfclogRun run = RunTfclog({"report", "EMPTY.PDF"}, st.dir, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string text = RunProgram({"pdftotext", st.Path("EMPTY.PDF"), "-"});
    EXPECT_NE(text.find("NO MESSAGES IN THE LOG"), std::string::npos) << text;
    // The newline sets this chart's own notice apart from the longer "NO MESSAGES IN THE LOG"
    // checked above.
    EXPECT_NE(text.find("NO MESSAGES\n"), std::string::npos) << text;
}

TEST(Report, TheOutputMustBeAPdfSoThatNoLogIsWrittenOver) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
    // The first element names its type so that the list's element type can be deduced; the braces
    // after it could not supply one.
    for (std::vector<std::string> args : {std::vector<std::string>{"report", "MSGLOG.DTA"},
                                          {"report"},
                                          {"report", "a.pdf", "--format", "json"}}) {
        TfclogRun run = RunTfclog(args, st.dir, false);
        // The argument counts 2, 1 and 4 differ, so the printed size identifies the failing case.
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_NE(run.err.find("usage: tfclog"), std::string::npos);
    }
    // A refusal must come before the output is opened, or the log named as output would already be
    // changed.
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2}));
    EXPECT_FALSE(st.Exists("a.pdf"));
}

// Status 1 marks a failed write, as opposed to 2 for wrong usage, and the message repeats the path
// as it was typed.
TEST(Report, AReportThatCannotBeWrittenSaysSoAndEndsWithStatusOne) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", LogBytes({1}));
    TfclogRun run = RunTfclog({"report", "NOWHERE/month.pdf"}, st.dir, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tfclog: NOWHERE/month.pdf cannot be written: FILE NOT FOUND\n");
}

}  // namespace
