// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/import.h"

#include <gtest/gtest.h>

#include <map>

#include "bridge/bridge_station.h"
#include "bridge/flmsg_envelope.h"
#include "bridge/flmsg_form.h"
#include "checks/group_count.h"
#include "console/kit.h"
#include "platform/station_lock.h"
#include "support/messages.h"
#include "traffic/refile.h"

namespace {

// The station's files but the lock file, which stays once made, as TFC.LCK does.
std::map<std::string, std::string> StationFiles(const TestStation& st) {
    auto files = st.AllFiles();
    files.erase(ImportedLockName);
    return files;
}

// The cast to unsigned char comes first because std::tolower is undefined for a negative value,
// which a plain char above 7F can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Builds the bytes of one wrapped flmsg file: the form is formatted first, then wrapped under a
// name carrying the same number. The form has no group count, so a GR line found after an import
// can only come from the import. The quotes in the text check that they pass through unchanged.
std::string Envelope(const std::string& number) {
    FlmsgForm form;
    form.de = "AAX9ZZ";
    form.nbr = number;
    form.pre = "ROUTINE";
    form.dtg = "211530Z JUL 91";
    form.fm = "AAZ0ZZ";
    form.to = "AAX9YY";
    form.subj = "SUPPLIES";
    form.text = "SEND TEN \"BLUE\" BOXES";
    return FormatFlmsgEnvelope("MSG" + number + ".m2s", FormatFlmsgForm(form));
}

// The refile of the edited file, as the operator runs R F; whether it refiled.
bool Refiled(TestStation& st, const std::string& file) {
    // The keys are queued before the call because RefileFile reads them as it runs. A clean refile
    // uses up only the file name and the 211600 entry, as the Pat test shows.
    st.keys.Type(file + "\r211600\r").Type(" ");
    try {
        RefileFile(st.ctx);
    } catch (const ProgramEnd&) {
        // A refused refile leaves RefileFile by throwing ProgramEnd, so here the exception is an
        // ordinary answer and not a test failure.
        return false;
    }
    // Returning normally is not enough: a finished refile also takes the edited file out of
    // TRAFFIC.
    return !st.Exists("TRAFFIC/" + file);
}

// Starts each test on a fresh station with an empty MSGLOG.DTA, so the size of the log afterwards
// measures just what the test's own refile added, at 73 bytes a message.
class Import : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeBridgeStation(st);
        st.WriteFile("MSGLOG.DTA", "");
    }
    TestStation st;
};

}  // namespace

