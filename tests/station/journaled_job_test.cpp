// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/journaled_job.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "station/journal_file.h"
#include "station/log_index.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

volatile sig_atomic_t hangUps = 0;
void CountHangUp(int) {
    hangUps = hangUps + 1;
}

// Sends a hang-up in the middle of each write, and notes whether it arrived there.
class HangingUpDisk : public RealDisk {
  public:
    HangingUpDisk() { UseDisk(this); }
    ~HangingUpDisk() override { UseDisk(nullptr); }
    ssize_t Write(int fd, const char* data, size_t size) override {
        HangUp();
        return RealDisk::Write(fd, data, size);
    }
    ssize_t Pwrite(int fd, const char* data, size_t size, off_t offset) override {
        HangUp();
        return RealDisk::Pwrite(fd, data, size, offset);
    }
    int arrivedDuringWrites = 0;

  private:
    void HangUp() {
        int before = hangUps;
        std::raise(SIGHUP);
        arrivedDuringWrites += hangUps - before;
    }
};

class Job : public ::testing::Test {
  protected:
    void SetUp() override {
        st.UseDestinations({"DALLAS"});
        st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
        st.WriteFile("TRAFFIC/MSGS", "MESSAGES\r\n");
        st.WriteFile("#KEEPTFC.001", "KEPT");
        ASSERT_EQ(OpenMessageLog(st.ctx, log), DosError::None);
    }
    JobPlan Plan(JournalJob kind) {
        JobPlan plan;
        plan.job = kind;
        plan.sourcePath = kind == JournalJob::Message ? "TFC.CFN" : "TRAFFIC\\MSGS";
        plan.sourceHostPath = st.Path("TRAFFIC/MSGS");
        plan.source = st.ReadFile("TRAFFIC/MSGS");
        plan.end = kind == JournalJob::Message ? SourceEnd::Kept : SourceEnd::Removed;
        plan.files = {{".\\#KEEPTFC.001", st.Path("#KEEPTFC.001")},
                      {"TRAFFIC\\&DALLAS", st.Path("TRAFFIC/&DALLAS")}};
        plan.recordsWritten = {2};
        return plan;
    }
    JobPiece Piece() {
        LogRecord sent = TestRecord(2, "121545Z", "AAX9ZZ");
        return {.texts = {{0, "MORE\r\n", true}, {1, "NEW\r\n", true}},
                .appended = {TestRecord(3)},
                .stored = {{2, sent, 0}}};
    }
    TestStation st;
    MessageLog log;
};

}  // namespace

// For each job, the refile, the logging of a file and of one message, a hang-up waits
// until the piece in hand is whole, then ends the program as ever.
TEST_F(Job, AHangUpWaitsUntilThePieceIsWritten) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = CountHangUp;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGHUP, &action, &previous), 0);
    for (JournalJob kind : {JournalJob::Refile, JournalJob::Logging, JournalJob::Message}) {
        JournaledJob job(st.ctx, log, Plan(kind));
        ASSERT_FALSE(job.Begin());
        hangUps = 0;
        {
            HangingUpDisk disk;
            EXPECT_FALSE(job.Write(Piece()));
            EXPECT_EQ(disk.arrivedDuringWrites, 0) << static_cast<int>(kind);
        }
        EXPECT_GE(hangUps, 1);
        EXPECT_TRUE(std::holds_alternative<JobDone>(job.Finish()));
        st.WriteFile("TRAFFIC/MSGS", "MESSAGES\r\n");
    }
    sigaction(SIGHUP, &previous, nullptr);
}

// The journal says which files the job makes; the piece that fails is taken out of every
// file, the one the job made removed again, and the stop is a value naming the file.
TEST_F(Job, AFailedPieceIsTakenBackAndItsStopNamesTheFile) {
    JobPlan plan = Plan(JournalJob::Refile);
    plan.files.push_back({"NOWHERE\\X", st.Path("NOWHERE/X")});
    JournaledJob job(st.ctx, log, plan);
    ASSERT_FALSE(job.Begin());
    std::string journal = st.ReadFile(JournalName);
    EXPECT_NE(journal.find("\r\nFILE 4 .\\#KEEPTFC.001\r\nFILE -1 TRAFFIC\\&DALLAS\r\n"
                           "FILE -1 NOWHERE\\X\r\nLOG 146 .\\MSGLOG.DTA\r\nRECORD 2 "),
              std::string::npos)
        << journal;
    JobPiece piece = Piece();
    piece.texts.push_back({2, "LOST\r\n"});
    std::optional<JobEnd> end = job.Write(piece);
    ASSERT_TRUE(end);
    const auto* stopped = std::get_if<JobStopped>(&*end);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->dosPath, "NOWHERE\\X");
    EXPECT_EQ(stopped->error, DosError::FileNotFound);
    EXPECT_EQ(st.ReadFile("#KEEPTFC.001"), "KEPT");
    EXPECT_FALSE(st.Exists("TRAFFIC/&DALLAS"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2}));
    EXPECT_FALSE(st.Exists(JournalName));
    EXPECT_TRUE(st.Exists("TRAFFIC/MSGS"));
}

// A message logged by itself is finished by TFC.CFN's save: stopped, it is left whole to
// the next start, the journal kept.
TEST_F(Job, AStoppedMessageIsLeftToTheNextStart) {
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    JobPlan plan = Plan(JournalJob::Message);
    plan.files.clear();
    JournaledJob job(st.ctx, log, plan);
    ASSERT_FALSE(job.Begin());
    std::optional<JobEnd> end;
    {
        FailingDisk disk({.kinds = FileWrites, .failFrom = 1});
        end = job.Write({.stored = {{2, TestRecord(2, "121545Z", "AAX9ZZ"), 0}}});
    }
    ASSERT_TRUE(end);
    const auto* left = std::get_if<JobLeftForNextStart>(&*end);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->dosPath, ".\\MSGLOG.DTA");
    EXPECT_TRUE(st.Exists(JournalName));
    EXPECT_EQ(st.ctx.config.destinations[0].sentCount, 0);
}

// Another program's journal there: the job is refused before it writes anything.
TEST_F(Job, AJobIsRefusedWhileAnotherIsUnderWay) {
    st.WriteFile(JournalName, "ANOTHER PROGRAM'S JOB");
    auto before = st.AllFiles();
    JournaledJob job(st.ctx, log, Plan(JournalJob::Logging));
    std::optional<JobEnd> end = job.Begin();
    ASSERT_TRUE(end);
    EXPECT_TRUE(std::holds_alternative<JobRefused>(*end));
    EXPECT_EQ(st.AllFiles(), before);
}

// A record the disk took only a part of before it failed is put back as it was: the log
// never keeps a record half of one message's logging.
TEST_F(Job, ARecordWrittenInPartIsPutBack) {
    JobPlan plan = Plan(JournalJob::Logging);
    plan.files.clear();
    JournaledJob job(st.ctx, log, plan);
    ASSERT_FALSE(job.Begin());
    std::optional<JobEnd> end;
    {
        // Ten bytes a write: the record's last write fails, part of its new XMT TO written.
        FailingDisk disk({.kinds = FileWrites, .failFrom = 8, .onward = false, .piece = 10});
        end = job.Write({.stored = {{2, TestRecord(2, "121545Z", "AAX9ZZ"), 0}}});
    }
    ASSERT_TRUE(end);
    EXPECT_TRUE(std::holds_alternative<JobStopped>(*end));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2}));
    EXPECT_EQ(st.ctx.config.destinations[0].sentCount, 0);
    EXPECT_FALSE(st.Exists(JournalName));
}
