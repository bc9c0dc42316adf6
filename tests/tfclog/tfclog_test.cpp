// SPDX-License-Identifier: GPL-3.0-or-later
// tfclog over a station's log: the records as CSV and JSON, read back by Python's own
// parsers, and the register's figures.
#include "tfclog/tfclog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <set>

#include "formats/log_record.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/run.h"
#include "support/station.h"
#include "tfclog/log_csv.h"
#include "tfclog/log_json.h"

namespace {

// Builds message logs in memory, runs tfclog over them and compares standard output, error text
// and exit status with exact expected values. Records go from Record or TestRecord through
// LogRecordBytes into a file of a TestStation, and RunTfclog then works in that station's
// directory. ExpectFourRecords is shared by the tests that find the same four records in different
// places; it hands the output to ReadBack, where Python parses it independently. The read-failure
// tests hold a FailingDisk alive around a run and must take FileOperationsCounted while it still
// exists. The last two tests start the built program through a shell, so that pipes, redirections
// and real exit statuses are covered too.
LogRecord Record(const std::string& serial, const std::string& origin, const std::string& received,
                 const std::string& sent, const std::string& handling, const std::string& to) {
    LogRecord r = BlankLogRecord();
    r.serialNumber = serial;
    r.stationOfOrigin = origin;
    r.dateTimeGroup = "121530Z DEC 26";
    r.precedence = "R";
    r.groupCount = "12";
    r.timeReceived = received;
    r.receivedBy = "ABC";
    r.timeTransmitted = sent;
    r.handlingTime = handling;
    // A record with nowhere to go keeps the blank sender of BlankLogRecord, so a waiting message
    // has all its sending fields empty.
    if (!to.empty()) r.transmittedBy = "DEF";
    r.transmittedTo = to;
    return r;
}

// A sent record, a negative one with a comma in its origin, a waiting one with a quote
// and a code page 437 letter, and a voided one.
std::string FourRecords() {
    // Starts from a blank record and not from Record, so that precedence, groups and times stay
    // empty. The origin VOID is what the expected rows report as void true.
    LogRecord voided = BlankLogRecord();
    voided.serialNumber = "0004";
    voided.stationOfOrigin = "VOID";
    voided.dateTimeGroup = "ENT'D IN ERROR";
    voided.receivedBy = "GHI";
    // The first record takes 12th 15:45 to 12th 18:00, which is 02:15. The second is sent before
    // it was received, 13:00 against 13:09 the other way round, and carries "**:**" in place of a
    // time.
    return LogRecordBytes(Record("0001", "AAX2BB", "121545Z", "121800Z", "02:15", "AAX3CC")) +
           LogRecordBytes(Record("0002", "AA,X1", "131000Z", "130900Z", "**:**", "MAILED")) +
           LogRecordBytes(Record("0003", "AA\"Q\x81", "141200Z", "", "", "")) +
           LogRecordBytes(voided);
}

// These are the rows as Python prints them after parsing, so the quotes are gone and a comma
// inside a field stands plain between the bars. 02:15 becomes 2 * 60 + 15 = 135 minutes, while
// "**:**" is kept as text with its minutes left empty. Byte 81 of code page 437 comes out as the
// UTF-8 pair C3 BC.
const std::vector<std::string> CsvRows = {
    "serial|origin|date_time_group|precedence|groups|time_received|received_by|"
    "time_transmitted|handling_time|handling_minutes|transmitted_by|transmitted_to|void",
    "0001|AAX2BB|121530Z DEC 26|R|12|121545Z|ABC|121800Z|02:15|135|DEF|AAX3CC|false",
    "0002|AA,X1|121530Z DEC 26|R|12|131000Z|ABC|130900Z|**:**||DEF|MAILED|false",
    "0003|AA\"Q\xC3\xBC|121530Z DEC 26|R|12|141200Z|ABC||||||false",
    "0004|VOID|ENT'D IN ERROR||||GHI||||||true",
};

// json.dumps puts a space after each colon and comma and escapes what is not ASCII, so these
// strings pin the values, their types and the order of the keys, not the spacing tfclog itself
// uses. Minutes are a number or null, void is a boolean, and the other fields are strings even
// when empty.
const std::vector<std::string> JsonObjects = {
    R"({"serial": "0001", "origin": "AAX2BB", "date_time_group": "121530Z DEC 26", )"
    R"("precedence": "R", "groups": "12", "time_received": "121545Z", "received_by": "ABC", )"
    R"("time_transmitted": "121800Z", "handling_time": "02:15", "handling_minutes": 135, )"
    R"("transmitted_by": "DEF", "transmitted_to": "AAX3CC", "void": false})",
    R"({"serial": "0002", "origin": "AA,X1", "date_time_group": "121530Z DEC 26", )"
    R"("precedence": "R", "groups": "12", "time_received": "131000Z", "received_by": "ABC", )"
    R"("time_transmitted": "130900Z", "handling_time": "**:**", "handling_minutes": null, )"
    R"("transmitted_by": "DEF", "transmitted_to": "MAILED", "void": false})",
    R"({"serial": "0003", "origin": "AA\"Q\u00fc", "date_time_group": "121530Z DEC 26", )"
    R"("precedence": "R", "groups": "12", "time_received": "141200Z", "received_by": "ABC", )"
    R"("time_transmitted": "", "handling_time": "", "handling_minutes": null, )"
    R"("transmitted_by": "", "transmitted_to": "", "void": false})",
    R"({"serial": "0004", "origin": "VOID", "date_time_group": "ENT'D IN ERROR", )"
    R"("precedence": "", "groups": "", "time_received": "", "received_by": "GHI", )"
    R"("time_transmitted": "", "handling_time": "", "handling_minutes": null, )"
    R"("transmitted_by": "", "transmitted_to": "", "void": true})",
};

