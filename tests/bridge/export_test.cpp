// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/bridge_station.h"
#include "bridge/winlink_message.h"
#include "platform/files.h"

namespace {

// A destination file of two messages as the refile leaves them.
void WriteDestination(TestStation& st, const std::string& name) {
    std::vector<std::string> lines;
    // The two messages differ only in their serial, which is what the tests tell them apart by.
    // The lines end in a space, and the blank line is a single space, so that an export has
    // something to trim.
    for (const char* serial : {"0045", "0046"})
        lines.insert(lines.end(), {std::string("DE AAX1AA NR ") + serial + " ", "R 211530Z JUL 91 ",
                                   "FM AAZ0ZZ ", "TO AAX9YY ", "GR 2 ", "BT ", "CAF\x82 OPEN ",
                                   "BT ", " ", "NNNN "});
    st.WriteLines("TRAFFIC/&" + name, lines);
}

// Sorted, so that a test can compare the list whatever order the directory gives. A directory that
// cannot be listed counts as an empty one.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (ListFileNames(dir, names) != DosError::None) return {};
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Export, FlmsgEnvelopesImportBackAsTheSameMessagesAndAreWrittenOnce) {
    TestStation st;
    MakeBridgeStation(st);
    WriteDestination(st, "DALLAS");
    // The name is given in lower case and still finds &DALLAS; the envelopes below carry it in
    // upper case.
    TfcbridgeRun run = Bridge(st, {"export", "--flmsg", "&dallas"}, {"", st.Path("home")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string send = st.Path("home/.nbems/WRAP/send");
    EXPECT_EQ(Names(send), (std::vector<std::string>{"DALLAS-0045-211530Z-JUL-91.wrap",
                                                     "DALLAS-0046-211530Z-JUL-91.wrap"}));
    EXPECT_EQ(run.out, "DE AAX1AA NR 0045: " + send + "/DALLAS-0045-211530Z-JUL-91.wrap\n" +
                           "DE AAX1AA NR 0046: " + send + "/DALLAS-0046-211530Z-JUL-91.wrap\n");
    // The second run finds both messages exported and only reports them, so the folder still holds
    // one envelope of each for the import that follows.
    TfcbridgeRun twice = Bridge(st, {"export", "--flmsg", "&DALLAS"}, {"", st.Path("home")});
    EXPECT_EQ(twice.out, "DE AAX1AA NR 0045: in " + send + " already (--again writes it anew)\n" +
                             "DE AAX1AA NR 0046: in " + send +
                             " already (--again writes it anew)\n");

    TfcbridgeRun back = Bridge(st, {"import", "-d", "DENVER", send});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    // What comes back has a heading line for the new destination and no spaces at the line ends;
    // the byte 82 in the text has gone through the envelope unchanged.
    std::vector<std::string> message = {"*** DENVER",
                                        "DE AAX1AA NR 0045",
                                        "R 211530Z JUL 91",
                                        "FM AAZ0ZZ",
                                        "TO AAX9YY",
                                        "GR 2",
                                        "BT",
                                        "CAF\x82 OPEN",
                                        "BT",
                                        "",
                                        "NNNN"};
    std::vector<std::string> second = message;
    second[1] = "DE AAX1AA NR 0046";
    // Each message has its own heading line, and they stand in the order of their serials.
    EXPECT_EQ(st.ReadFile("TRAFFIC/IMPORT.001"), CrLf(message) + CrLf(second));
}

TEST(Export, WinlinkGoesToTheCallSignOfTheDestinationInLatin1) {
    TestStation st;
    MakeBridgeStation(st);
    WriteDestination(st, "AAX9YY");
    TfcbridgeRun run = Bridge(st, {"export", "--winlink", "&AAX9YY"}, {st.Path("xdg"), "/none"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The outbox is that of the station's own call sign, which is also the sender below; the
    // addressee is the destination's.
    std::string outbox = st.Path("xdg/pat/mailbox/AAX1AA/out");
    std::vector<std::string> names = Names(outbox);
    ASSERT_EQ(names.size(), 2u);
    WinlinkMessage mail;
    // An empty text means that the message was read; otherwise the result says what was wrong.
    ASSERT_EQ(ReadWinlinkMessage(st.ReadFile("xdg/pat/mailbox/AAX1AA/out/" + names[0]), mail), "");
    EXPECT_EQ(names[0], mail.mid + ".b2f");
    EXPECT_EQ(mail.mid.size(), 12u);
    EXPECT_EQ(mail.to, "AAX9YY");
    EXPECT_EQ(mail.from, "AAX1AA");
    // The time of the export, BridgeNow, not the 211530Z JUL 91 of the message.
    EXPECT_EQ(mail.date, "2027/01/03 03:34");
    // The files are named by message identifier, whose sorting need not follow the serials, so the
    // first name may be either message. The body is therefore checked against the subject found,
    // which equals its first line.
    EXPECT_TRUE(mail.subject == "DE AAX1AA NR 0045" || mail.subject == "DE AAX1AA NR 0046");
    // The é is byte 82 in the station's file and E9 in Latin-1.
    EXPECT_EQ(mail.body, CrLf({mail.subject, "R 211530Z JUL 91", "FM AAZ0ZZ", "TO AAX9YY", "GR 2",
                               "BT", "CAF\xe9 OPEN", "BT", "", "NNNN"}));
}

TEST(Export, RefusalsNameWhatIsMissingAndWriteNothing) {
    TestStation st;
    MakeBridgeStation(st);
    WriteDestination(st, "DALLAS");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Only the start of the error text, since some refusals go on with more detail.
        std::string err;
    } cases[] = {
        {{"export", "--winlink", "&DALLAS"},
         2,
         "tfcbridge: &DALLAS is not a call sign's: say whom it goes to with --address ADDR.\n"},
        {{"export", "--winlink", "&DENVER"}, 2, "tfcbridge: &DENVER cannot be read: "},
        {{"export", "&DALLAS"}, 2, "tfcbridge: export needs --winlink or --flmsg.\n"},
        {{"export", "--flmsg", "&../TFC.CFN"}, 2, "tfcbridge: export needs one destination file"},
        {{"export", "--flmsg", "DALLAS"}, 2, "tfcbridge: export needs one destination file"},
    };
    // Taken after the set-up and compared once after all the cases, so a file left by any one of
    // them fails the test.
    auto before = st.AllFiles();
    for (const Case& c : cases) {
        TfcbridgeRun run = Bridge(st, c.args, {st.Path("xdg"), st.Path("home")});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    }
    auto after = st.AllFiles();
    // The lock file is the one difference allowed.
    after.erase("IMPORTED.LCK");
    EXPECT_EQ(after, before);
}
