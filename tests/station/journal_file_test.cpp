// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/journal_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/kit.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

using Files = std::map<std::string, std::string>;

// A refile of TRAFFIC/MSGS that had appended to the keep file and made &DALLAS.
Journal RefileOfMsgs(const TestStation& st) {
    Journal journal;
    journal.sourcePath = "TRAFFIC\\MSGS";
    journal.source = FingerprintOf(st.ReadFile("TRAFFIC/MSGS"));
    journal.files = {{".\\#KEEPTFC.001", false, 5}, {"TRAFFIC\\&DALLAS", true, 0}};
    journal.log = {".\\MSGLOG.DTA", false, 0};
    return journal;
}

class InterruptedJob : public ::testing::Test {
  protected:
    void SetUp() override {
        st.WriteFile("TRAFFIC/MSGS", "MESSAGES\r\n");
        st.WriteFile("#KEEPTFC.001", "KEPT\nPART");
        st.WriteFile("TRAFFIC/&DALLAS", "PART");
        st.WriteFile("MSGLOG.DTA", "");
    }
    bool Ended() {
        try {
            FinishInterruptedJob(st.ctx);
        } catch (const ProgramEnd& end) {
            // A journal that stays keeps tfcdesk from starting: a refusal, exit status 1.
            EXPECT_EQ(end.exitCode, 1);
            return true;
        }
        return false;
    }
    TestStation st;
};

}  // namespace

TEST_F(InterruptedJob, NoJournalIsNothingToDo) {
    Files before = st.AllFiles();
    EXPECT_FALSE(Ended());
    EXPECT_EQ(st.AllFiles(), before);
}

// Damaged, empty, or failing to be read: never taken for nothing to do.
TEST_F(InterruptedJob, DamagedOrUnreadableJournalIsReportedAndKept) {
    for (int trial = 0; trial < 3; ++trial) {
        st.WriteFile(JournalName, trial == 0   ? "TFC JOURNAL\r\nREFILE 1"
                                  : trial == 1 ? ""
                                               : FormatJournal(RefileOfMsgs(st)));
        st.keys.Type(" ");
        {
            FailingDisk disk(ReadsFailFrom(trial == 2 ? 1 : 0));
            EXPECT_TRUE(Ended()) << trial;
        }
        EXPECT_EQ(st.keys.AskedScreens().back().screen.RowText(1),
                  "THE JOURNAL OF AN INTERRUPTED REFILE OR LOGGING CANNOT BE READ:")
            << trial;
        EXPECT_TRUE(st.Exists(JournalName));
        EXPECT_EQ(st.ReadFile("#KEEPTFC.001"), "KEPT\nPART");
    }
}

// A journal's paths are data: one that leads out of the program and traffic directories,
// as written, through "..", or through a link, is never cut back or removed.
TEST_F(InterruptedJob, JournalNamingAFileOutsideTheStationIsDamaged) {
    TestStation victim;
    victim.WriteFile("x", "outside");
    victim.WriteFile("y", "outside");
    std::filesystem::create_symlink(victim.Path("x"), st.Path("TRAFFIC/LINK"));
    const std::string up =
        "TRAFFIC\\..\\..\\" + std::filesystem::path(victim.dir).filename().string();
    struct Case {
        std::vector<JournalFile> files;
        std::string logPath;
    };
    const Case cases[] = {
        {{{victim.dir + "/x", false, 5}, {victim.dir + "/y", true, 0}}, ".\\MSGLOG.DTA"},
        {{{up + "\\x", false, 5}, {up + "\\y", true, 0}}, ".\\MSGLOG.DTA"},
        {{{"TRAFFIC\\LINK", false, 5}}, ".\\MSGLOG.DTA"},
        {{}, victim.dir + "/y"},
    };
    for (const Case& c : cases) {
        Journal journal = RefileOfMsgs(st);
        journal.files = c.files;
        journal.log = {c.logPath, true, 0};
        st.WriteFile(JournalName, FormatJournal(journal));
        Files before = st.AllFiles();
        st.keys.Type(" ");
        EXPECT_TRUE(Ended());
        const Screen& shown = st.keys.AskedScreens().back().screen;
        EXPECT_EQ(shown.RowText(1),
                  "THE JOURNAL OF AN INTERRUPTED REFILE OR LOGGING CANNOT BE READ:");
        EXPECT_EQ(shown.RowText(4), "IT NAMES A FILE OUTSIDE THE PROGRAM AND TRAFFIC DIRECTORIES:");
        EXPECT_EQ(st.AllFiles(), before);
        EXPECT_EQ(victim.AllFiles(), (Files{{"x", "outside"}, {"y", "outside"}}));
    }
}