// Python's csv module in its strict mode, and its json module, read the output back: a
// row per line with the fields between bars, an object per line in Python's spelling.
const char* CsvReader =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    for row in csv.reader(f, strict=True): print('|'.join(row))\n";
// json.load takes the whole file as one value, so an array without its closing bracket makes
// Python end with an error instead of giving the objects read so far.
const char* JsonReader =
    "import json, sys\n"
    "with open(sys.argv[1], encoding='utf-8') as f:\n"
    "    for o in json.load(f): print(json.dumps(o))\n";

// Passes the text through a file in the station, since the reader scripts open the path they get
// as their first argument. A parse error shows as a status other than 0, and the text is then
// printed with the failure.
std::vector<std::string> ReadBack(TestStation& st, const char* reader, const std::string& text) {
    st.WriteFile("out.txt", text);
    int status = -1;
    std::string lines = RunProgram({"python3", "-c", reader, st.Path("out.txt")}, &status);
    EXPECT_EQ(status, 0) << text;
    std::vector<std::string> rows;
    // Each row ends at a line feed, and anything after the last one is dropped: "a\nb\n" gives "a"
    // with end at 1, then "b" with end at 3, and the next search finds nothing.
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(lines.substr(at, end - at));
    return rows;
}

void ExpectFourRecords(TestStation& st, const std::vector<std::string>& args) {
    // The format is given once as two arguments and once joined by an equals sign, so both
    // spellings are tried. The caller's arguments follow it.
    std::vector<std::string> csvArgs = {"--format", "csv"}, jsonArgs = {"--format=json"};
    csvArgs.insert(csvArgs.end(), args.begin(), args.end());
    jsonArgs.insert(jsonArgs.end(), args.begin(), args.end());
    TfclogRun csv = RunTfclog(csvArgs, st.dir, false);
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    // RFC 4180: every line, the last one too, ends in CR LF.
    EXPECT_TRUE(csv.out.ends_with("\r\n"));
    // The first line feed must be the second half of the first CR LF, so the header line has no
    // bare line feed before it.
    EXPECT_EQ(csv.out.find("\n"), csv.out.find("\r\n") + 1);
    size_t bareLineFeeds = 0;
    // Counts line feeds that no carriage return precedes. The test for i == 0 comes first because
    // there is no byte before the first one to look at.
    for (size_t i = 0; i < csv.out.size(); ++i)
        bareLineFeeds += csv.out[i] == '\n' && (i == 0 || csv.out[i - 1] != '\r');
    EXPECT_EQ(bareLineFeeds, 0u);
    // A field with a comma is put in quotes, and in the next check a quote inside a field is
    // doubled. Both are looked for in the raw text, since the parser would have removed them.
    EXPECT_NE(csv.out.find(",\"AA,X1\","), std::string::npos);
    EXPECT_NE(csv.out.find(",\"AA\"\"Q\xC3\xBC\","), std::string::npos);
    EXPECT_EQ(RunTfclog(args, st.dir, false).out, csv.out) << "CSV is the default";

    TfclogRun json = RunTfclog(jsonArgs, st.dir, false);
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // GTEST_SKIP returns from this helper and not from the test that called it, so the caller goes
    // on with its next step. The checks above need no Python and have already run.
    if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(ReadBack(st, CsvReader, csv.out), CsvRows);
    EXPECT_EQ(ReadBack(st, JsonReader, json.out), JsonObjects);
}

