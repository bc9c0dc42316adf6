// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffic/refile.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "checks/traffic_on_hand.h"
#include "console/kit.h"
#include "formats/log_record.h"
#include "station/journal_file.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// Twelve words, to agree with the GR 12 line that Message writes; a change to one needs the same
// change to the other.
const std::vector<std::string> TwelveGroups = {
    "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE"};

// A well-formed message as the operator edits it.
std::vector<std::string> Message(const std::string& destination, const std::string& number,
                                 const std::string& precedence = "R",
                                 const std::vector<std::string>& beforePrecedence = {}) {
    // The destination goes into the flag line alone, and the TO line is the same for each message,
    // so the tests show that routing follows the flag line.
    std::vector<std::string> lines = {"*** " + destination, "DE AAX9ZZ NR " + number};
    lines.insert(lines.end(), beforePrecedence.begin(), beforePrecedence.end());
    // With nothing put before the precedence, that line has index 2 and the opening BT line index
    // 6. Tests that alter a message by index rely on these places.
    lines.insert(lines.end(),
                 {precedence + " 211530Z JUL 91", "FM AAZ0ZZ", "TO AAX9YY", "GR 12", "BT"});
    lines.insert(lines.end(), TwelveGroups.begin(), TwelveGroups.end());
    lines.insert(lines.end(), {"BT", "", "NNNN"});
    return lines;
}

// The parts keep their order, and the refile gives its serials in that order. A part may also be
// loose lines that form no whole message.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A log of records with the serial numbers 1 to count.
void WriteLog(TestStation& st, int count) {
    // A count of 0 still writes the file. A test that compares the station's files before and
    // after then doesn't depend on whether opening the log creates it.
    std::vector<int> serials;
    for (int i = 1; i <= count; ++i) serials.push_back(i);
    st.WriteFile("MSGLOG.DTA", LogBytes(serials));
}

std::vector<std::string> LogRecords(const TestStation& st) {
    std::string bytes = st.ReadFile("MSGLOG.DTA");
    std::vector<std::string> records;
    // The loop stops before an incomplete last record, and the check below reports the leftover
    // bytes. The records found are still returned, so a caller must check the count before it
    // indexes a record that may be missing.
    for (size_t i = 0; i + LogRecordLength <= bytes.size(); i += LogRecordLength)
        records.push_back(bytes.substr(i, LogRecordLength));
    EXPECT_EQ(bytes.size() % LogRecordLength, 0u);
    return records;
}

// Root reads a file whatever its permissions say; while this lasts, the thread's file
// access is checked as the user nobody, for whom a file without read permission is
// unreadable.
class UnprivilegedFileAccess {
  public:
    UnprivilegedFileAccess() {
        // On Linux setfsuid changes the identity used for file access in the calling thread alone,
        // and leaving user 0 also drops root's right to pass over file permissions. The effective
        // user stays root, so the destructor can change back.
        if (root_) ::setfsuid(65534);
    }
    ~UnprivilegedFileAccess() {
        if (root_) ::setfsuid(0);
    }

  private:
    // This initialiser runs before the constructor's body, which therefore already knows whether
    // it is root. For another user neither call is made, since the permissions apply to that user
    // anyway.
    bool root_ = ::geteuid() == 0;
};

// True needs both a ProgramEnd and exit code 1. A refile that returns normally and one that ends
// with another code both give false, and other exceptions pass through to the test.
bool Ended(TestStation& st) {
    try {
        RefileFile(st.ctx);
    } catch (const ProgramEnd& end) {
        // A refile stops the program only on a fault, which is never a success.
        return end.exitCode == 1;
    }
    return false;
}

// The file a report of a read that failed names, or nothing for another screen.
std::string ReadReport(const Screen& screen) {
    // Two kinds of report are recognised. One names the file in its first words and is returned as
    // it stands; the other has a heading and, on a later row, a FILE: line, which are joined to
    // give for example REFILE STOPPED: FILE: TRAFFIC\MSGS.
    bool stopped = false;
    for (int row = 1; row <= ScreenRows; ++row) {
        std::string text = screen.RowText(row);
        if (text.starts_with("ERROR READING FILE ")) return text;
        stopped = stopped || text == "REFILE STOPPED: FILE COULD NOT BE READ";
        // A FILE: row counts only below the heading for a failed read. The report of a failed
        // write has such a row too, and must give the empty string, by which the loops below see
        // that the reads are behind them.
        if (stopped && text.starts_with("FILE: ")) return "REFILE STOPPED: " + text;
    }
    return "";
}

std::string ScreenText(const TestStation& st) {
    return st.ctx.screen.Text();
}

class Refile : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture for each test, so no files, keys or settings pass from one to
    // the next. A test that goes through several cases on separate stations must set the
    // destinations again for each.
    void SetUp() override { st.UseDestinations({"AAX9YY", "DALLAS", "DENVER"}); }
    TestStation st;
};