// What the operator changed after the stop is theirs: nothing is cut, the screen names
// the files the job wrote, and the journal goes.
TEST_F(InterruptedJob, SourceChangedSinceIsNotTakenBack) {
    st.WriteFile(JournalName, FormatJournal(RefileOfMsgs(st)));
    st.WriteFile("TRAFFIC/MSGS", "MESSAGES EDITED\r\n");
    Files before = st.AllFiles();
    before.erase(JournalName);
    st.keys.Type(" ");
    EXPECT_FALSE(Ended());
    std::string text = st.keys.ShownAtKey(0).Text();
    EXPECT_NE(text.find("THE REFILE OF TRAFFIC\\MSGS DID NOT FINISH, AND THE FILE HAS BEEN\n"
                        "CHANGED SINCE: NOTHING HAS BEEN TAKEN BACK. WHAT IT HAD DONE STANDS IN:\n"
                        "  .\\#KEEPTFC.001\n  TRAFFIC\\&DALLAS\n  .\\MSGLOG.DTA\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(st.AllFiles(), before);
}

// A source that cannot be found for want of its directory may still be there: nothing is
// taken for done.
TEST_F(InterruptedJob, SourceOutOfReachIsReportedAndTheJournalKept) {
    Journal journal = RefileOfMsgs(st);
    journal.sourcePath = "A:\\MSGS";
    st.WriteFile(JournalName, FormatJournal(journal));
    Files before = st.AllFiles();
    st.keys.Type(" ");
    EXPECT_TRUE(Ended());
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(1), "AN INTERRUPTED JOB CANNOT BE FINISHED");
    EXPECT_EQ(st.AllFiles(), before);
}

TEST_F(InterruptedJob, SourceGoneMeansTheJobHadFinished) {
    st.WriteFile(JournalName, FormatJournal(RefileOfMsgs(st)));
    std::filesystem::remove(st.Path("TRAFFIC/MSGS"));
    Files before = st.AllFiles();
    before.erase(JournalName);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(st.AllFiles(), before);
}

TEST_F(InterruptedJob, LoggingTakenBackRestoresTheRecordsAndTheArchive) {
    std::string log = std::string(73, 'A') + std::string(73, 'B');
    st.WriteFile("MSGLOG.DTA", log);
    st.WriteFile("TRAFFIC/&DALLAS.SNT", "EARLIER");
    Journal journal;
    journal.job = JournalJob::Logging;
    journal.sourcePath = "TRAFFIC\\&DALLAS";
    journal.source = FingerprintOf(st.ReadFile("TRAFFIC/&DALLAS"));
    journal.files = {{"TRAFFIC\\&DALLAS.SNT", false, 7}};
    journal.log = {".\\MSGLOG.DTA", false, 146};
    journal.records = {{2, std::string(73, 'b')}};
    st.WriteFile(JournalName, FormatJournal(journal));
    st.WriteFile("TRAFFIC/&DALLAS.SNT", "EARLIERPART");
    st.keys.Type(" ");
    EXPECT_FALSE(Ended());
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), std::string(73, 'A') + std::string(73, 'b'));
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS.SNT"), "EARLIER");
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"), "PART");
    EXPECT_FALSE(st.Exists(JournalName));
    const Screen& shown = st.keys.ShownAtKey(0);
    EXPECT_EQ(shown.RowText(1), "AN INTERRUPTED LOGGING HAS BEEN TAKEN BACK");
    EXPECT_EQ(shown.RowText(3),
              "THE LOGGING OF TRAFFIC\\&DALLAS DID NOT FINISH. WHAT IT HAD WRITTEN HAS");
    EXPECT_EQ(shown.RowText(4), "BEEN TAKEN BACK: NO MESSAGE OF IT IS LOGGED AS SENT.");
    EXPECT_EQ(shown.RowText(6), "LOG THIS FILE AGAIN: TRAFFIC\\&DALLAS");
}