TEST(Tfclog, StationLogAsCsvAndJson) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // MSGLOG.DTA is the log that is read when no file is named.
    st.WriteFile("MSGLOG.DTA", FourRecords());
    ExpectFourRecords(st, {});
}

TEST(Tfclog, SavedMonthFoundByNameWithoutRegardToCase) {
    // The station flag says whether a configuration is written. The case without one shows that a
    // named log can be read outside a station, and the archive case that directories in the path
    // are matched without regard to case too.
    const struct {
        const char* stored;
        const char* named;
        bool station;
    } cases[] = {
        {"MSGLOG.JAN", "msglog.jan", true},
        {"MSGLOG.OLD", "MsgLog.Old", false},
        {"ARCHIVE/2026/MSGLOG.JAN", "archive/2026/msglog.jan", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        TestStation st;
        if (c.station) st.WriteConfig(TestStation::ConfigLines());
        // A current log with a single other record stands beside the saved one. If the named file
        // were passed over for MSGLOG.DTA, the output would hold one row and not the four
        // expected.
        st.WriteFile("MSGLOG.DTA", LogBytes({1}));
        // The directory has to exist before the archive case writes its file there.
        std::filesystem::create_directories(st.Path("ARCHIVE/2026"));
        st.WriteFile(c.stored, FourRecords());
        ExpectFourRecords(st, {c.named});
    }
}

TEST(Tfclog, SavedMonthInTheProgramDirectory) {
    TestStation st;
    std::vector<std::string> config = TestStation::ConfigLines();
    // The second line of the configuration names the program directory, here relative to the
    // station. Both logs lie there, and the station's own directory has neither.
    config[1] = "LOGS";
    st.WriteConfig(config);
    std::filesystem::create_directory(st.Path("LOGS"));
    st.WriteFile("LOGS/MSGLOG.DTA", FourRecords());
    st.WriteFile("LOGS/MSGLOG.FEB", LogBytes({7}));
    ExpectFourRecords(st, {});
    TfclogRun run = RunTfclog({"msglog.feb"}, st.dir, false);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The leading CR LF ties the serial to the start of a row, so the same digits inside another
    // field would not satisfy the check.
    EXPECT_NE(run.out.find("\r\n0007,AAX1AA,"), std::string::npos) << run.out;
}

TEST(Tfclog, PartRecordAtTheEndIsLeftOutAndNamed) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // Two whole records are followed by the first 20 bytes of a third, as a write cut short would
    // leave them.
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}) + LogRecordBytes(TestRecord(3)).substr(0, 20));
    TfclogRun run = RunTfclog({"--format", "json"}, st.dir, false);
    // A part record is reported on standard error but is no failure: the whole records before it
    // are written and the status stays 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "tfclog: MSGLOG.DTA ends in part of record 3 (20 of 73 bytes), which is left out.\n");
    EXPECT_NE(run.out.find("\"serial\":\"0002\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"serial\":\"0003\""), std::string::npos);
}

