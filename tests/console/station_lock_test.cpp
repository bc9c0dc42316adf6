// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/station_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/kit.h"
#include "support/station.h"

namespace {

// Another program's hold on the station: its own open file, locked, saying what it says.
class OtherHolder {
  public:
    // flock belongs to the open file and not to the process, so this separate open conflicts with
    // the lock under test although both live in one process. LOCK_NB makes a lock already taken
    // fail the test and not hang it.
    OtherHolder(const std::string& path, const std::string& text) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Closing the descriptor releases the lock; the file and its text stay.
    ~OtherHolder() { ::close(fd_); }

  private:
    int fd_ = -1;
};

// Gives -1 when the lock was taken and the call returned, otherwise the exit code of the program's
// end. The lock belongs to the caller, so it is still held after this returns.
int EndCode(TestStation& st, StationLock& lock, const std::string& program) {
    try {
        TakeStationLock(st.ctx, lock, program, st.dir);
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
    return -1;
}

}  // namespace

TEST(StationLock, TheHolderSaysWhoItIsAndSinceWhen) {
    TestStation st;
    st.clock.SetDate(2026, 7, 21);
    st.clock.SetTime(15 * 3600 + 30 * 60 + 12);
    StationLock lock;
    EXPECT_EQ(EndCode(st, lock, "tfcdesk"), -1);
    std::string text = st.ReadFile("TFC.LCK");
    // The terminal depends on where the test runs, so only the text before and after it is
    // compared.
    EXPECT_TRUE(text.starts_with("PROGRAM tfcdesk\r\nPROCESS " + std::to_string(::getpid()) +
                                 "\r\nTERMINAL "))
        << text;
    // The time is cut to the minute: the 12 seconds set above do not appear.
    EXPECT_TRUE(text.ends_with("\r\nSINCE 21 JUL 2026 15:30\r\n")) << text;
    EXPECT_EQ(st.Row(1), "");
}

TEST(StationLock, ASecondProgramIsRefusedWithTheHolderNamedAndNothingChanged) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    // What the holder's file says is data: its control bytes are shown as escapes.
    OtherHolder other(st.Path("TFC.LCK"),
                      "PROGRAM tfcdesk\r\nPROCESS 4242\r\nTERMINAL /dev/pts/\x1b[2J7\r\n"
                      "SINCE 21 JUL 2026 15:30\r\n");
    // Taken after the holder has written its text, so the comparison also shows that the refused
    // program did not overwrite it.
    auto before = st.AllFiles();
    StationLock lock;
    EXPECT_EQ(EndCode(st, lock, "monthend"), 1);
    // The program's name is put in upper case, while the terminal keeps its own spelling. The Esc
    // byte must come out as the four characters \033 and not act on the screen.
    EXPECT_EQ(st.Row(1), "THE STATION IS IN USE");
    EXPECT_EQ(st.Row(3),
              "TFCDESK, PROCESS 4242 ON /dev/pts/\\033[2J7, HOLDS IT SINCE 21 JUL 2026 15:30.");
    EXPECT_EQ(st.Row(5),
              "ONE PROGRAM AT A TIME WORKS ON A STATION'S FILES. NOTHING HAS BEEN CHANGED.");
    EXPECT_EQ(st.Row(6), "END THE OTHER PROGRAM (Q IN TFCDESK), THEN START MONTHEND AGAIN.");
    EXPECT_EQ(st.Row(8), "PROGRAM TERMINATED");
    EXPECT_EQ(st.AllFiles(), before);
}

TEST(StationLock, AHolderThatHasNotSaidWhoItIsYetIsStillRefused) {
    TestStation st;
    // The lock is taken before the text is written, so a file can be locked and still empty. The
    // refusal rests on the lock, and the message then does without a name.
    OtherHolder other(st.Path("TFC.LCK"), "");
    StationLock lock;
    EXPECT_EQ(EndCode(st, lock, "tfcsetup"), 1);
    EXPECT_EQ(st.Row(3), "ANOTHER PROGRAM HOLDS IT: IT IS STARTING OR ENDING NOW.");
}