// A file the job wrote that cannot be looked at may still hold a part of it: the take-back
// is not taken for done, and the journal stays for the next start.
TEST_F(InterruptedJob, AFileThatCannotBeLookedAtIsNotTakenForTakenBack) {
    st.WriteFile(JournalName, FormatJournal(RefileOfMsgs(st)));
    std::filesystem::remove(st.Path("TRAFFIC/&DALLAS"));
    std::filesystem::create_symlink("&DALLAS", st.Path("TRAFFIC/&DALLAS"));
    st.keys.Type(" ");
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(st.Exists(JournalName));
    EXPECT_TRUE(std::filesystem::is_symlink(st.Path("TRAFFIC/&DALLAS")));
    std::string text = st.keys.ShownAtKey(0).Text();
    EXPECT_NE(text.find("TRAFFIC\\&DALLAS"), std::string::npos) << text;
}

// A link where the journal names a file of the station, even one that names nothing yet,
// is damage: the take-back would write through it. Nothing is written anywhere.
TEST_F(InterruptedJob, JournalNamingALinkIsDamagedAndNothingIsWrittenThroughIt) {
    TestStation victim;
    std::filesystem::create_symlink(victim.Path("new"), st.Path("TRAFFIC/DANGLING"));
    std::filesystem::create_symlink("&DALLAS", st.Path("TRAFFIC/INSIDE"));
    struct Case {
        const char* what;
        std::vector<JournalFile> files;
        JournalFile log;
    };
    const Case cases[] = {
        {"dangling link as the log", {}, {"TRAFFIC\\DANGLING", false, 73}},
        {"dangling link as a file the job made",
         {{"TRAFFIC\\DANGLING", true, 0}},
         {".\\MSGLOG.DTA", false, 0}},
        {"dangling link as a file appended to",
         {{"TRAFFIC\\DANGLING", false, 0}},
         {".\\MSGLOG.DTA", false, 0}},
        {"link to a file of the station",
         {{"TRAFFIC\\INSIDE", false, 2}},
         {".\\MSGLOG.DTA", false, 0}},
    };
    for (const Case& c : cases) {
        Journal journal = RefileOfMsgs(st);
        journal.files = c.files;
        journal.log = c.log;
        if (c.log.size > 0) journal.records = {{1, std::string(73, 'R')}};
        st.WriteFile(JournalName, FormatJournal(journal));
        Files before = st.AllFiles();
        st.keys.Type(" ");
        EXPECT_TRUE(Ended()) << c.what;
        const Screen& shown = st.keys.AskedScreens().back().screen;
        EXPECT_EQ(shown.RowText(1),
                  "THE JOURNAL OF AN INTERRUPTED REFILE OR LOGGING CANNOT BE READ:")
            << c.what;
        EXPECT_EQ(shown.RowText(4), "IT NAMES A LINK WHERE A FILE OF THE STATION SHOULD BE:")
            << c.what;
        EXPECT_EQ(shown.RowText(5),
                  "  TRAFFIC\\" + std::string(c.what[0] == 'l' ? "INSIDE" : "DANGLING"))
            << c.what;
        EXPECT_EQ(st.AllFiles(), before) << c.what;
        EXPECT_TRUE(std::filesystem::is_symlink(st.Path("TRAFFIC/DANGLING"))) << c.what;
        EXPECT_TRUE(victim.AllFiles().empty()) << c.what;
    }
}