TEST_F(Refile, ExampleMessageRefiledAsSerial45GivesTheDestinationAndKeepLines) {
    // With 44 records in the log the first serial given is 45, both in the number line sent and in
    // the record added.
    WriteLog(st, 44);
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    st.keys.Type("MSGS\r211600\r");
    RefileFile(st.ctx);

    // The flag line is dropped and the number line is replaced by the station's own. Each line
    // gets a space at its end, so the empty line before NNNN becomes a single space.
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"),
              CrLf({"DE AAX1AA NR 0045 ", "R 211530Z JUL 91 ", "FM AAZ0ZZ ", "TO AAX9YY ", "GR 12 ",
                    "BT ", TwelveGroups[0] + " ", "BT ", " ", "NNNN "}));
    // The keep file holds the message under its old number, and its flag line gains the number it
    // was sent under, which ties the two copies together.
    EXPECT_EQ(st.ReadFile("#KEEPTFC.001"),
              CrLf({"*** DALLAS     (TRANSMITTED AS: AAX1AA NR 0045)", "DE AAX9ZZ NR 0123  ",
                    "R 211530Z JUL 91 ", "FM AAZ0ZZ ", "TO AAX9YY ", "GR 12 ", "BT ",
                    TwelveGroups[0] + " ", "BT ", " ", "NNNN "}));
    std::vector<std::string> records = LogRecords(st);
    ASSERT_EQ(records.size(), 45u);
    // Index 44 is the forty-fifth record. Its station comes from the FM line and its initials from
    // the station's settings, as none were asked for.
    EXPECT_EQ(records[44],
              "0045 AAZ0ZZ  211530Z JUL 91  R  12  211600Z ABC                          ");
    EXPECT_FALSE(st.Exists("TRAFFIC/MSGS"));
    // The log has grown, so an index read from it earlier must not count as loaded.
    EXPECT_FALSE(st.ctx.logIndex.indexLoaded);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST_F(Refile, DestinationFileNamedInAnotherCaseIsTheOneAppendedTo) {
    // The file is empty, so it holds no waiting traffic and the refile asks no question about it.
    // On a file system that tells case apart, opening &DALLAS would make a second file.
    st.WriteFile("TRAFFIC/&dallas", "");
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    st.keys.Type("MSGS\r211600\r");
    RefileFile(st.ctx);
    EXPECT_EQ(st.ReadFile("TRAFFIC/&dallas").substr(0, 20), "DE AAX1AA NR 0001 \r\n");
    // The edited file is gone and no second file for DALLAS was made.
    auto entries = std::filesystem::directory_iterator(st.Path("TRAFFIC"));
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST_F(Refile, ScreenLineOfAFlashMessageWithTransmissionInstructions) {
    // The new serial is 46, one above the last of the 45 records.
    WriteLog(st, 45);
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123", "Z", {"T AAX2BB"}));
    // One key ends the alarm, one leaves the notes.
    st.keys.Type("MSGS\r211600\r").Type("\r").Type(" ");
    RefileFile(st.ctx);
    // The line stays in the scroll window behind the instruction screen: look at the
    // screen shown when the alarm's key was taken.
    const Screen& shown = st.keys.ShownAtPrompt("<===FLASH");
    EXPECT_EQ(shown.RowText(1),
              "AAX9ZZ NR 0123  ===> T  AAX1AA NR 0046  ROUTED TO DALLAS <===FLASH     MSG");
    // Column 22 is the T after the arrow: the old number fills columns 1 to 14 and the arrow 17 to
    // 20. The note on row 22 explains this mark to the operator.
    EXPECT_EQ(Colours(shown, 1, 22, 1), "E1*x1");
    EXPECT_NE(shown.RowText(22).find("FLASHING 'T' = TRANSMISSION INSTRUCTIONS"),
              std::string::npos);
    // The 49 characters are 20 for the number line, 11 for the instruction line with its line end,
    // and 18 for the precedence line. A typed Z is sent as ZZ, and the instruction stays between
    // the other two.
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS").substr(0, 49),
              "DE AAX1AA NR 0046 \r\nT AAX2BB \r\nZZ 211530Z JUL 91 ");
}

TEST_F(Refile, EndLineRepeatingTheDateTimeGroupStaysTheEndLine) {
    std::vector<std::string> lines = Message("DALLAS", "0123");
    // The end line now carries a date-time group like the precedence line's. Recognised by that
    // text alone, it could be taken for a second precedence line.
    lines.back() = "NNNN 211530Z JUL 91";
    st.WriteLines("TRAFFIC/MSGS", lines);
    st.keys.Type("MSGS\r211600\r");
    RefileFile(st.ctx);
    const std::string tail = "BT \r\n \r\nNNNN 211530Z JUL 91 \r\n";
    EXPECT_TRUE(st.ReadFile("TRAFFIC/&DALLAS").ends_with(tail));
    EXPECT_TRUE(st.ReadFile("#KEEPTFC.001").ends_with(tail));

    // The traffic-on-hand scan reads the file to its end: T lists it, and the next
    // refile's scan finds it waiting instead of stopping the program.
    st.keys.Type("s").Type("x");
    TrafficOnHandCommand(st.ctx);
    EXPECT_EQ(st.Row(3), "           DALLAS  :   1 R");
    // The first refile removed the edited file, so it is written again for the second.
    st.WriteLines("TRAFFIC/MSGS", lines);
    // The N comes first this time, because &DALLAS now holds the message of the first refile and
    // the warning about waiting traffic is shown before the file name is asked.
    st.keys.Type("N").Type("MSGS\r211600\r");
    RefileFile(st.ctx);
    EXPECT_EQ(LogRecords(st).size(), 2u);
    st.keys.Type("s").Type("x");
    TrafficOnHandCommand(st.ctx);
    EXPECT_EQ(st.Row(3), "           DALLAS  :   2 R");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST_F(Refile, DateTimeGroupOfTheYear00CarriesNoHandlingMark) {
    std::vector<std::string> lines = Message("DALLAS", "0123");
    // Index 2 is the precedence line. A year of 00 must be read as part of the group; taken for
    // text after it, it would give the message a handling mark.
    lines[2] = "R 211530Z JUL 00";
    st.WriteLines("TRAFFIC/MSGS", lines);
    st.keys.Type("MSGS\r211600\r");
    RefileFile(st.ctx);  // no instruction screen, so no key is asked for it
    EXPECT_TRUE(st.keys.ScriptDone());
    // The column after the arrow that would hold a mark is blank.
    EXPECT_EQ(st.Row(1), "AAX9ZZ NR 0123  ===>    AAX1AA NR 0001  ROUTED TO DALLAS");
    for (const auto& shown : st.keys.ShownScreens())
        EXPECT_EQ(shown.screen.Text().find("C A U T I O N"), std::string::npos);
    EXPECT_EQ(LogRecords(st)[0].substr(13, 14), "211530Z JUL 00");
}

TEST_F(Refile, FilesWithoutTheirLastLineEndGetOneBeforeTheNextMessage) {
    // Edited by hand: the last end line has no CR LF, or a CR only.
    for (const std::string& end : {std::string("NNNN"), std::string("NNNN\r")}) {
        // The trace shows 4 for the end line without a line end and 5 for the one with a bare CR.
        SCOPED_TRACE(end.size());
        TestStation station;
        station.UseDestinations({"DALLAS"});
        // The held message already has NR 0001, and the refiled one gets 0001 as well: serials
        // come from the log, which this station doesn't have yet, and not from the destination
        // file.
        std::string held = CrLf({"DE AAX1AA NR 0001 ", "R 211530Z JUL 91 ", "BT ", "BT "}) + end;
        station.WriteFile("TRAFFIC/&DALLAS", held);
        station.WriteFile("#KEEPTFC.001", held);
        station.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
        station.keys.Type("N").Type("MSGS\r211600\r");  // N: the traffic in &DALLAS is not sent
        RefileFile(station.ctx);
        // Whatever ended the file is replaced by one full CR LF. A bare CR is completed, not
        // followed by a second one, so NNNN CR becomes NNNN CR LF.
        std::string ended = held.substr(0, held.size() - end.size()) + "NNNN\r\n";
        EXPECT_TRUE(
            station.ReadFile("TRAFFIC/&DALLAS").starts_with(ended + "DE AAX1AA NR 0001 \r\n"));
        EXPECT_TRUE(station.ReadFile("#KEEPTFC.001").starts_with(ended + "*** DALLAS "));
        EXPECT_TRUE(station.keys.ScriptDone());
    }
}

TEST_F(Refile, InitialsAskedOnceEndEveryNumberLineAndRecord) {
    st.ctx.config.operatorInitials = "---";
    st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), Message("DENVER", "0124")}));
    // The initials are asked before the file name and once for the whole file, though two messages
    // are refiled. Manual logging asks for them with each message.
    st.keys.Type("xyz\rMSGS\r211600\r");
    RefileFile(st.ctx);
    // The 23 characters are the 18 of the number line up to its space, the three initials and CR
    // LF.
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS").substr(0, 23), "DE AAX1AA NR 0001 XYZ\r\n");
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DENVER").substr(0, 23), "DE AAX1AA NR 0002 XYZ\r\n");
    std::vector<std::string> records = LogRecords(st);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].substr(0, 5), "0001 ");
    EXPECT_EQ(records[1].substr(0, 5), "0002 ");
    EXPECT_EQ(records[0].substr(44, 4), "XYZ ");
    EXPECT_EQ(records[1].substr(44, 4), "XYZ ");
}