TEST(StationLock, ALockLetGoOfByItsProgramNeverBlocks) {
    TestStation st;
    {
        // The inner block ends the life of the first lock, and its destructor lets go of the
        // station.
        StationLock first;
        EXPECT_EQ(EndCode(st, first, "tfcdesk"), -1);
    }
    // The file stays behind, saying who held it; only the lock decides.
    ASSERT_TRUE(st.Exists("TFC.LCK"));
    StationLock second;
    EXPECT_EQ(EndCode(st, second, "monthend"), -1);
    // The new holder replaces the old text, so the file does not go on naming tfcdesk.
    EXPECT_TRUE(st.ReadFile("TFC.LCK").starts_with("PROGRAM monthend\r\n"));
}

// What stands in the lock's place is never written through, and refuses the start: the
// lock would not hold, and two programs would work on one station.
TEST(StationLock, ALinkADirectoryOrASecondNameInTheLocksPlaceRefusesTheStart) {
    struct Case {
        const char* what;
        void (*make)(TestStation&);
        const char* line;
    };
    const std::vector<Case> cases = {
        {"link to a station file",
         [](TestStation& st) {
             // Opening through this link would put the holder's text over the message log.
             std::filesystem::create_symlink(st.Path("MSGLOG.DTA"), st.Path("TFC.LCK"));
         },
         "TFC.LCK IS A LINK, NOT A PLAIN FILE:"},
        {"link to nothing yet",
         [](TestStation& st) {
             // The target does not exist, so an open that followed the link and created files
             // would make it; the last check of the loop looks for that.
             std::filesystem::create_symlink(st.Path("ELSEWHERE.LCK"), st.Path("TFC.LCK"));
         },
         "TFC.LCK IS A LINK, NOT A PLAIN FILE:"},
        {"directory",
         [](TestStation& st) { std::filesystem::create_directory(st.Path("TFC.LCK")); },
         "TFC.LCK IS A DIRECTORY, NOT A PLAIN FILE:"},
        {"second name of the log",
         [](TestStation& st) {
             // A hard link looks like a plain file, and only its link count gives it away. Writing
             // to it would change the log, as both names share one content.
             std::filesystem::create_hard_link(st.Path("MSGLOG.DTA"), st.Path("TFC.LCK"));
         },
         "TFC.LCK IS A SECOND NAME OF ANOTHER FILE (A HARD LINK):"},
        {"pipe", [](TestStation& st) { ASSERT_EQ(::mkfifo(st.Path("TFC.LCK").c_str(), 0644), 0); },
         "TFC.LCK IS NOT A PLAIN FILE (A PIPE OR A DEVICE):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStation st;
        st.WriteFile("MSGLOG.DTA", "records");
        c.make(st);
        // Taken after the obstacle is in place, so the refusal must leave both it and the log as
        // they were.
        auto before = st.AllFiles();
        StationLock lock;
        // The same exit code as for a station in use; only the words on the screen tell the two
        // apart.
        EXPECT_EQ(EndCode(st, lock, "tfcdesk"), 1);
        EXPECT_EQ(st.Row(1), "THE STATION CANNOT BE LOCKED");
        EXPECT_EQ(st.Row(3), c.line);
        EXPECT_EQ(st.Row(4), "  " + st.Path("TFC.LCK"));
        EXPECT_EQ(st.Row(6),
                  "ONE PROGRAM AT A TIME WORKS ON A STATION'S FILES; NONE RUNS WITHOUT THE LOCK.");
        EXPECT_EQ(st.Row(7),
                  "MOVE IT AWAY (THE PROGRAM MAKES TFC.LCK ITSELF), THEN START TFCDESK AGAIN.");
        EXPECT_EQ(st.Row(8), "NOTHING HAS BEEN CHANGED.");
        EXPECT_EQ(st.Row(10), "PROGRAM TERMINATED");
        EXPECT_EQ(st.AllFiles(), before);
        EXPECT_FALSE(st.Exists("ELSEWHERE.LCK"));
    }
}