// A record line is one whole record of the log as it was: a longer one would write over
// its neighbours, one past the end would lengthen the log.
TEST_F(InterruptedJob, ARecordLineOfAnotherLengthOrPastTheLogIsDamage) {
    const std::string log = std::string(73, 'A') + std::string(73, 'B');
    st.WriteFile("MSGLOG.DTA", log);
    for (const JournalRecord& record :
         {JournalRecord{2, std::string(4000, 'x')}, JournalRecord{3, std::string(73, 'x')}}) {
        Journal journal = RefileOfMsgs(st);
        journal.log = {".\\MSGLOG.DTA", false, 146};
        journal.records = {record};
        st.WriteFile(JournalName, FormatJournal(journal));
        st.keys.Type(" ");
        EXPECT_TRUE(Ended()) << record.number;
        EXPECT_EQ(st.keys.AskedScreens().back().screen.RowText(1),
                  "THE JOURNAL OF AN INTERRUPTED REFILE OR LOGGING CANNOT BE READ:");
        EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), log);
        EXPECT_EQ(st.ReadFile("#KEEPTFC.001"), "KEPT\nPART");
        EXPECT_TRUE(st.Exists(JournalName));
    }
}

// The records of a journal go back into the log alone: one that names another file of
// the station as its log is damaged, and that file keeps what it holds.
TEST_F(InterruptedJob, AJournalWhoseLogIsAnotherFileIsDamage) {
    const std::string kept(146, 'K');
    st.WriteFile("TRAFFIC/&DENVER", kept);
    Journal journal = RefileOfMsgs(st);
    journal.log = {"TRAFFIC\\&DENVER", false, 146};
    journal.records = {{1, std::string(73, 'x')}};
    st.WriteFile(JournalName, FormatJournal(journal));
    st.keys.Type(" ");
    EXPECT_TRUE(Ended());
    EXPECT_EQ(st.keys.AskedScreens().back().screen.RowText(1),
              "THE JOURNAL OF AN INTERRUPTED REFILE OR LOGGING CANNOT BE READ:");
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DENVER"), kept);
    EXPECT_EQ(st.ReadFile("TRAFFIC/&DALLAS"), "PART");
    EXPECT_TRUE(st.Exists(JournalName));
}

// The take-back makes no file: a log gone since is not made again to hold the records,
// and a file the job appended to that is gone stays gone.
TEST_F(InterruptedJob, TheTakeBackMakesNoFile) {
    Journal journal = RefileOfMsgs(st);
    journal.log = {".\\MSGLOG.DTA", false, 73};
    journal.records = {{1, std::string(73, 'A')}};
    st.WriteFile(JournalName, FormatJournal(journal));
    std::filesystem::remove(st.Path("MSGLOG.DTA"));
    std::filesystem::remove(st.Path("#KEEPTFC.001"));
    st.keys.Type(" ");
    EXPECT_TRUE(Ended());
    EXPECT_EQ(st.keys.AskedScreens().back().screen.RowText(1),
              "AN INTERRUPTED JOB COULD NOT BE TAKEN BACK");
    EXPECT_FALSE(st.Exists("MSGLOG.DTA"));
    EXPECT_FALSE(st.Exists("#KEEPTFC.001"));
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_TRUE(st.Exists(JournalName));
}

// TFC.CFN put back goes through a file of its own beside it: a link planted in that
// file's place is not written through.
TEST_F(InterruptedJob, TheConfigurationPutBackWritesThroughNoLink) {
    TestStation victim;
    st.WriteConfig(TestStation::ConfigLines({"NEW"}));
    Journal journal = RefileOfMsgs(st);
    journal.savesConfig = true;
    journal.config = CrLf(TestStation::ConfigLines());
    st.WriteFile(JournalName, FormatJournal(journal));
    std::filesystem::create_symlink(victim.Path("new"), st.Path("TFC.CFN.$$$"));
    st.keys.Type(" ");
    EXPECT_FALSE(Ended());
    EXPECT_EQ(st.ReadFile("TFC.CFN"), journal.config);
    EXPECT_FALSE(std::filesystem::is_symlink(st.Path("TFC.CFN.$$$")));
    EXPECT_TRUE(victim.AllFiles().empty());
}