TEST_F(Refile, PriorityMessageIsAnnouncedAlarmedAndLoggedAsPP) {
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123", "P"));
    // No key is scripted for the alarm: unlike the flash alarm, the one for priority ends by
    // itself.
    st.keys.Type("MSGS\r211600\r");
    RefileFile(st.ctx);
    std::vector<Tone> priority;
    // The expected sequence is one group of three tones played three times, nine entries in all.
    for (int i = 0; i < 3; ++i) priority.insert(priority.end(), {{500, 1}, {900, 3}, {0, 2}});
    bool sounded = false;
    for (const auto& seq : st.speaker.sequences) {
        // Other sounds of the refile are recorded too. Passing over those of another length also
        // keeps the index within both sequences in the comparison below.
        if (seq.size() != priority.size()) continue;
        bool same = true;
        for (size_t i = 0; i < seq.size(); ++i)
            same = same && seq[i].frequency == priority[i].frequency &&
                   seq[i].ticks == priority[i].ticks;
        sounded = sounded || same;
    }
    EXPECT_TRUE(sounded);
    bool announcedWhileSounding = false;
    // No key is taken at this alarm, so the announcement is looked for among the screens shown and
    // not at a key.
    for (const auto& shown : st.keys.ShownScreens())
        announcedWhileSounding =
            announcedWhileSounding || shown.screen.Text().find("<===PRIORITY") != std::string::npos;
    EXPECT_TRUE(announcedWhileSounding);
    // Offset 20 is the start of the second line, after the 18 characters of the number line and
    // its CR LF. The typed P is stored doubled, here and in the log.
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS").substr(20, 18), "PP 211530Z JUL 91 ");
    EXPECT_EQ(LogRecords(st)[0].substr(29, 3), "PP ");
}

TEST_F(Refile, FlashAlarmSweepsUntilAKeyAndConsumesIt) {
    // The idle step before the X gives the alarm a turn to sound before the key ends it.
    st.keys.Idle(1).Type("X");
    PrecedenceAlarm(st.ctx, "ZZ");
    EXPECT_TRUE(st.keys.ScriptDone());
    // Stops the test here if nothing sounded, since taking the first element of an empty list is
    // undefined.
    ASSERT_FALSE(st.speaker.sequences.empty());
    EXPECT_EQ(st.speaker.sequences[0].front().frequency, 400);
    EXPECT_EQ(st.speaker.sequences[0].back().frequency, 1000);
}

TEST_F(Refile, ImmediateAlarmStopsByItselfAfterTwoSeconds) {
    st.clock.SetTime(100.5);
    PrecedenceAlarm(st.ctx, "OO");
    // From 100.5 the alarm must end more than 2.5 and less than 4.5 seconds later. No key is
    // scripted, so it has to stop on the clock.
    EXPECT_GT(st.clock.SecondsSinceMidnight(), 103);
    EXPECT_LT(st.clock.SecondsSinceMidnight(), 105);
    EXPECT_EQ(st.speaker.sequences[0].size(), 2u);
}

TEST_F(Refile, InstructionScreenListsSortedTransmissionRowsOnceThenHandlingRows) {
    auto handling = Message("DENVER", "0300", "R");
    handling[2] = "R 211530Z JUL 91 ZNR OPS";  // text after the date-time group: mark H
    // Serials follow the file order: 0100 gets 1, 0250 gets 2, the two messages numbered 0200 get
    // 3 and 4, and 0300 gets 5. The first has no instruction and so no row on the screen.
    st.WriteLines("TRAFFIC/MSGS",
                  Concat({Message("DALLAS", "0100"), Message("DALLAS", "0250", "R", {"T AAX2BB"}),
                          Message("DALLAS", "0200", "R", {"T AAX2BB"}),
                          Message("DALLAS", "0200", "R", {"T AAX3CC"}), [&] {
                              auto both = handling;
                              // Position 2 is just before the precedence line, where an
                              // instruction line belongs. This message then has both an
                              // instruction and text after its date-time group, and appears once
                              // in each part of the list.
                              both.insert(both.begin() + 2, "T AAX2BB");
                              return both;
                          }()}));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    RefileFile(st.ctx);
    const Screen& notes = st.keys.ShownAtPrompt("MAKE A NOTE OF THESE NUMBERS");
    EXPECT_EQ(notes.RowText(1), "                          C A U T I O N");
    // The rows are sorted by the old number, so serial 3 stands above serial 2. Of the two
    // messages numbered 0200 the first alone has a row.
    EXPECT_EQ(notes.RowText(11), "      0200       0003   211530Z     AAZ0ZZ         TI");
    EXPECT_EQ(notes.RowText(12), "      0250       0002   211530Z     AAZ0ZZ         TI");
    EXPECT_EQ(notes.RowText(13), "      0300       0005   211530Z     AAZ0ZZ         TI");
    EXPECT_EQ(notes.RowText(14), "      0300       0005   211530Z     AAZ0ZZ         MI");
    // The empty row shows that the list ends after four entries and that serial 4 was not added
    // below the others.
    EXPECT_EQ(notes.RowText(15), "");
    EXPECT_EQ(notes.RowText(16), "MAKE A NOTE OF THESE NUMBERS AND EDIT THE TRAFFIC ACCORDINGLY.");
}