TEST(Tfclog, FileThatIsNoLogEndsWithStatusTwo) {
    // The note begins with four digits, so it gets past the test for a serial number and is
    // refused for the line end inside record 1. It is 27 bytes in all, less than one record of 73,
    // yet it is reported as no log and not as a part record.
    const struct {
        const char* name;
        std::string bytes;
        const char* err;
    } cases[] = {
        {"TFC.CFN", CrLf(TestStation::ConfigLines()),
         "tfclog: TFC.CFN is not a message log: record 1 does not begin with a serial number.\n"},
        {"NOTES.TXT", "0001 A NOTE\r\n0002 ANOTHER\r\n",
         "tfclog: NOTES.TXT is not a message log: record 1 holds a line end.\n"},
        {"MISSING.JAN", "",
         "tfclog: There is no log file MISSING.JAN here or in the program directory.\n"},
    };
    for (const auto& c : cases) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        // Empty bytes mean that the file is not created at all, which is the case of a missing
        // log.
        if (!c.bytes.empty()) st.WriteFile(c.name, c.bytes);
        TfclogRun run = RunTfclog({c.name}, st.dir, false);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// A file the disk will not give up, at whichever of tfclog's reads, is named with the
// system's words, and nothing goes to the standard output.
TEST(Tfclog, AFileThatCannotBeReadIsNamedWithTheSystemsWords) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
    // The \1 near the end requires the system's words to name the same file as the start of the
    // message.
    const std::regex said(
        "tfclog: (\\S+) cannot be read: UNRECOGNIZED ERROR \\(INPUT/OUTPUT "
        "ERROR: (OPEN|READ|STAT) \\1\\)\n");
    std::set<std::string> named;
    // Moves the failure one file operation further on each round. The loop has no limit of its
    // own: it ends in the round whose run makes fewer than n operations, so that the failure was
    // not reached.
    for (long long n = 1;; ++n) {
        FileFault fault = ReadsFailFrom(n);
        // Opening a file to read is added to the kinds of operation that can fail, which is why
        // the pattern allows OPEN beside READ and STAT.
        fault.kinds |= FileOpensToRead;
        TfclogRun run;
        {
            // The inner block limits the failing disk to the run itself, while run is declared
            // outside it because match keeps references into run.err.
            FailingDisk disk(fault);
            run = RunTfclog({}, st.dir, false);
            if (FileOperationsCounted() < n) break;
        }
        std::smatch match;
        EXPECT_TRUE(std::regex_match(run.err, match, said)) << n << ": " << run.err;
        EXPECT_EQ(run.exitCode, 2) << n;
        EXPECT_EQ(run.out, "") << n;
        // A failed match leaves match empty, so the group is taken only when there is one.
        if (match.size() > 1) named.insert(match[1]);
    }
    // The three files must each have been named at least once, which shows that the rounds reached
    // the configuration files as well as the log.
    EXPECT_EQ(named, (std::set<std::string>{"DEVICES.CFG", "MSGLOG.DTA", "TFC.CFN"}));
}

TEST(Tfclog, WithoutAStationTheLogMustBeNamed) {
    TestStation st;
    // There is neither a configuration nor a file name, so nothing says which log to read.
    TfclogRun run = RunTfclog({}, st.dir, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "tfclog: There is no TFC.CFN here: start tfclog in the station's directory, or name "
              "a log file.\n");
}

TEST(Tfclog, WrongArgumentsAreRefusedWithTheUsage) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // The cases are an unknown format, a format without its value, an unknown option, two logs at
    // once, and a summary asked for as CSV. The first element spells out its type because the
    // compiler cannot deduce one from the bare braces of the others.
    for (std::vector<std::string> args : {std::vector<std::string>{"--format", "xml"},
                                          {"--format"},
                                          {"-x"},
                                          {"A", "B"},
                                          {"summary", "--format", "csv"}}) {
        TfclogRun run = RunTfclog(args, st.dir, false);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find("usage: tfclog"), std::string::npos) << args[0];
    }
}

TEST(Tfclog, FieldsAsCsv) {
    // A comma, a quote or a carriage return puts the field in quotes. Bytes above 7F are converted
    // from code page 437, so 81 9C becomes two characters of two bytes each. Control byte 01
    // passes unchanged unless the output is for a terminal.
    const struct {
        std::string origin;
        bool terminal;
        std::string field;
    } cases[] = {
        {"PLAIN", false, "PLAIN"},
        {"A,B", false, "\"A,B\""},
        {"A\"B", false, "\"A\"\"B\""},
        {"A\rB", false, "\"A\rB\""},
        {"\x81\x9C", false, "\xC3\xBC\xC2\xA3"},
        {"A\x01", false, "A\x01"},
        // A control byte bound for a terminal is its glyph, never an order to it.
        {"A\x01", true, "A\xE2\x98\xBA"},
        {"A\x1B", true, "A\xE2\x86\x90"},
    };
    for (const auto& c : cases) {
        std::string out =
            LogAsCsv(LogRecordBytes(Record("0001", c.origin, "", "", "", "")), c.terminal);
        // The header ends at the first CR LF, and the 2 steps over that pair to the start of the
        // record.
        std::string row = out.substr(out.find("\r\n") + 2);
        // The row is cut before the date-time group and not at a comma or line end, since the
        // field under test can contain either.
        EXPECT_EQ(row.substr(0, row.find(",121530Z")), "0001," + c.field) << c.origin;
    }
}