TEST_F(Import, LowerCaseTextWithNoiseGivesTwoMessagesAndAnEmptyFlagTheRefileRefuses) {
    // Noise stands before, between and after the two messages, and the final sk has no line end,
    // so the last line must be reported even when the input stops in the middle of it. The
    // original lower case of the noise is kept in the reports.
    std::string text = "qrz? pse k\r\n" + Lower(CrLf(SentMessage("0123", "AAX9YY"))) +
                       "73 de aax9zz\n" + Lower(Joined(SentMessage("0124", "JOHN DOE"))) + "sk";
    st.WriteFile("rx.txt", text);
    TfcbridgeRun run = Bridge(st, {"import", "rx.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "rx.txt: NR 0123 R TO AAX9YY *** AAX9YY\n"
              "rx.txt: NR 0124 R TO JOHN DOE TO BE FILLED IN\n"
              "IMPORT.001\n");
    EXPECT_EQ(run.err,
              "tfcbridge: rx.txt: dropped: qrz? pse k\n"
              "tfcbridge: rx.txt: dropped: 73 de aax9zz\n"
              "tfcbridge: rx.txt: dropped: sk\n");
    std::vector<std::string> first = GoodMessage();
    // The expected text starts from the shared GoodMessage and replaces single lines: 0 is the
    // routing line, 1 the DE line and 4 the TO line. The other lines must therefore match that
    // message exactly, in capitals.
    first[0] = "*** AAX9YY";
    std::vector<std::string> second = first;
    // JOHN DOE gives no destination, so the routing line is left as the flag and a space for the
    // operator to complete.
    second[0] = "*** ";
    second[1] = "DE AAX9ZZ NR 0124";
    second[4] = "TO JOHN DOE";
    EXPECT_EQ(st.ReadFile("TRAFFIC/IMPORT.001"), CrLf(first) + CrLf(second));

    EXPECT_FALSE(Refiled(st, "IMPORT.001"));
    EXPECT_NE(st.keys.ShownAtPrompt("ERROR IN ROUTING LINE").Text().find("DESTINATION & NOT FOUND"),
              std::string::npos);
    // The first message had a good destination, yet nothing is logged: one bad routing line holds
    // back the whole file.
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
    // Filled in, it goes.
    second[0] = "*** DENVER";
    // The same two messages are written again with only the empty flag completed, so the missing
    // destination is shown to be the one thing that stopped the refile.
    st.WriteFile("TRAFFIC/IMPORT.001", CrLf(first) + CrLf(second));
    EXPECT_TRUE(Refiled(st, "IMPORT.001")) << st.ctx.screen.Text();
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA").size(), 2 * 73u);
}

TEST_F(Import, EnvelopeGetsAGroupCountLineTheCheckPassesAndADamagedCopyWritesNothing) {
    st.WriteFile("in/MSG1.wrap", Envelope("0001"));
    std::string damaged = Envelope("0002");
    // Changing BOXES to FOXES keeps the length and the envelope's tags intact, so only the
    // checksum can tell that the copy is damaged.
    damaged[damaged.find("BOXES")] = 'F';
    st.WriteFile("bad/MSG2.wrap", damaged);

    // Taken after the input files are written, so that any difference later is the work of the
    // import.
    auto before = StationFiles(st);
    TfcbridgeRun refused = Bridge(st, {"import", "bad"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err,
              "tfcbridge: bad/MSG2.wrap: the checksum does not match: the copy was damaged on "
              "the way; ask for it again\n");
    EXPECT_EQ(StationFiles(st), before);

    // The lower case dallas must come out as DALLAS, and -d takes the place of the AAX9YY that the
    // addressee would otherwise give as the destination.
    TfcbridgeRun run = Bridge(st, {"import", "-d", "dallas", "in", "bad"});
    // Exit code 2 does not mean that nothing was written: one refused source is enough for it,
    // while the good source still gives its edited file.
    EXPECT_EQ(run.exitCode, 2) << "a source refused, the good one taken in";
    EXPECT_EQ(run.out, "in/MSG1.wrap: NR 0001 R TO AAX9YY *** DALLAS\nIMPORT.001\n");
    std::string edited = st.ReadFile("TRAFFIC/IMPORT.001");
    // GR 6 counts the groups between the two BT lines, the subject line included: SUBJ: and
    // SUPPLIES make 2, SEND TEN "BLUE" BOXES makes 4. ROUTINE in the form becomes the precedence
    // R.
    EXPECT_EQ(edited,
              CrLf({"*** DALLAS", "DE AAX9ZZ NR 0001", "R 211530Z JUL 91", "FM AAZ0ZZ", "TO AAX9YY",
                    "GR 6", "BT", "SUBJ: SUPPLIES", "SEND TEN \"BLUE\" BOXES", "BT", "", "NNNN"}));
    EXPECT_TRUE(ScanGroupCounts(edited).table.empty());
    EXPECT_TRUE(Refiled(st, "IMPORT.001")) << st.ctx.screen.Text();
}

TEST_F(Import, EachMessageIsTakenOnceUnlessAskedAgain) {
    // The same message stands twice in one file, so the second copy is caught within the run
    // itself, before any list of earlier imports could know it.
    st.WriteFile("rx.txt",
                 Joined(SentMessage("0001", "AAX9YY")) + Joined(SentMessage("0001", "AAX9YY")));
    TfcbridgeRun run = Bridge(st, {"import", "rx.txt"});
    EXPECT_EQ(run.out,
              "rx.txt: NR 0001 R TO AAX9YY *** AAX9YY\n"
              "rx.txt: NR 0001 is a copy of a message taken in above: taken once\n"
              "IMPORT.001\n");
    // A text message is known by a digest of its lines.
    std::string list = st.ReadFile("IMPORTED.LST");
    // The size fixes the digest at 16 characters: 5 for TEXT and its space, 16 for the digest, 30
    // for the rest with its CR LF, 51 in all. It also proves that the two copies left one entry.
    EXPECT_TRUE(list.starts_with("TEXT ") && list.ends_with(" 20270103T033400Z IMPORT.001\r\n") &&
                list.size() == 51)
        << list;

    TfcbridgeRun again = Bridge(st, {"import", "rx.txt"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out,
              "rx.txt: NR 0001 imported already into IMPORT.001 (--again takes it anyway)\n"
              "rx.txt: NR 0001 imported already into IMPORT.001 (--again takes it anyway)\n"
              "no new message: nothing written\n");
    EXPECT_FALSE(st.Exists("TRAFFIC/IMPORT.002"));

    // A message of a text refused, the others taken: the text counts as refused.
    st.WriteFile("two.txt", Joined(SentMessage("0002", "AAX9YY")) + "DE AAX9ZZ NR 0003\nNNNN\n");
    TfcbridgeRun part = Bridge(st, {"import", "two.txt"});
    EXPECT_EQ(part.exitCode, 2);
    EXPECT_TRUE(part.out.ends_with("IMPORT.002\n")) << part.out;
    EXPECT_NE(part.err.find("refused DE AAX9ZZ NR 0003: no precedence line"), std::string::npos)
        << part.err;

    TfcbridgeRun forced = Bridge(st, {"import", "--again", "-o", "AGAIN", "rx.txt"});
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_TRUE(forced.out.ends_with("\nAGAIN\n")) << forced.out;
    EXPECT_TRUE(st.Exists("TRAFFIC/AGAIN"));
}

TEST_F(Import, WinlinkMailWithoutAMessageIsRefusedAndWithPlainBecomesARoutineOne) {
    // Body: 29 is the exact byte count with line ends: 15 for the river line, 4 for bt and 10 for
    // the last line. Keep it in step when the body is changed.
    st.WriteFile("mail.b2f",
                 "Mid: QWERTYUIOP12\r\nBody: 29\r\nDate: 2027/01/02 18:05\r\nFrom: AAX7QQ\r\n"
                 "Subject: water levels\r\nTo: AAX9YY\r\n\r\nriver at 4 ft\r\nbt\r\nall well\r\n");
    TfcbridgeRun refused = Bridge(st, {"import", "mail.b2f"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err,
              "tfcbridge: mail.b2f: no message in the station's layout in its body (--plain "
              "takes it as a routine message)\n");
    EXPECT_FALSE(st.Exists("TRAFFIC/IMPORT.001"));

    TfcbridgeRun run = Bridge(st, {"import", "--plain", "mail.b2f"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The mail has no number, so NR 1805 comes from the time in its Date line, as does 021805Z JAN
    // 27. The bt inside the body gets a leading space so that it cannot end the text, and still
    // counts as a group: 2 + 4 + 1 + 2 = 9.
    EXPECT_EQ(
        st.ReadFile("TRAFFIC/IMPORT.001"),
        CrLf({"*** AAX9YY", "DE AAX7QQ NR 1805", "R 021805Z JAN 27", "FM AAX7QQ", "TO AAX9YY",
              "GR 9", "BT", "WATER LEVELS", "RIVER AT 4 FT", " BT", "ALL WELL", "BT", "", "NNNN"}));
    // A mail is remembered by its Mid instead of a digest. The single entry also shows that the
    // refused run before remembered nothing.
    EXPECT_EQ(st.ReadFile("IMPORTED.LST"), "WINLINK QWERTYUIOP12 20270103T033400Z IMPORT.001\r\n");
}

TEST_F(Import, NamesFromTheCommandLineStayInTheTrafficDirectory) {
    st.WriteFile("rx.txt", Joined(SentMessage("0001", "AAX9YY")));
    // Stands in capitals while the case below asks for there, so the check for an existing file
    // has to ignore case.
    st.WriteFile("TRAFFIC/THERE", "MINE\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"import", "-o", "../OUT", "rx.txt"},
         "tfcbridge: -o names a file of the traffic directory: a plain name, no directory.\n"},
        {{"import", "-o", "/tmp/OUT", "rx.txt"},
         "tfcbridge: -o names a file of the traffic directory: a plain name, no directory.\n"},
        {{"import", "-o", "..", "rx.txt"},
         "tfcbridge: -o names a file of the traffic directory: a plain name, no directory.\n"},
        {{"import", "-o", "there", "rx.txt"},
         "tfcbridge: there is in the traffic directory already; it is never written over.\n"},
        {{"import", "-d", "NOWHERE", "rx.txt"},
         "tfcbridge: NOWHERE is not in the station's destination list.\n"},
        {{"import"}, "tfcbridge: import needs a source: a file or a directory.\n"},
        {{"import", "--bogus", "rx.txt"}, "tfcbridge: there is no option --bogus for import.\n"},
    };
    // One snapshot serves all the cases, since none of them may change the station.
    auto before = StationFiles(st);
    for (const Case& c : cases) {
        TfcbridgeRun run = Bridge(st, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[2];
        // Only the start is compared, which leaves room for further text after the message.
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        EXPECT_EQ(StationFiles(st), before);
    }
}

TEST_F(Import, ASecondImportWhileOneRunsIsRefusedAndWritesNothing) {
    st.WriteFile("rx.txt", Joined(SentMessage("0001", "AAX9YY")));
    StationLock other;
    // The test holds the lock itself until it ends, so the import meets a lock that is really
    // taken and not just a leftover lock file.
    ASSERT_EQ(other.Take(st.Path(ImportedLockName), "tfcbridge", "now").result, LockResult::Held);
    auto before = StationFiles(st);
    TfcbridgeRun run = Bridge(st, {"import", "rx.txt"});
    // Exit code 1 is for a station that cannot be worked on, as here and without TFC.CFN; bad
    // arguments and refused sources give 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("tfcbridge: another tfcbridge (process ")) << run.err;
    EXPECT_EQ(StationFiles(st), before);
}

TEST(ImportWithoutStation, IsRefusedAndHelpNeedsNone) {
    // MakeBridgeStation is left out on purpose: without it the directory has no TFC.CFN. The
    // version and the help must still answer there.
    TestStation st;
    TfcbridgeRun run = Bridge(st, {"import", "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "tfcbridge: There is no TFC.CFN here: run tfcbridge in the station's directory.\n");
    EXPECT_EQ(Bridge(st, {"--version"}).out, "tfcbridge 7.0.0\n");
    TfcbridgeRun help = Bridge(st, {"import", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: tfcbridge import")) << help.out;
    EXPECT_EQ(Bridge(st, {}).exitCode, 2);
}