TEST_F(Refile, KeepFileAdvancesOnlyWhenSizePlus2000ExceedsTheMaximum) {
    struct Case {
        std::string extension;
        long long size;
        std::string expected;
    } cases[] = {
        {"001", 98000, "001"}, {"001", 98001, "002"}, {"009", 99000, "010"}, {"099", 99000, "100"}};
    for (const Case& c : cases) {
        // Each case needs its own station, because KeepFilePath stores the new extension in the
        // settings.
        TestStation s;
        s.ctx.config.keepFileExtension = c.extension;
        s.WriteFile("#KEEPTFC." + c.extension, std::string(c.size, 'x'));
        std::string path;
        EXPECT_EQ(KeepFilePath(s.ctx, path), DosError::None);
        EXPECT_EQ(s.ctx.config.keepFileExtension, c.expected) << c.extension << " " << c.size;
        EXPECT_EQ(path, ".\\#KEEPTFC." + c.expected);
    }
}

TEST_F(Refile, AWriteFailingPartWayLosesNothingAndNamesTheLastSerial) {
    st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), Message("DENVER", "0124"),
                                          Message("DALLAS", "0125")}));
    std::string edited = st.ReadFile("TRAFFIC/MSGS");
    // The second message's destination file cannot be written.
    std::filesystem::create_directory(st.Path("TRAFFIC/&DENVER"));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    RefileFile(st.ctx);

    std::string text = st.keys.ShownAtPrompt("REFILE STOPPED").Text();
    EXPECT_NE(text.find("LAST MESSAGE REFILED AND LOGGED: NR 0001"), std::string::npos) << text;
    // The edited file stays whole, with the first message still in it although that one is already
    // refiled. The report names the last serial so that the operator can tell which part is done.
    EXPECT_EQ(st.ReadFile("TRAFFIC/MSGS"), edited);
    std::vector<std::string> records = LogRecords(st);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].substr(0, 5), "0001 ");
    std::string keep = st.ReadFile("#KEEPTFC.001");
    EXPECT_NE(keep.find("NR 0123"), std::string::npos);
    // The second message must have left no part in the keep file, under its old number or its new
    // one. The third was not begun, so its serial isn't in &DALLAS either.
    EXPECT_EQ(keep.find("NR 0124"), std::string::npos);
    EXPECT_EQ(keep.find("NR 0002"), std::string::npos);
    std::string dallas = st.ReadFile("TRAFFIC/&DALLAS");
    EXPECT_EQ(dallas.find("NR 0003"), std::string::npos);
    EXPECT_NE(dallas.find("NR 0001"), std::string::npos);
}

// The reads fail from the n-th on, for every n up to the writing: the pending-traffic
// scan's destination file, the edited file (read by the group count and again by the
// checking pass, each in several pieces) and the log (opened, then read). Each stops
// the refile with its report and every file as it was; no serial number is given from
// a log not read.
TEST(RefileReads, AReadFailingAnywhereBeforeTheWritingStopsWithEveryFileAsItWas) {
    std::set<std::string> stops;
    for (long long n = 1;; ++n) {
        // Bounds the search: without it the loop would run on for ever if no n let the refile
        // reach its writing.
        ASSERT_LT(n, 200);
        TestStation st;
        st.UseDestinations({"DALLAS", "DENVER"});
        WriteLog(st, 44);
        st.WriteLines("TRAFFIC/&DENVER", Message("DENVER", "0099"));
        st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), Message("DENVER", "0124"),
                                              Message("DALLAS", "0125")}));
        // The snapshot is taken after the station is set up, so a difference later can come only
        // from the refile.
        std::map<std::string, std::string> before = st.AllFiles();
        // N: the traffic waiting in &DENVER has not been sent. The space ends a report.
        st.keys.Type("N").Type("MSGS\r211600\r").Type(" ");
        std::string report;
        try {
            // The fault lives inside the try block. It is gone again both on a normal end and when
            // ProgramEnd leaves the block, so the files are compared with a working disk.
            FailingDisk disk(ReadsFailFrom(n, 64));
            RefileFile(st.ctx);
            const Screen& last = st.keys.AskedScreens().back().screen;
            report = ReadReport(last);
            // Past the reads the writing pass asks the disk for sizes, and stops there.
            if (report.empty()) {
                EXPECT_EQ(last.RowText(1), "REFILE STOPPED: FILE COULD NOT BE WRITTEN") << n;
                // Leaves the loop before the comparison of files, which applies to stops made
                // before the writing.
                break;
            }
        } catch (const ProgramEnd&) {
            // The log did not open: its own report, which ends the program.
            report = st.Row(1);
        }
        EXPECT_EQ(st.AllFiles(), before) << n << " " << report;
        stops.insert(report);
    }
    // Comparing whole sets works both ways: each of these stops must have come up for some n, and
    // no other report may have. The edited file is there twice because the scan that counts groups
    // and the checking pass report a failure differently.
    EXPECT_EQ(stops, (std::set<std::string>{
                         "ERROR READING FILE TRAFFIC\\&DENVER", "ERROR READING FILE TRAFFIC\\MSGS",
                         "REFILE STOPPED: FILE: TRAFFIC\\MSGS", "MSGLOG.DTA NOT FOUND",
                         "REFILE STOPPED: FILE: .\\MSGLOG.DTA"}));
}

