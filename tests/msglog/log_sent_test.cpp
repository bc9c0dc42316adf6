// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/log_sent.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "base/text.h"
#include "console/kit.h"
#include "formats/log_record.h"
#include "formats/traffic_message.h"
#include "station/journal_file.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// A message as refiling leaves it in a destination file: numbered by this station.
std::vector<std::string> Refiled(int serial, const std::string& indent = "") {
    // The indent goes on the DE line alone, the one that carries the serial number. Each line ends
    // in a blank.
    return {indent + "DE AAX1AA NR " + SerialText(serial) + " ",
            "R 121530Z DEC 26 ",
            "FM AAX9ZZ ",
            "TO JOHN DOE ",
            "GR 12 ",
            "BT ",
            "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE ",
            "BT ",
            " ",
            "NNNN "};
}

// Adds nothing between the parts, so a blank line between two messages must be passed as a part of
// its own, as {""}.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// n is the position in the log counted from 1, not the serial number: in a log that starts at 100,
// serial 101 is record 2. Records follow each other without line ends, so length alone finds them.
std::string Record(const TestStation& st, int n) {
    return st.ReadFile("MSGLOG.DTA").substr((n - 1) * LogRecordLength, LogRecordLength);
}

// The transmission columns of a record: time transmitted, handling time, by, to.
std::string Sent(const TestStation& st, int n) {
    // From offset 48 to the end are 25 characters, 7 + 1 + 5 + 1 + 3 + 1 + 7 with the blanks
    // between the columns. An unsent record therefore gives 25 blanks.
    return Record(st, n).substr(48);
}

// The -1 sets a name that is not in the list apart from one with nothing sent, so a test that
// expects 0 also proves the destination is listed.
int SentCount(const TestStation& st, const std::string& name) {
    for (const Destination& d : st.ctx.config.destinations)
        if (d.name == name) return d.sentCount;
    return -1;
}

// The text may hold line breaks, since a screen's rows are joined by them; a match can then prove
// that two rows stand directly below each other.
bool Shown(const TestStation& st, const std::string& text) {
    for (const auto& shown : st.keys.ShownScreens())
        if (shown.screen.Text().find(text) != std::string::npos) return true;
    return false;
}

class LogSent : public ::testing::Test {
  protected:
    void SetUp() override { st.UseDestinations({"AAX9YY", "DALLAS", "DENVER"}); }

    // A log of records with the serial numbers first to last, all received, none sent.
    void WriteLog(int first, int last) {
        // Both ends are included, so record n holds the serial number first + n - 1.
        std::vector<int> serials;
        for (int i = first; i <= last; ++i) serials.push_back(i);
        st.WriteFile("MSGLOG.DTA", LogBytes(serials));
    }

    TestStation st;
};