// The register's figures, but only a time of hours and minutes is a time: "**:**"
// counts in no average, maximum or count of timed messages.
TEST(Tfclog, SummaryIsTheRegistersFiguresOfTheTimedMessages) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    LogRecord voided = TestRecord(5, "", "");
    voided.stationOfOrigin = "VOID";
    // A record received and sent counts as two messages handled, one still waiting as one, and a
    // voided one as none: 3 * 2 + 1 + 0 = 7. The times that count are 90 and 120 minutes, so the
    // average is 210 / 2 = 105, which is 1 hour 45 minutes, and the maximum is that of 0002.
    st.WriteFile("MSGLOG.DTA",
                 LogRecordBytes(Record("0001", "AAX2BB", "121545Z", "121715Z", "01:30", "MAILED")) +
                     LogRecordBytes(Record("0002", "AAX2BB", "121545Z", "121745Z", "02:00", "W1")) +
                     LogRecordBytes(Record("0003", "AAX2BB", "121545Z", "111745Z", "**:**", "W1")) +
                     LogRecordBytes(TestRecord(4)) + LogRecordBytes(voided));
    TfclogRun text = RunTfclog({"summary"}, st.dir, false);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out,
              "MESSAGES HANDLED: 7\n"
              "AVERAGE HANDLING TIME: 1 HOURS, 45 MINUTES\n"
              "MAXIMUM HANDLING TIME: 2 HOURS, 0 MINUTES\n"
              "MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S): 0002\n");
    // The JSON form gives the same figures in plain minutes and adds the number of timed messages,
    // 2, which the text does not show.
    TfclogRun json = RunTfclog({"summary", "--format", "json"}, st.dir, false);
    EXPECT_EQ(json.out,
              "{\"messages_handled\":7,\"timed_messages\":2,\"average_handling_minutes\":105,"
              "\"maximum_handling_minutes\":120,\"longest_serials\":[\"0002\"]}\n");
}

TEST(Tfclog, SummaryWithoutATimeSaysWhy) {
    LogRecord voided = TestRecord(3, "", "");
    voided.stationOfOrigin = "VOID";
    // An empty log and one with a voided record read the same. The other two cases separate
    // messages that were not sent from one that was sent but has no usable time; that one still
    // counts twice, for receipt and for sending.
    const struct {
        std::string log;
        const char* text;
    } cases[] = {
        {"", "MESSAGES HANDLED: 0\nNO MESSAGES IN THE LOG\n"},
        {LogRecordBytes(voided), "MESSAGES HANDLED: 0\nNO MESSAGES IN THE LOG\n"},
        {LogBytes({1, 2}), "MESSAGES HANDLED: 2\nALL RECEIVED MESSAGES STILL IN STATION\n"},
        {LogRecordBytes(Record("0001", "AAX2BB", "121545Z", "111745Z", "**:**", "W1")),
         "MESSAGES HANDLED: 2\nNO MESSAGE SENT HAS A HANDLING TIME\n"},
    };
    for (const auto& c : cases) {
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines());
        st.WriteFile("MSGLOG.DTA", c.log);
        EXPECT_EQ(RunTfclog({"summary"}, st.dir, false).out, c.text);
        TfclogRun json = RunTfclog({"summary", "--format", "json"}, st.dir, false);
        // Whatever the reason given in the text, the JSON has null for average and maximum, not 0,
        // which would read as a real time, and an empty list of serials.
        EXPECT_NE(json.out.find("\"timed_messages\":0,\"average_handling_minutes\":null,"
                                "\"maximum_handling_minutes\":null,\"longest_serials\":[]}"),
                  std::string::npos)
            << json.out;
    }
}