// The directory reads fail from each one on in turn. A listing of the traffic directory
// that fails stops the refile in the traffic-on-hand scan or before the refiling pass
// writes: &dallas, found only by a listing, would get a second file, &DALLAS. Past the
// listings the refile is done as ever.
TEST(RefileListings, AListingThatFailsStopsTheRefileBeforeAnythingIsWritten) {
    // Gathers the different reports, so that the end of the test can show that both places where a
    // listing is read were made to fail.
    std::set<std::string> stops;
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 200);
        TestStation st;
        st.UseDestinations({"DALLAS", "DENVER"});
        WriteLog(st, 0);
        st.WriteFile("TRAFFIC/&dallas", "");
        st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
        std::map<std::string, std::string> before = st.AllFiles();
        st.keys.Type("MSGS\r211600\r").Type(" ");
        {
            FailingDisk disk(ListingsFailFrom(n));
            RefileFile(st.ctx);
        }
        std::string report = ReadReport(st.keys.AskedScreens().back().screen);
        // No report means that the listings needed all succeeded. The refile then ran to its end,
        // and the space meant for a report was not needed.
        if (report.empty()) {
            EXPECT_EQ(st.ReadFile("TRAFFIC/&dallas").substr(0, 20), "DE AAX1AA NR 0001 \r\n");
            EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
            EXPECT_FALSE(st.Exists("TRAFFIC/MSGS"));
            break;
        }
        EXPECT_EQ(st.AllFiles(), before) << n << " " << report;
        stops.insert(report);
    }
    EXPECT_EQ(stops, (std::set<std::string>{"ERROR READING FILE TRAFFIC",
                                            "REFILE STOPPED: FILE: TRAFFIC"}));
}

// A keep file whose size cannot be read (a link to itself) is no empty keep file: taken
// for one, a full keep file would never be left. The refile stops before it writes.
TEST_F(Refile, KeepFileWhoseSizeCannotBeReadStopsBeforeAnythingIsWritten) {
    // Following a link to itself fails with an error other than file not found, so the size is
    // unknown and not zero.
    ASSERT_EQ(::symlink("#KEEPTFC.001", st.Path("#KEEPTFC.001").c_str()), 0);
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    RefileFile(st.ctx);
    EXPECT_EQ(ReadReport(st.keys.AskedScreens().back().screen),
              "REFILE STOPPED: FILE: .\\#KEEPTFC.001");
    // The extension must stay as it was too: an unknown size is no reason to go on to the next
    // keep file.
    EXPECT_EQ(st.ctx.config.keepFileExtension, "001");
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_FALSE(st.Exists(JournalName));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
    EXPECT_TRUE(st.keys.ScriptDone());
}

// The second message's destination file cannot be opened, and no file can be cut: its
// part stays in the keep file, and the report says so and where. The journal stays and
// the program ends; the next start takes the whole refile back.
TEST_F(Refile, ATakeBackThatFailsIsReportedAndLeftToTheNextStart) {
    st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), Message("DENVER", "0124")}));
    std::filesystem::create_directory(st.Path("TRAFFIC/&DENVER"));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    FileFault fault;
    // The fault covers the cutting of files alone, from the first cut on. Writing still works, so
    // the first message is refiled and the second gets as far as the keep file.
    fault.kinds = FileCuts;
    fault.failFrom = 1;
    {
        FailingDisk disk(fault);
        EXPECT_TRUE(Ended(st));
    }
    // Keys count from 0. MSGS with Enter takes 0 to 4 and the time with Enter 5 to 11, so key 12
    // is the space that answers the report.
    std::string text = st.keys.ShownAtKey(12).Text();
    EXPECT_NE(text.find("FILE: TRAFFIC\\&DENVER\nACCESS DENIED\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LAST MESSAGE REFILED AND LOGGED: NR 0001\n"
                        "THE EDITED TRAFFIC FILE TRAFFIC\\MSGS HAS NOT BEEN REMOVED.\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("MESSAGE NR 0002 COULD NOT BE TAKEN BACK OUT OF:\n  .\\#KEEPTFC.001\n\n"
                        "DO NOT CHANGE TRAFFIC\\MSGS: THE NEXT START OF TFCDESK TAKES THIS\n"
                        "WHOLE REFILE BACK, AND THE FILE IS THEN TO BE REFILED AGAIN.\n"
                        "TFCDESK ENDS NOW.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(st.ReadFile("#KEEPTFC.001").find("(TRANSMITTED AS: AAX1AA NR 0002)"),
              std::string::npos);
    // The first message keeps its record for now. It is undone together with the rest at the next
    // start.
    EXPECT_EQ(LogRecords(st).size(), 1u);
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
    ASSERT_TRUE(st.Exists(JournalName));

    std::filesystem::remove(st.Path("TRAFFIC/&DENVER"));
    st.keys.Type(" ");
    // The fault ended with its block, so files can be cut again. The journal left behind is what
    // tells this call how far to go back.
    FinishInterruptedJob(st.ctx);
    // The refile made the keep file and &DALLAS, and found the log empty.
    EXPECT_FALSE(st.Exists("#KEEPTFC.001"));
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    EXPECT_FALSE(st.Exists(JournalName));
    EXPECT_EQ(st.Row(1), "AN INTERRUPTED REFILE HAS BEEN TAKEN BACK");
}

TEST_F(Refile, ALogThatCannotTakeARecordTakesTheMessageBackOutOfBothFiles) {
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    {
        // Only the log refuses the write. The message is already in the destination and keep files
        // by then, so both have to be cut back to their earlier length, here zero.
        FullFileDisk disk("MSGLOG.DTA");
        RefileFile(st.ctx);
    }
    EXPECT_NE(st.keys.ShownAtPrompt("REFILE STOPPED")
                  .Text()
                  .find("NO MESSAGE OF THIS FILE WAS REFILED OR LOGGED."),
              std::string::npos);
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"), "");
    EXPECT_EQ(st.ReadFile("#KEEPTFC.001"), "");
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
}

TEST_F(Refile, DestinationThatOnlyMatchesInUpperCaseStopsBeforeAnythingIsWritten) {
    // The second flag line differs from DENVER in case alone. Destinations are compared exactly,
    // although a destination file is found whatever its case, and the good first message must not
    // be written ahead of the bad one.
    st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), Message("denver", "0124")}));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    RefileFile(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt("RE-CHECK EDITING OF FLAG LINES").RowText(1),
              "denver  NOT FOUND");
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_FALSE(st.Exists("#KEEPTFC.001"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
}

TEST_F(Refile, TextAfterTheLastEndLineIsKeptAndTheOperatorDecides) {
    auto lines = Concat({Message("DALLAS", "0123"), {"*** DENVER", "DE AAX9ZZ NR 0124"}});
    st.WriteLines("TRAFFIC/MSGS", lines);
    // One key for the warning that routing lines and end lines differ in number.
    st.keys.Type("MSGS\r211600\r").Type(" N");
    RefileFile(st.ctx);
    EXPECT_NE(st.keys.ShownAtPrompt("(Y/N)").Text().find("LINES THAT BELONG TO NO MESSAGE:  2"),
              std::string::npos);
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));

    // The N left the file untouched, so the same file serves again for the answer Y.
    st.keys.Type("MSGS\r211600\r").Type(" Y");
    RefileFile(st.ctx);
    EXPECT_NE(st.ReadFile("TRAFFIC/&DALLAS").find("NR 0001"), std::string::npos);
    // After a refile with lines left over the edited file is not removed: it is replaced by those
    // lines, which the operator can still complete.
    EXPECT_EQ(st.ReadFile("TRAFFIC/MSGS"), CrLf({"*** DENVER", "DE AAX9ZZ NR 0124"}));
}