// For MAILED no station is asked: the name itself goes into the last column, and the keys run from
// the file name straight to the time. From 121545Z, when the message was received, to 131545Z is
// 24:00. The name is typed in lower case and still finds the file.
TEST_F(LogSent, WholeFileOfMailedSetsMailedWithoutAskingAndArchivesTheFile) {
    WriteLog(1, 3);
    st.WriteLines("TRAFFIC/&MAILED", Refiled(2));
    std::string file = st.ReadFile("TRAFFIC/&MAILED");
    // F, the file name, the time; a key once the list is read; R leaves the menu.
    st.keys.Type("F&mailed\r131545\r").Type(" ").Type("R");
    LogTrafficSent(st.ctx);

    EXPECT_EQ(Sent(st, 2), "131545Z 24:00 ABC MAILED ");
    EXPECT_EQ(Sent(st, 1), std::string(25, ' '));
    EXPECT_EQ(SentCount(st, "MAILED"), 1);
    EXPECT_FALSE(st.Exists("TRAFFIC/&MAILED"));
    EXPECT_EQ(st.ReadFile("TRAFFIC/&MAILED.SNT"), file);
    EXPECT_FALSE(Shown(st, "TRANSMITTED TO"));
    const Screen& list = st.keys.ShownAtPrompt("CORRESPONDING ENTRY IN MESSAGE LOG:");
    EXPECT_EQ(list.RowText(1),
              "IF A MESSAGE HAS ALREADY BEEN LOGGED, THE LOG ENTRY IS NOT CHANGED.");
    EXPECT_EQ(list.RowText(2), "CORRESPONDING ENTRY IN MESSAGE LOG:");
    EXPECT_EQ(list.RowText(3), Trim(Record(st, 2)));
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST_F(LogSent, ThreeMessagesOneLoggedAlreadyLogTwoAndAppendTheArchive) {
    WriteLog(1, 5);
    // Record 4 counts as sent before the command runs, so it must come out byte for byte the same
    // and must not add to the count.
    LogRecord logged = TestRecord(4, "121545Z", "AAX9YY");
    logged.timeTransmitted = "121700Z";
    std::string log = st.ReadFile("MSGLOG.DTA");
    log.replace(3 * LogRecordLength, LogRecordLength, LogRecordBytes(logged));
    st.WriteFile("MSGLOG.DTA", log);
    // Blank lines stand before message 4 and after message 5 but not between 4 and 5, and message
    // 4 is indented, so messages must be found by their content and not by their spacing.
    st.WriteLines("TRAFFIC/&DALLAS",
                  Concat({Refiled(2), {""}, Refiled(4, "   "), Refiled(5), {"", "  "}}));
    std::string file = st.ReadFile("TRAFFIC/&DALLAS");
    st.WriteFile("TRAFFIC/&DALLAS.SNT", "EARLIER\r\n");
    // With these initials the command asks for the operator's own; the xy typed last is stored in
    // upper case and filled to three columns.
    st.ctx.config.operatorInitials = "---";
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\rxy\r").Type(" ").Type("R");
    LogTrafficSent(st.ctx);

    EXPECT_EQ(Sent(st, 2), "131600Z 24:15 XY  AAX9ZZ ");
    EXPECT_EQ(Sent(st, 5), "131600Z 24:15 XY  AAX9ZZ ");
    EXPECT_EQ(Record(st, 4), LogRecordBytes(logged));
    // The count goes up by messages logged in this run, two, not by the three in the file.
    EXPECT_EQ(SentCount(st, "DALLAS"), 2);
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS.SNT"), "EARLIER\r\n" + file);
    EXPECT_TRUE(Shown(st, Trim(LogRecordBytes(logged)) + "\n    MESSAGE NR 0004  ALREADY LOGGED"));
}

// The sent counts are in TFC.CFN as soon as the logging is done, whole file or one
// message, not only once Q saves: a kill at the logging menu loses none of them.
TEST_F(LogSent, SentCountsAreSavedInTfcCfnWithTheLogging) {
    st.WriteConfig(TestStation::ConfigLines({"AAX9YY", "DALLAS", "DENVER"}));
    WriteLog(1, 3);
    st.WriteLines("TRAFFIC/&DALLAS", Concat({Refiled(1), Refiled(2)}));
    st.ctx.config.operatorInitials = "AB";
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
    st.keys.Type("M3\raax9zz\r&denver\r131600\r").Type("N").Type(" ").Type("R");
    LogTrafficSent(st.ctx);
    std::string saved = st.ReadFile("TFC.CFN");
    EXPECT_NE(saved.find("\r\nDALLAS ,       2 \r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nDENVER ,       1 \r\n"), std::string::npos) << saved;
}

// The log holds 100 to 102. Number 50 lies below its first serial and gets a notice of its own,
// 200 lies above the last and is reported in the list, and only 101 is logged, as record 2.
TEST_F(LogSent, NumbersOfAnEarlierLogAndNumbersNotInTheLogAreReported) {
    WriteLog(100, 102);
    st.WriteLines("TRAFFIC/&DENVER", Concat({Refiled(50), Refiled(101), Refiled(200)}));
    // One key for the earlier log's notice, one after the list.
    st.keys.Type("F&DENVER\rAAX9ZZ\r131600\r").Type(" ").Type(" ").Type("R");
    LogTrafficSent(st.ctx);
    // Counted from the end, the screens that waited for a key are the menu, the list before it and
    // the notice before that.
    const Screen& notice = st.keys.ShownAtKey(st.keys.AskedScreens().size() - 3);
    EXPECT_EQ(notice.RowText(3),
              "MESSAGE NUMBER 0050 WAS LOGGED ON A PREVIOUSLY USED WORKING DISK");
    EXPECT_EQ(notice.RowText(4), "  Press any key...");
    std::string list = st.keys.ShownAtKey(st.keys.AskedScreens().size() - 2).Text();
    EXPECT_NE(list.find("NOT FOUND IN BINARY SRCH"), std::string::npos) << list;
    EXPECT_EQ(Sent(st, 2), "131600Z 24:15 ABC AAX9ZZ ");
    EXPECT_EQ(SentCount(st, "DENVER"), 1);
}

TEST_F(LogSent, FullDiskWhileArchivingLeavesTheFileAndTheLogAsTheyWere) {
    WriteLog(1, 3);
    st.WriteLines("TRAFFIC/&DALLAS", Concat({Refiled(1), Refiled(3)}));
    std::string file = st.ReadFile("TRAFFIC/&DALLAS");
    std::string log = st.ReadFile("MSGLOG.DTA");
    st.WriteFile("TRAFFIC/&DALLAS.SNT", "EARLIER\r\n");
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
    {
        FullFileDisk disk("&DALLAS.SNT");
        LogTrafficSent(st.ctx);
    }

    std::string text = st.keys.AskedScreens().back().screen.Text();
    EXPECT_NE(text.find("SENT ARCHIVE TRAFFIC\\&DALLAS.SNT COULD NOT BE WRITTEN\nDISK FULL\n"
                        "NOTHING WAS LOGGED; TRAFFIC\\&DALLAS IS AS IT WAS."),
              std::string::npos)
        << text;
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"), file);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
    EXPECT_EQ(SentCount(st, "DALLAS"), 0);
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS.SNT"), "EARLIER\r\n");
    EXPECT_TRUE(st.keys.ScriptDone());
}

// An archive that is a link is refused: nothing reaches what it leads to.
TEST_F(LogSent, AnArchiveThatIsALinkIsRefusedAndNothingIsLogged) {
    WriteLog(1, 3);
    st.WriteLines("TRAFFIC/&DALLAS", Concat({Refiled(1), Refiled(3)}));
    std::string file = st.ReadFile("TRAFFIC/&DALLAS");
    std::string log = st.ReadFile("MSGLOG.DTA");
    TestStation elsewhere;
    elsewhere.WriteFile("OUTSIDE", "OUTSIDE\r\n");
    std::filesystem::create_symlink(elsewhere.Path("OUTSIDE"), st.Path("TRAFFIC/&DALLAS.SNT"));
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
    LogTrafficSent(st.ctx);

    std::string text = st.keys.AskedScreens().back().screen.Text();
    EXPECT_NE(text.find("SENT ARCHIVE TRAFFIC\\&DALLAS.SNT COULD NOT BE WRITTEN\nACCESS DENIED\n"
                        "NOTHING WAS LOGGED; TRAFFIC\\&DALLAS IS AS IT WAS."),
              std::string::npos)
        << text;
    EXPECT_EQ(elsewhere.ReadFile("OUTSIDE"), "OUTSIDE\r\n");
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"), file);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
    EXPECT_EQ(SentCount(st, "DALLAS"), 0);
    EXPECT_FALSE(st.Exists(JournalName));
    EXPECT_TRUE(st.keys.ScriptDone());
}

// One read failing anywhere, the archive's size among them: the archive keeps what it
// held, and the file is either logged whole or still there.
TEST_F(LogSent, AReadFailingAnywhereNeverCutsTheArchive) {
    // Run n lets the nth read fail, on a fresh station so that nothing carries over. The loop ends
    // with the first run that needs fewer than n operations; the bound of 100 stops it if that
    // never comes.
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 100);
        TestStation station;
        station.UseDestinations({"DALLAS"});
        station.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
        station.WriteLines("TRAFFIC/&DALLAS", Refiled(2));
        station.WriteFile("TRAFFIC/&DALLAS.SNT", "EARLIER\r\n");
        station.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
        FileFault fault = ReadsFailFrom(n);
        // Only the one read fails and later ones work again, so the command can go on after the
        // error.
        fault.onward = false;
        bool failed = false;
        {
            FailingDisk disk(fault);
            // What comes after the report or the list is no matter here: the script ends.
            try {
                LogTrafficSent(station.ctx);
            } catch (const std::runtime_error&) {
            } catch (const ProgramEnd&) {
            }
            // Taken while the failing disk is still in place; the checks below come after its
            // scope, so their own reads do not fail.
            failed = FileOperationsCounted() >= n;
        }
        EXPECT_TRUE(station.ReadFile("TRAFFIC/&DALLAS.SNT").starts_with("EARLIER\r\n")) << n;
        // The earlier archive is 9 bytes, seven letters with CR and LF. Exactly one of the two
        // must hold: the file is still there, or the archive has grown.
        EXPECT_NE(station.Exists("TRAFFIC/&DALLAS"),
                  station.ReadFile("TRAFFIC/&DALLAS.SNT").size() > 9)
            << n;
        if (!failed) break;
    }
}