// A log of several pieces whose record 2000 is damaged: the log as data stops before it,
// unfinished, as a reader of its JSON will see; the figures and the report are not made
// of part of a log.
TEST(Tfclog, ADamagedRecordStopsTheOutputBeforeIt) {
    std::vector<int> serials;
    for (int i = 1; i <= 3000; ++i) serials.push_back(i % 8000);
    std::string log = LogBytes(serials);
    // Record 2000 begins after 1999 whole records. Letters over its four serial digits damage it
    // and leave the length of the log and the place of every other record unchanged.
    log.replace(1999 * LogRecordLength, 4, "ABCD");
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", log);
    const std::string err =
        "tfclog: MSGLOG.DTA is damaged: record 2000 does not begin with a serial number; "
        "nothing of it is written from there.\n";

    TfclogRun csv = RunTfclog({}, st.dir, false);
    EXPECT_EQ(csv.exitCode, 2);
    EXPECT_EQ(csv.err, err);
    // The expected output is made from the first 1999 records alone, so the run must have written
    // everything before the damage and nothing after it.
    EXPECT_EQ(csv.out, LogAsCsv(log.substr(0, 1999 * LogRecordLength), false));
    TfclogRun json = RunTfclog({"--format", "json"}, st.dir, false);
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_EQ(json.err, err);
    std::string whole = LogAsJson(log.substr(0, 1999 * LogRecordLength));
    // The complete text loses its last three characters, the closing bracket among them, so a JSON
    // parser rejects what is left instead of taking it for a shorter log.
    EXPECT_EQ(json.out, whole.substr(0, whole.size() - 3)) << "no closing bracket";
    TfclogRun summary = RunTfclog({"summary"}, st.dir, false);
    EXPECT_EQ(summary.exitCode, 2);
    EXPECT_EQ(summary.out, "");
    // The report must leave no file behind, because a PDF of half a month would look like a
    // finished one.
    TfclogRun report = RunTfclog({"report", "month.pdf"}, st.dir, false);
    EXPECT_EQ(report.exitCode, 2);
    EXPECT_FALSE(st.Exists("month.pdf"));
}