TEST_F(Refile, TextKeptAfterTheLastEndLineKeepsItsBytes) {
    const std::string notes = "NOTES\nSEEN BY JQD\n\tLAST LINE";  // LF ends, none after the last
    st.WriteFile("TRAFFIC/MSGS", CrLf(Message("DALLAS", "0123")) + notes);
    // One routing line and one end line agree in number, so no warning comes and the Y goes
    // straight to the question about the leftover text.
    st.keys.Type("MSGS\r211600\r").Type("Y");
    RefileFile(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    // The text is copied byte for byte. Passed through the line handling used for messages, the LF
    // ends would become CR LF and the last line would gain an end.
    EXPECT_EQ(st.ReadFile("TRAFFIC/MSGS"), notes);
    EXPECT_EQ(LogRecords(st).size(), 1u);
}

// A read-only edited file could not be replaced by its notes at the end, and the refile
// would stay undone: it stops before anything is written.
TEST_F(Refile, ReadOnlyEditedFileWithNotesStopsBeforeAnythingIsWritten) {
    st.WriteFile("TRAFFIC/MSGS", CrLf(Message("DALLAS", "0123")) + "NOTES\r\n");
    ::chmod(st.Path("TRAFFIC/MSGS").c_str(), 0444);
    WriteLog(st, 0);
    auto before = st.AllFiles();
    // The Y accepts the leftover notes, which is what makes replacing the file necessary. The
    // space answers the report.
    st.keys.Type("MSGS\r211600\r").Type("Y").Type(" ");
    RefileFile(st.ctx);
    std::string text = st.keys.ShownAtPrompt("REFILE STOPPED").Text();
    EXPECT_NE(
        text.find("FILE: TRAFFIC\\MSGS\nACCESS DENIED\n\nNO MESSAGE OF THIS FILE WAS REFILED"),
        std::string::npos)
        << text;
    EXPECT_EQ(st.AllFiles(), before);
}

TEST_F(Refile, FileWithoutAnyMessageIsSaidSoAndLeftAsItIs) {
    std::string bytes;
    // As 7 and 256 have no common factor, the 256 steps give each byte value once, in mixed order;
    // i = 75, for example, gives 525 - 512 = 13, a CR. Control characters and a zero byte are thus
    // among the contents.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>((i * 7) % 256));
    const std::vector<std::string> files = {bytes, CrLf({"NOTES FOR THE NEXT SHIFT", "", "JQD"}),
                                            ""};
    for (const std::string& contents : files) {
        // The size tells the cases apart in a failure message, where the bytes themselves would be
        // unreadable.
        SCOPED_TRACE(contents.size());
        TestStation station;
        station.UseDestinations({"DALLAS"});
        station.WriteFile("TRAFFIC/MSGS", contents);
        station.keys.Type("MSGS\r211600\r").Type(" ");
        RefileFile(station.ctx);
        EXPECT_TRUE(station.keys.ScriptDone());
        const Screen& said = station.keys.ShownAtPrompt("Press any key...");
        EXPECT_EQ(said.RowText(1), "NO MESSAGE TO REFILE");
        EXPECT_EQ(said.RowText(3),
                  "THE TRAFFIC FILE TRAFFIC\\MSGS HOLDS NO MESSAGE ENDED BY AN 'NNNN' LINE.");
        EXPECT_EQ(said.RowText(4),
                  "NOTHING HAS BEEN REFILED OR LOGGED, AND THE FILE STAYS AS IT IS.");
        // The question about lines that belong to no message must not come up, though the file of
        // notes has such lines: with no message there is nothing to decide.
        for (const auto& shown : station.keys.ShownScreens())
            EXPECT_EQ(shown.screen.Text().find("(Y/N)"), std::string::npos);
        EXPECT_EQ(station.ReadFile("TRAFFIC/MSGS"), contents);
        EXPECT_FALSE(station.Exists("#KEEPTFC.001"));
        EXPECT_FALSE(station.Exists("TRAFFIC/&DALLAS"));
        // The log is not even created, so this stop comes before the log is opened for writing.
        EXPECT_FALSE(station.Exists("MSGLOG.DTA"));
    }
}

TEST_F(Refile, RoutingLinesAndEndLinesThatDifferAreWarnedOfUnderTheCheckingText) {
    st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), {"*** DENVER"}}));
    // Two routing lines stand against one end line, which brings the warning that the space
    // answers. The N declines at the question about the leftover flag line.
    st.keys.Type("MSGS\r211600\r").Type(" N");
    RefileFile(st.ctx);
    const Screen& warned = st.keys.ShownAtPrompt("Press any key...");
    // The warning is added below the checking text, which stays on its row; the screen is not
    // cleared between them.
    EXPECT_EQ(warned.RowText(12), std::string(14, ' ') + "CHECKING TRAFFIC FILE---PLEASE WAIT....");
    EXPECT_EQ(warned.RowText(13), "NUMBER OF ROUTING LINES NOT THE SAME AS NUMBER OF 'NNNN' LINES");
    EXPECT_EQ(warned.RowText(14), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST_F(Refile, EscapeAtTheFileNameOrTheTimeWritesNothing) {
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    // The first Escape is typed at the file name. The second refile names the file and leaves at
    // the time, after the file has been found.
    st.keys.Type("\x1b");
    RefileFile(st.ctx);
    st.keys.Type("MSGS\r\x1b");
    RefileFile(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
}

TEST_F(Refile, MissingFileSaysItMayHaveBeenRefiledAlready) {
    // One key after the name is enough: the report comes at once, and the time is not asked. A
    // finished refile removes its file, so a missing file and one already refiled look alike.
    st.keys.Type("GONE\r").Type(" ");
    RefileFile(st.ctx);
    std::string text = st.keys.ShownAtPrompt("Press any key...").Text();
    EXPECT_NE(text.find("FILE TRAFFIC\\GONE NOT FOUND"), std::string::npos) << text;
    EXPECT_NE(text.find("FILE DOES NOT EXIST OR HAS ALREADY BEEN REFILED"), std::string::npos);
}

// A typed name names a file of the traffic directory: one leading out of it is not found,
// and the file it leads to is neither refiled nor removed.
TEST_F(Refile, ANameLeadingOutOfTheTrafficDirectoryIsNotFound) {
    WriteLog(st, 4);
    PutTrafficOutside(st, Message("DALLAS", "0123"));
    // The snapshot serves all the names, because each attempt must leave the files unchanged for
    // the next.
    const auto before = st.AllFiles();
    for (const std::string& name : NamesLeadingOut(st)) {
        SCOPED_TRACE(name);
        st.keys.Type(name + "\r").Type(" ");
        RefileFile(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone());
        std::string text = st.keys.AskedScreens().back().screen.Text();
        // The operator gets the same text as for a missing file, whichever way the name leads out.
        EXPECT_NE(text.find("FILE DOES NOT EXIST OR HAS ALREADY BEEN REFILED"), std::string::npos)
            << text;
        EXPECT_EQ(st.AllFiles(), before);
    }
}

TEST_F(Refile, FileThatCannotBeReadIsReportedWhenNamedBeforeTheTimeIsAsked) {
    // The file then loses its permissions while the station's directory is opened to other users.
    // Without the latter, the user nobody might be stopped at the directory and the test would not
    // reach the file.
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    ::chmod(st.Path("TRAFFIC/MSGS").c_str(), 0);
    ::chmod(st.dir.c_str(), 0755);
    st.keys.Type("MSGS\r").Type(" ");
    {
        // Limited to the refile itself, so that the checks and the restoring of the permissions
        // run as the test's own user again.
        UnprivilegedFileAccess asNobody;
        RefileFile(st.ctx);
    }
    EXPECT_TRUE(st.keys.ScriptDone());
    std::string report = st.keys.ShownAtPrompt("Press any key...").Text();
    EXPECT_NE(report.find("FILE TRAFFIC\\MSGS NOT FOUND"), std::string::npos) << report;
    EXPECT_NE(report.find("FILE DOES NOT EXIST OR HAS ALREADY BEEN REFILED"), std::string::npos);
    // The file must be tried when it is named. If that waited until after the time, the operator
    // would answer one more question for nothing.
    for (const auto& shown : st.keys.ShownScreens()) {
        EXPECT_EQ(shown.screen.Text().find("TIME RECEIVED"), std::string::npos);
        EXPECT_EQ(shown.screen.Text().find("TRAFFIC FILE SPECIFIED WAS"), std::string::npos);
    }
    ::chmod(st.Path("TRAFFIC/MSGS").c_str(), 0644);
    EXPECT_EQ(st.ReadFile("TRAFFIC/MSGS"), CrLf(Message("DALLAS", "0123")));
    EXPECT_FALSE(st.Exists("#KEEPTFC.001"));
}

TEST_F(Refile, LongFileNameIsTheNameTheScreenShows) {
    // The prompt takes 50 columns, so the 29 characters fill columns 51 to 79 and leave column 80
    // for the cursor.
    const std::string name = "EVENING_NET_OF_24_DECEMBER.TF";  // 29 characters, to column 79
    st.WriteLines("TRAFFIC/" + name, Message("DALLAS", "0123"));
    // Typed past the end of the row: refused with a bell. Backspace takes back one.
    st.keys.Type(name + "XYZ\bF\r211600\r");
    RefileFile(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    const Screen& asked = st.keys.ShownAtPrompt("TIME RECEIVED");
    const std::string prompt = "INPUT NAME OF DISK FILE CONTAINING EDITED TRAFFIC ";
    EXPECT_EQ(asked.RowText(1), prompt + name.substr(0, 28) + "F_");
    EXPECT_EQ(asked.RowText(2), "TIME RECEIVED (ZULU TIME,form ddhhmm) _");
    EXPECT_EQ(st.keys.Bells(), 3);
    EXPECT_FALSE(st.Exists("TRAFFIC/" + name));
    EXPECT_NE(st.ReadFile("TRAFFIC/&DALLAS").find("NR 0001"), std::string::npos);
}

TEST_F(Refile, FaultyTimeOfReceiptIsAskedAgain) {
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    // The new time follows the faulty one directly: no key is taken for the message, unlike in
    // manual logging.
    st.keys.Type("MSGS\r211560\r211600\r");
    RefileFile(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt("Try Again!!").RowText(1), "FAULTY RECEIVED TIME");
    EXPECT_EQ(LogRecords(st)[0].substr(36, 8), "211600Z ");
}

TEST_F(Refile, PendingTrafficWarnsAndYEndsTheProgramWithNothingWritten) {
    st.WriteLines("TRAFFIC/&DENVER", Message("DENVER", "0099"));
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    // The x answers neither yes nor no and is ignored, so the Y is key 1. The space, key 2, leaves
    // the screen that tells the operator what to do first.
    st.keys.Type("x").Type("Y").Type(" ");
    EXPECT_TRUE(Ended(st));
    EXPECT_NE(st.keys.ShownAtKey(0).Text().find("Do you need to RENAME or LOG any files?"),
              std::string::npos);
    EXPECT_NE(st.keys.ShownAtKey(2).Text().find("RENAME or LOG the necessary files"),
              std::string::npos);
    EXPECT_EQ(ScreenText(st).substr(0, 18), "PROGRAM TERMINATED");
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
}

TEST_F(Refile, PendingTrafficWarningStandsFromRow8WithItsConsequenceInPromptColours) {
    st.WriteLines("TRAFFIC/&DENVER", Message("DENVER", "0099"));
    // The N passes the warning and Escape leaves at the file name, so no edited file is needed.
    st.keys.Type("N\x1b");
    RefileFile(st.ctx);
    const Screen& shown = st.keys.ShownAtKey(0);
    EXPECT_EQ(shown.RowText(8), "If you have ALREADY TRANSMITTED some of these files, but");
    EXPECT_EQ(shown.RowText(9), "have NOT logged them as being sent, you MUST rename those");
    EXPECT_EQ(shown.RowText(10), "files or else log them as being sent BEFORE refiling more");
    EXPECT_EQ(shown.RowText(11), "traffic.  FAILURE TO DO SO WILL RESULT IN TRAFFIC BEING");
    EXPECT_EQ(shown.RowText(12), "LOST OR DUPLICATED.  (see AUTO-TFCDESK Documentation)");
    EXPECT_EQ(shown.RowText(13), "");
    EXPECT_EQ(shown.RowText(14), "Do you need to RENAME or LOG any files? _");
    // The colours change inside the row: 27 columns up to FAILURE TO DO SO and its space, then 28
    // from the word WILL on. The next row has the second colour for its full 53 columns.
    EXPECT_EQ(Colours(shown, 11, 1, 55), "71x27 E1x28");
    EXPECT_EQ(Colours(shown, 12, 1, 53), "E1x53");
}

TEST_F(Refile, TimeOfReceiptIsAskedOnTheLineAfterTheFileName) {
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    // The name in small letters finds MSGS, as the question for the time shows, and the screen
    // keeps it as typed.
    st.keys.Type("msgs\r\x1b");
    RefileFile(st.ctx);
    const Screen& shown = st.keys.ShownAtPrompt("TIME RECEIVED");
    EXPECT_EQ(shown.RowText(1).substr(0, 54),
              "INPUT NAME OF DISK FILE CONTAINING EDITED TRAFFIC msgs");
    EXPECT_EQ(shown.RowText(2), "TIME RECEIVED (ZULU TIME,form ddhhmm) _");
}

TEST_F(Refile, PendingTrafficAnsweredNGoesOn) {
    st.WriteLines("TRAFFIC/&DENVER", Message("DENVER", "0099"));
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    // The answer is a single key without Enter and may be a small letter; the M after it already
    // belongs to the file name.
    st.keys.Type("nMSGS\r211600\r");
    RefileFile(st.ctx);
    EXPECT_NE(st.ReadFile("TRAFFIC/&DALLAS").find("NR 0001"), std::string::npos);
}

TEST_F(Refile, FailedCheckEndsTheProgramAndLeavesEveryFileAsItWas) {
    auto noBt = Message("DENVER", "0124");
    // Only the second message is faulty. The first would pass by itself, so the empty station
    // afterwards shows that the whole file is checked before the first write.
    noBt.erase(noBt.begin() + 6);  // the opening BT line
    st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"), noBt}));
    st.keys.Type("MSGS\r211600\r").Type(" ");
    EXPECT_TRUE(Ended(st));
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_FALSE(st.Exists("#KEEPTFC.001"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
}

TEST_F(Refile, ASecondLineThatIsNotTheNumberLineEndsTheProgramWithNothingWritten) {
    struct Case {
        std::vector<std::string> beforePrecedence;
        std::string keys;
    };
    const Case cases[] = {
        {{"T AAX2BB CODE 5"}, " "},
        // A header left in front of the message: its number line is the one read. One key
        // more for the warning that routing lines and end lines differ in number.
        {{"*** DENVER", "DE AAX9ZZ NR 0125"}, "  "}};
    // Both cases share one station. That works because a refused file leaves nothing behind and is
    // written over with the next case.
    for (const Case& c : cases) {
        st.WriteLines("TRAFFIC/MSGS", Concat({Message("DALLAS", "0123"),
                                              Message("DENVER", "0124", "R", c.beforePrecedence)}));
        st.keys.Type("MSGS\r211600\r").Type(c.keys);
        EXPECT_TRUE(Ended(st)) << c.beforePrecedence.back();
        EXPECT_NE(st.keys.AskedScreens().back().screen.Text().find("SECOND LINE NOT NUMBER LINE"),
                  std::string::npos);
        EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
        EXPECT_FALSE(st.Exists("#KEEPTFC.001"));
        EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    }
}

TEST_F(Refile, SecondRefileOfTheRunStartsWithEmptyNotesAndGoesOnWithTheSerials) {
    st.WriteLines("TRAFFIC/A", Message("DALLAS", "0100", "R", {"T AAX2BB"}));
    st.keys.Type("A\r211600\r").Type(" ");
    RefileFile(st.ctx);
    st.WriteLines("TRAFFIC/B", Message("DALLAS", "0101"));
    // The script has no key for an instruction screen. If the notes of file A were kept, that
    // screen would come up again here and ask for one.
    st.keys.Type("NB\r211600\r");  // N: the traffic waiting in &DALLAS is not sent yet
    RefileFile(st.ctx);            // no instruction screen, so no key is asked for it
    EXPECT_TRUE(st.keys.ScriptDone());
    EXPECT_EQ(LogRecords(st)[1].substr(0, 5), "0002 ");
}

TEST(RefileMenu, InvalidKeyThenReturn) {
    TestStation st;
    // X is no choice of this menu and must leave it open; the R after the idle step is what
    // returns from it.
    st.keys.Type("X").Idle(1).Type("R");
    RefileMenu(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(14), "       ENTER CHOICE BY LETTER _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

}  // namespace

// A journal there already, or one being made, is another program's job under way on the
// station's files: the refile is refused with its screen and writes nothing, that journal
// included.
TEST_F(Refile, AJobOfAnotherProgramUnderWayIsRefusedAndNothingIsWritten) {
    WriteLog(st, 3);
    st.WriteLines("TRAFFIC/MSGS", Message("DALLAS", "0123"));
    for (const std::string& journal :
         {std::string(JournalName), std::string(JournalName) + ".$$$"}) {
        SCOPED_TRACE(journal);
        // Written before the snapshot, so the comparison below also covers the other program's
        // journal and its contents.
        st.WriteFile(journal, "ANOTHER PROGRAM'S JOB");
        auto before = st.AllFiles();
        st.keys.Type("MSGS\r211600\r").Type(" ");
        RefileFile(st.ctx);
        const Screen& shown = st.keys.AskedScreens().back().screen;
        EXPECT_EQ(shown.RowText(1), "ANOTHER REFILE OR LOGGING IS IN PROGRESS");
        EXPECT_EQ(shown.RowText(3), "ITS JOURNAL IS THERE: .\\TFCWRITE.JNL");
        EXPECT_EQ(shown.RowText(4),
                  "ANOTHER PROGRAM IS WRITING THE STATION'S FILES. NOTHING HAS BEEN WRITTEN.");
        EXPECT_EQ(st.AllFiles(), before);
        EXPECT_TRUE(st.keys.ScriptDone());
        // Removed so that the second case is refused because of its own file and not because of
        // the one from the first.
        std::filesystem::remove(st.Path(journal));
    }
}