// Writes at or past the limit fail as they would on a full disk; even root meets it.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, so keep the object's scope to the call under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // the command can report.
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered; the hard one stays, so the destructor can raise it again
        // without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // The signal comes back last, so it stays ignored for as long as the low limit is in
        // force.
        std::signal(SIGXFSZ, signal_);
    }

  private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

// The records are written one by one, and a failure does not undo those before it: record 2 stays
// logged and counted. The traffic file stays and the new archive is taken away, so message 20 can
// still be logged from the file later.
TEST_F(LogSent, ARecordThatCannotBeWrittenKeepsTheFileAndWhatWasLoggedBeforeIt) {
    WriteLog(1, 20);
    st.WriteLines("TRAFFIC/&DALLAS", Concat({Refiled(2), Refiled(20)}));
    std::string file = st.ReadFile("TRAFFIC/&DALLAS");
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
    {
        // Record 2 can be written, record 20 cannot; the archive fits below the limit.
        FileSizeLimit limit(1000);
        LogTrafficSent(st.ctx);
    }
    std::string text = st.keys.AskedScreens().back().screen.Text();
    EXPECT_NE(text.find("MESSAGE LOG NOT UPDATED\nUNRECOGNIZED ERROR"), std::string::npos) << text;
    EXPECT_EQ(Sent(st, 2), "131600Z 24:15 ABC AAX9ZZ ");
    EXPECT_EQ(Sent(st, 20), std::string(25, ' '));
    EXPECT_EQ(SentCount(st, "DALLAS"), 1);
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"), file);
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS.SNT"));
}