// A text file is refused at its first piece: the rest of it is never read.
TEST(Tfclog, AFileThatIsNoLogIsRefusedBeforeTheRestIsRead) {
    TestStation st;
    std::string text;
    while (text.size() < 4000000) text += "0001 A LINE OF A TEXT FILE\r\n";
    st.WriteFile("NOTES.TXT", text);
    // With 0 as its first argument the disk lets reads succeed and just counts them. It has to
    // live until the count is taken at the end of the test.
    FailingDisk counting(ReadsFailFrom(0));
    TfclogRun run = RunTfclog({"NOTES.TXT"}, st.dir, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tfclog: NOTES.TXT is not a message log: record 1 holds a line end.\n");
    EXPECT_EQ(run.out, "");
    // The limit is what proves the early stop: the status and the message would be the same if the
    // whole file had been read first.
    EXPECT_LE(FileOperationsCounted(), 4) << "60 pieces would be read for the whole file";
}

// A read that fails anywhere in the log ends the run with status 2 and says so: the
// output is never taken for the whole log.
TEST(Tfclog, AReadThatFailsIsNeverTheEndOfTheLog) {
    std::vector<int> serials(3000);
    for (int i = 0; i < 3000; ++i) serials[i] = i + 1;
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", LogBytes(serials));
    long long reads = 0;
    {
        // A first run without a failure finds how many reads there are. The failing runs below
        // pass the same second argument, so that n covers the same reads.
        FailingDisk counting(ReadsFailFrom(0, 50000));
        ASSERT_EQ(RunTfclog({}, st.dir, false).exitCode, 0);
        reads = FileOperationsCounted();
    }
    // Guards the loop below, which would prove little if the log were taken in by a handful of
    // reads.
    ASSERT_GT(reads, 6);
    for (long long n = 1; n <= reads; ++n)
        for (std::vector<std::string> args :
             {std::vector<std::string>{"--format", "json"}, {"summary"}, {"--format", "csv"}}) {
            FailingDisk disk(ReadsFailFrom(n, 50000));
            TfclogRun run = RunTfclog(args, st.dir, false);
            EXPECT_EQ(run.exitCode, 2) << n << " " << args[0];
            EXPECT_NE(run.err, "") << n;
            // A complete JSON output ends in a bracket and a line feed. The next check does the
            // same for CSV, where the last record's row begins with 3000 and a comma.
            EXPECT_FALSE(run.out.ends_with("]\n")) << n;
            EXPECT_EQ(run.out.find("3000,"), std::string::npos) << n;
            // The figures come after the whole log has been read, so a summary that fails has
            // nothing at all to show.
            if (args[0] == "summary") {
                EXPECT_EQ(run.out, "") << n;
            }
        }
    // Fails the last read but one, late enough that many records have been read, and pins the full
    // message with the number of the record before the failure.
    FailingDisk disk(ReadsFailFrom(reads - 1, 50000));
    EXPECT_EQ(RunTfclog({}, st.dir, false).err,
              "tfclog: MSGLOG.DTA cannot be read to its end: the read after record 2694 failed: "
              "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: READ MSGLOG.DTA)\n");
}

TEST(Tfclog, TheProgramWritesTheLogOnItsStandardOutput) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", FourRecords());
    int status = -1;
    // The shell takes the arguments after its script as $0 and $1, here the program and the
    // station, so neither path needs quoting inside the script. Because of exec the status is
    // tfclog's own.
    std::string out = RunProgram(
        {"sh", "-c", "cd \"$1\" && exec \"$0\" --format json", TFCLOG_PATH, st.dir}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, RunTfclog({"--format", "json"}, st.dir, false).out);
    // NOTES.TXT was not written here, so this is the missing file seen from outside, with status
    // 2.
    RunProgram({"sh", "-c", "cd \"$1\" && exec \"$0\" NOTES.TXT", TFCLOG_PATH, st.dir}, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

// The program as a shell runs it: what it writes on standard output and error, and the
// status it ends with, for a reader that goes away, a full disk and the usual options.
TEST(Tfclog, TheProgramEndsWithTheStatusItsPagePromises) {
    // The output must be larger than a pipe holds, or tfclog could finish before it noticed that
    // the reader had gone. A row has 12 commas, a serial of 4 digits and CR LF, so 6000 rows are
    // at least 108000 bytes, against the 65536 of a usual Linux pipe.
    std::vector<int> serials(6000);
    for (int i = 0; i < 6000; ++i) serials[i] = i + 1;
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("MSGLOG.DTA", LogBytes(serials));
    const struct {
        // The order of redirections matters in the line for the full disk: standard error is first
        // joined to the captured output, and then standard output alone goes to /dev/full. The
        // other way round the message would be lost there too.
        const char* line;  // run by bash in the station, tfclog as $0
        // With pipefail the pipeline ends with tfclog's status, since head itself ends with 0.
        // This option is why bash is used here and not sh.
        int status;
        std::string shown;  // standard output and error together; * ends a beginning
    } cases[] = {
        // A closed pipe ends tfclog quietly with status 1, never by the signal (141).
        {"set -o pipefail; \"$0\" 2>&1 | head -c 6", 1, "serial"},
        {"set -o pipefail; \"$0\" --format json 2>&1 | head -c 1", 1, "["},
        {"\"$0\" 2>&1 >/dev/full", 1,
         "tfclog: the output could not be written: No space left on device\n"},
        {"\"$0\" --version 2>&1", 0, "tfclog (tfcdesk) 7*"},
        {"\"$0\" summary --help 2>&1", 0, "usage: tfclog*"},
        {"\"$0\" --frmat json 2>&1", 2, "tfclog: there is no option --frmat.\nusage: tfclog*"},
    };
    for (const auto& c : cases) {
        int status = -1;
        std::string shown = RunProgram(
            {"bash", "-c", std::string("cd \"$1\" && ") + c.line, TFCLOG_PATH, st.dir}, &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.line << status;
        // A star at the end compares the beginning alone, so the rest of the version line or of
        // the usage can change without touching this table.
        if (c.shown.ends_with('*'))
            EXPECT_TRUE(shown.starts_with(c.shown.substr(0, c.shown.size() - 1))) << shown;
        else
            EXPECT_EQ(shown, c.shown) << c.line;
    }
}

}  // namespace