TEST_F(LogSent, AFileLoggedAlreadyMeetsTheFileNotFoundReport) {
    WriteLog(1, 1);
    st.WriteLines("TRAFFIC/&FILED", Refiled(1));
    st.keys.Type("F&FILED\r131600\r").Type(" ").Type("R");
    LogTrafficSent(st.ctx);
    // The first run moved the file into its archive, so the same keys now meet the report, and the
    // count stays at 1.
    st.keys.Type("F&FILED\r131600\r").Type(" ");
    LogTrafficSent(st.ctx);
    const Screen& report = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(report.RowText(1), "FILE NOT FOUND");
    EXPECT_EQ(report.RowText(2), "&FILED does not exist, or has already been logged.");
    EXPECT_EQ(SentCount(st, "FILED"), 1);
    EXPECT_TRUE(st.keys.ScriptDone());
}

// A file the system will not open for a reason DOS had no word for (here a name too
// long for it) is no missing file: the report says what the system said, and nothing
// is logged.
TEST_F(LogSent, AFileTheSystemRefusesIsReportedInTheSystemsWords) {
    WriteLog(1, 3);
    st.WriteLines("TRAFFIC/&DALLAS", Refiled(2));
    std::string log = st.ReadFile("MSGLOG.DTA");
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
    FileFault fault;
    fault.kinds = FileOpensToRead;
    fault.failFrom = 1;
    fault.errnoValue = ENAMETOOLONG;
    {
        FailingDisk disk(fault);
        LogTrafficSent(st.ctx);
    }
    const Screen& report = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(report.RowText(1), "UNRECOGIZABLE ERROR---31");
    EXPECT_EQ(report.RowText(2), "TRAFFIC\\&DALLAS");
    EXPECT_EQ(report.RowText(3), "UNRECOGNIZED ERROR (FILE NAME TOO LONG: OPEN &DALLAS)");
    EXPECT_EQ(report.RowText(4), "NOTHING WAS LOGGED.");
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
    EXPECT_TRUE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST_F(LogSent, FaultyTimeOfTransmissionIsAskedAgainAndSevenDigitsKeepSix) {
    WriteLog(1, 1);
    st.WriteLines("TRAFFIC/&FILED", Refiled(1));
    st.keys.Type("F&FILED\r132460\r").Type(" ").Type("1316001\r").Type(" ").Type("R");
    LogTrafficSent(st.ctx);
    const Screen& refused = st.keys.ShownAtPrompt("INVALID TIME OF TRANSMISSION");
    // The notice stands at the cursor, after the answer.
    EXPECT_EQ(refused.RowText(2),
              "TIME OF TRANSMISSION (ZULU TIME form ddhhmm) 132460INVALID TIME OF TRANSMISSION");
    EXPECT_EQ(refused.RowText(3), "Press any key...  _");
    EXPECT_EQ(Sent(st, 1), "131600Z 24:15 ABC FILED  ");
}

TEST_F(LogSent, IndividualModeRefuses12AThenLogs12AsMailed) {
    WriteLog(1, 12);
    st.keys.Type("M12A\r").Type(" ").Type("12\rmailed\r131600\r").Type("xN");
    LogTrafficSent(st.ctx);

    const Screen& refused = st.keys.ShownAtPrompt("ONLY!!");
    EXPECT_EQ(refused.RowText(3), "   ENTER NUMBERS ONLY!!");
    // The 23 columns split into three blanks with ENTER and a blank (9), NUMBERS and a blank (8),
    // and ONLY!! (6).
    EXPECT_EQ(Colours(refused, 3, 1, 23), "E1x9 E1*x8 E1x6");
    EXPECT_EQ(Sent(st, 12), "131600Z 24:15 ABC MAILED ");
    EXPECT_EQ(SentCount(st, "MAILED"), 1);
    const Screen& more = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(more.RowText(1), "MESSAGE NUMBER 0012");
    EXPECT_EQ(more.RowText(2), Trim(Record(st, 12)));
    EXPECT_EQ(more.RowText(4), "MORE MESSAGES TO LOG (Y/N)?");
    // The x was refused with the alarm before the N.
    EXPECT_EQ(st.speaker.sequences.size(), 2u);
}

TEST_F(LogSent, IndividualModeAsksTheDestinationFileAndTheInitials) {
    WriteLog(1, 3);
    st.ctx.config.operatorInitials = "---";
    // The answers run in the order number, station, destination file, time, initials. DALLAS is
    // refused for want of the ampersand, and the empty answer before ab makes the initials be
    // asked again.
    st.keys.Type("M3\raax9zz\rDALLAS\r").Type(" ").Type("&dallas\r131600\r\rab\r").Type("N");
    LogTrafficSent(st.ctx);

    EXPECT_EQ(Sent(st, 3), "131600Z 24:15 AB  AAX9ZZ ");
    // The station goes into the record, while the count belongs to the destination file.
    EXPECT_EQ(SentCount(st, "DALLAS"), 1);
    EXPECT_TRUE(Shown(st,
                      "DESTINATION FILE WHERE MESSAGE SHOULD BE ROUTED? DALLAS\n"
                      "   FIRST CHARACTER MUST BE AN AMPERSAND (&)\nPress any key..."));
}

// A typed name names a file of the traffic directory: a whole file leading out of it is
// not found, and nothing is logged, archived or removed; a destination file named so at
// M is no destination.
TEST_F(LogSent, ANameLeadingOutOfTheTrafficDirectoryIsNotFound) {
    WriteLog(1, 3);
    PutTrafficOutside(st, Refiled(2));
    const auto before = st.AllFiles();
    for (const std::string& name : NamesLeadingOut(st)) {
        SCOPED_TRACE(name);
        st.keys.Type("F" + name + "\rAAX9ZZ\r131600\r").Type(" ");
        LogTrafficSent(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone());
        const Screen& whole = st.keys.AskedScreens().back().screen;
        EXPECT_EQ(whole.RowText(1), "FILE NOT FOUND") << whole.Text();
        st.keys.Type("M2\rAAX9ZZ\r&" + name + "\r").Type(" ");
        LogTrafficSent(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone());
        const Screen& single = st.keys.AskedScreens().back().screen;
        EXPECT_NE(single.Text().find("    DESTINATION FILE NOT FOUND"), std::string::npos)
            << single.Text();
        EXPECT_EQ(st.AllFiles(), before);
    }
}

TEST_F(LogSent, IndividualModeChangesALoggedRecordOnlyWhenAskedTo) {
    WriteLog(1, 2);
    std::string log = st.ReadFile("MSGLOG.DTA");
    // Offset 66 is the last column of a record, 7 wide. Filling it alone, with the time left
    // blank, is enough for the message to count as logged.
    log.replace(LogRecordLength + 66, 7, "FILED  ");
    st.WriteFile("MSGLOG.DTA", log);
    // N keeps it; Y changes it, but Esc at the time leaves it as it was.
    st.keys.Type("M2\r").Type("n").Type("Y");
    st.keys.Type("2\r").Type("y").Type("phoned\r\x1b");
    LogTrafficSent(st.ctx);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
    EXPECT_EQ(SentCount(st, "PHONED"), 0);
    const Screen& asked = st.keys.ShownAtPrompt("CHANGE PREVIOUSLY LOGGED");
    EXPECT_EQ(asked.RowText(3), "    MESSAGE ALREADY LOGGED");
    EXPECT_EQ(asked.RowText(4), "CHANGE PREVIOUSLY LOGGED DESTINATION/TIME (Y/N)?");
}

TEST_F(LogSent, IndividualNumberOfAnEarlierLogEndsTheCommand) {
    WriteLog(20, 22);
    // 7 lies below the first serial, 20; one key clears the notice and the command ends without
    // offering another message.
    st.keys.Type("M7\r").Type(" ");
    LogTrafficSent(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt("PREVIOUSLY USED").RowText(3),
              "MESSAGE NUMBER 0007 WAS LOGGED ON A PREVIOUSLY USED WORKING DISK");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST_F(LogSent, NegativeHandlingTimeIsReportedAndStoredAsStars) {
    WriteLog(1, 1);
    // 121500Z is 45 minutes before the message was received at 121545Z. The message is logged all
    // the same, with stars in place of the handling time.
    st.keys.Type("M1\rfiled\r121500\r").Type(" ").Type("N");
    LogTrafficSent(st.ctx);
    EXPECT_EQ(Sent(st, 1), "121500Z **:** ABC FILED  ");
    EXPECT_NE(
        st.keys.ShownAtKey(st.keys.AskedScreens().size() - 2).Text().find("HANDLING TIME NEGATIVE"),
        std::string::npos);
}

TEST_F(LogSent, LoggingMenuRefusesOtherKeysAndEscLeaves) {
    // The idle second lets the notice for the X pass before Esc is typed.
    st.keys.Type("X").Idle(1).Type("\x1b");
    LogTrafficSent(st.ctx);
    const Screen& menu = st.keys.ShownAtKey(0);
    EXPECT_EQ(menu.RowText(5).substr(31, 23), "L O G G I N G   M E N U");
    EXPECT_EQ(menu.RowText(14), "ENTER CHOICE BY LETTER _");
    // The cursor stands on the underscore, the 24th column counted from 1.
    EXPECT_EQ(menu.Column(), 24);
    EXPECT_TRUE(Shown(st, "INVALID ENTRY, try again!"));
    EXPECT_TRUE(st.keys.ScriptDone());
}

}  // namespace

// Another program's job under way, its journal there: the logging of a whole file is
// refused with its screen, nothing is logged and that journal stays as it is.
TEST_F(LogSent, AWholeFileLoggingIsRefusedWhileAnotherJobIsUnderWay) {
    WriteLog(1, 3);
    st.WriteLines("TRAFFIC/&DALLAS", Concat({Refiled(1), Refiled(3)}));
    st.WriteFile(JournalName, "ANOTHER PROGRAM'S JOB");
    auto before = st.AllFiles();
    st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ");
    LogTrafficSent(st.ctx);
    const Screen& shown = st.keys.AskedScreens().back().screen;
    EXPECT_EQ(shown.RowText(1), "ANOTHER REFILE OR LOGGING IS IN PROGRESS");
    EXPECT_EQ(st.AllFiles(), before);
    EXPECT_EQ(SentCount(st, "DALLAS"), 0);
    EXPECT_TRUE(st.keys.ScriptDone());
}

namespace {

// A message the close left in a destination file: numbered in last month's log.
std::vector<std::string> LastMonths(int serial) {
    std::vector<std::string> lines = Refiled(serial);
    lines[1] = "R 302200Z NOV 26 ";
    return lines;
}

}  // namespace

// After a close, a serial number of last month's log is no record of this month's: with
// no such record yet, or with this month's record of that number (another message's),
// the message is reported as not in this month's log, nothing is logged for it, and the
// file, not all logged, is not archived.
TEST_F(LogSent, WholeFileHoldingLastMonthsMessageLogsOnlyThisMonthsAndKeepsTheFile) {
    struct Case {
        int lastRecord;
        const char* shown;
    } cases[] = {{3, "NOT FOUND IN BINARY SRCH"},
                 {8, "MESSAGE NR 0006 IS NOT IN THIS MONTH'S LOG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRecord);
        TestStation station;
        station.UseDestinations({"DALLAS", "DENVER"});
        std::vector<int> serials;
        for (int i = 1; i <= c.lastRecord; ++i) serials.push_back(i);
        station.WriteFile("MSGLOG.DTA", LogBytes(serials));
        std::string log = station.ReadFile("MSGLOG.DTA");
        station.WriteLines("TRAFFIC/&DALLAS", Concat({LastMonths(6), Refiled(2)}));
        std::string file = station.ReadFile("TRAFFIC/&DALLAS");
        station.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" ").Type("R");
        LogTrafficSent(station.ctx);

        std::string list = station.keys.ShownAtKey(station.keys.AskedScreens().size() - 2).Text();
        EXPECT_NE(list.find(std::string(c.shown) + "\n"), std::string::npos) << list;
        EXPECT_NE(list.find("TRAFFIC\\&DALLAS HAS NOT BEEN ARCHIVED: NOT ALL OF ITS MESSAGES ARE "
                            "IN\nTHIS MONTH'S LOG. TAKE THOSE OUT OF THE FILE, THEN LOG IT AGAIN "
                            "TO ARCHIVE IT.\n"),
                  std::string::npos)
            << list;
        std::string expected = log;
        expected.replace(LogRecordLength + 48, 25, "131600Z 24:15 ABC AAX9ZZ ");
        EXPECT_EQ(station.ReadFile("MSGLOG.DTA"), expected);
        EXPECT_EQ(station.ReadFile("TRAFFIC/&DALLAS"), file);
        EXPECT_FALSE(station.Exists("TRAFFIC/&DALLAS.SNT"));
        EXPECT_FALSE(station.Exists(JournalName));
        int dallas = station.ctx.config.destinations[0].sentCount;
        EXPECT_EQ(dallas, 1);
        EXPECT_TRUE(station.keys.ScriptDone());
    }
}

// One message typed by its number: when the file it is routed from holds that number
// only as an earlier log's message, this month's record of the number is another's.
TEST_F(LogSent, IndividualMessageOfLastMonthsLogIsNotLoggedOverThisMonthsRecord) {
    WriteLog(1, 8);
    std::string log = st.ReadFile("MSGLOG.DTA");
    st.WriteLines("TRAFFIC/&DALLAS", LastMonths(6));
    st.keys.Type("M6\raax9zz\r&dallas\r").Type(" ").Type("\x1b");
    LogTrafficSent(st.ctx);
    const Screen& shown = st.keys.ShownAtPrompt("NOT IN THIS MONTH'S LOG");
    std::string text = shown.Text();
    EXPECT_NE(text.find("MESSAGE NR 0006 IS NOT IN THIS MONTH'S LOG\n"
                        "TRAFFIC\\&DALLAS HOLDS A MESSAGE OF THAT NUMBER FROM AN EARLIER LOG:\n"
                        "NOTHING HAS BEEN LOGGED.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
    EXPECT_EQ(SentCount(st, "DALLAS"), 0);
    EXPECT_TRUE(st.keys.ScriptDone());

    // This month's message of the number in the file is the record's: it is logged.
    st.WriteLines("TRAFFIC/&DALLAS", Concat({LastMonths(6), Refiled(6)}));
    st.keys.Type("M6\raax9zz\r&dallas\r131600\r").Type("N");
    LogTrafficSent(st.ctx);
    EXPECT_EQ(Sent(st, 6), "131600Z 24:15 ABC AAX9ZZ ");
    EXPECT_EQ(SentCount(st, "DALLAS"), 1);
}
