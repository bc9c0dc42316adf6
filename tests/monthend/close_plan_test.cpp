// SPDX-License-Identifier: GPL-3.0-or-later
// A close stopped or failing at any of its file changes is finished by the next run,
// and ends exactly like a close that nothing interrupted.
#include "formats/close_plan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>

#include "monthend/month_station.h"
#include "platform/files.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/power_cut_disk.h"

namespace {

// A station at the end of March, and the keys of its close.
struct Closing {
    const char* what;
    void (*make)(TestStation&);
    const char* keys;
    const char* program = "";  // a program directory below the station's, or none
};
// The first year's close, and the second year's, which moves last year's files to the archive.
constexpr Closing Closings[] = {{"first year", MakeMarch, CloseKeys},
                                {"second year", MakeSecondMarch, SecondYearCloseKeys}};
// The second year's, the program directory below the one TFC.CFN and the record are in.
constexpr Closing OwnProgramDirectory = {
    "own program directory", MakeSecondMarchInItsOwnProgramDirectory, SecondYearCloseKeys, "PROG"};

// The files of an uninterrupted close, and how many file changes it makes.
std::map<std::string, FileState> UninterruptedClose(const Closing& closing, long long& changes) {
    TestStation st;
    closing.make(st);
    FailingDisk counting(ChangesFailFrom(0));
    st.keys.Type(closing.keys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    changes = FileOperationsCounted();
    return StationFiles(st, closing.program);
}

// Starts monthend again on the station: it finishes a pending close, or makes the whole
// close when the first run had not begun it.
int RunAgain(TestStation& st, const Closing& closing) {
    Rerun again(st);
    again.keys.Type(st.Exists(ClosePlanFileName) ? ResumeKeys : closing.keys);
    return RunClose(again.ctx);
}

// Keeps just the bytes of each file. A close that was refused an attribute change goes on without
// it, so its files can match the uninterrupted close in content but not in their whole state.
std::map<std::string, std::string> Contents(const std::map<std::string, FileState>& files) {
    std::map<std::string, std::string> contents;
    for (const auto& [name, state] : files) contents[name] = state.bytes;
    return contents;
}

}  // namespace

TEST(ClosePlan, CloseStoppedAtEachFileChangeIsFinishedByTheNextRun) {
    for (const Closing& closing : Closings) {
        long long changes = 0;
        std::map<std::string, FileState> expected = UninterruptedClose(closing, changes);
        ASSERT_GT(changes, 20);
        for (long long n = 1; n <= changes; ++n) {
            std::string what = std::string(closing.what) + ", change " + std::to_string(n);
            TestStation st;
            closing.make(st);
            st.keys.Type(closing.keys);
            {
                FailingDisk disk(StopAtChange(n));
                EXPECT_THROW(RunClose(st.ctx), FileOperationsStopped) << what;
            }
            // Stopped once its record was gone, the close had ended.
            if (st.Exists(ClosePlanFileName) || StationFiles(st) != expected) {
                EXPECT_EQ(RunAgain(st, closing), 0) << what << "\n" << st.keys.Shown().Text();
            }
            std::map<std::string, FileState> files = StationFiles(st);
            EXPECT_EQ(files, expected) << "stopped at " << what << ":\n" << Describe(files);
        }
    }
}

// A power cut at each change of the close loses what was not synced yet; the next run
// still finishes it. The power also fails once the close has said it is done: it must
// stay done.
static void ExpectFinishedAfterAPowerCutAtEachChange(const Closing& closing,
                                                     PowerCutLosses losses) {
    long long changes = 0;
    std::map<std::string, FileState> expected = UninterruptedClose(closing, changes);
    for (long long n = 1; n <= changes + 1; ++n) {
        bool done = n > changes;
        std::string what = std::string(closing.what) + ", change " + std::to_string(n);
        TestStation st;
        closing.make(st);
        st.keys.Type(closing.keys);
        {
            PowerCutDisk disk(PowerCutAtChange(n), losses);
            if (done) {
                EXPECT_EQ(RunClose(st.ctx), 0) << what;
                disk.CutPower();
            } else {
                EXPECT_THROW(RunClose(st.ctx), FileOperationsStopped) << what;
            }
        }
        if (!done &&
            (st.Exists(ClosePlanFileName) || StationFiles(st, closing.program) != expected)) {
            EXPECT_EQ(RunAgain(st, closing), 0) << what << "\n" << st.keys.Shown().Text();
        }
        std::map<std::string, FileState> files = StationFiles(st, closing.program);
        EXPECT_EQ(files, expected) << "power cut at " << what << ":\n" << Describe(files);
    }
}

TEST(ClosePlan, ClosePowerCutAtEachFileChangeIsFinishedByTheNextRun) {
    for (const Closing& closing : Closings) ExpectFinishedAfterAPowerCutAtEachChange(closing, {});
}

// Where a move between two directories is no single change, the archive's files are
// never lost either. The record of the close lies beside TFC.CFN here, the files it moves
// and renames in a directory of their own: each change there is to be on the disk by
// itself.
TEST(ClosePlan, CloseOnADiskThatSplitsMovesIsFinishedByTheNextRunAfterAPowerCut) {
    ExpectFinishedAfterAPowerCutAtEachChange(OwnProgramDirectory, {.splitMoves = true});
}

// Counts a run's changes, and learns how many it had made when its record of the close
// was replaced the second time (the plan's rename, the directory's sync after it).
class PlanRecordWatch : public FailingDisk {
  public:
    PlanRecordWatch() : FailingDisk(ChangesFailFrom(0)) {}
    int Rename(const char* from, const char* to) override {
        int result = FailingDisk::Rename(from, to);
        if (std::string_view(to).ends_with(ClosePlanFileName) && ++records == 2)
            secondRecord = Counted() + 1;
        return result;
    }
    int records = 0;
    long long secondRecord = 0;
};

// The close cut (a kill, or a power cut) before each of its changes; the run that
// finishes it cut the same ways before each of its own changes up to its second record of
// a step done (the step it found stopped, and the next, which may rely on it), and once
// it has ended; then a run without a fault. The station ends as a close nothing
// interrupted leaves it. A cut of the finishing run after that leaves a state a cut of
// the close itself leaves too, tried here as such.
static void ExpectResumeCutAtEachChangeToFinish(const Closing& closing, bool closePowerCut) {
    long long changes = 0;
    std::map<std::string, FileState> expected = UninterruptedClose(closing, changes);
    using State = std::pair<std::map<std::string, std::string>, std::string>;
    std::set<State> seen, finished;
    for (long long n = 1; n <= changes; ++n) {
        TestStation stopped;
        closing.make(stopped);
        stopped.keys.Type(closing.keys);
        {
            std::unique_ptr<FailingDisk> disk = CutAtChange(n, closePowerCut);
            EXPECT_THROW(RunClose(stopped.ctx), FileOperationsStopped);
        }
        std::map<std::string, FileState> left = StationFiles(stopped, closing.program);
        // Each state a close or its resume can be left in is finished once.
        if (!stopped.Exists(ClosePlanFileName) ||
            !seen.insert({Contents(left), Describe(left)}).second)
            continue;
        long long window = 0, resumeChanges = 0;
        {
            TestStation counted;
            closing.make(counted);
            counted.CopyFilesOf(stopped);
            PlanRecordWatch watch;
            EXPECT_EQ(RunAgain(counted, closing), 0);
            resumeChanges = watch.Counted();
            window = watch.secondRecord > 0 ? watch.secondRecord : resumeChanges;
        }
        for (bool resumePowerCut : {false, true}) {
            std::vector<long long> cuts;
            for (long long m = 1; m <= window; ++m) cuts.push_back(m);
            if (resumePowerCut) cuts.push_back(resumeChanges + 1);
            for (long long m : cuts) {
                std::string what =
                    std::string(closing.what) + (closePowerCut ? ", power cut" : ", stopped") +
                    " at change " + std::to_string(n) + ", its resume " +
                    (resumePowerCut ? "power cut" : "stopped") +
                    (m > resumeChanges ? " after it" : " at change " + std::to_string(m));
                TestStation st;
                closing.make(st);
                st.CopyFilesOf(stopped);
                if (m > resumeChanges) {
                    PowerCutDisk disk(ChangesFailFrom(0), {.tornTails = true});
                    EXPECT_EQ(RunAgain(st, closing), 0) << what;
                    disk.CutPower();
                } else {
                    std::unique_ptr<FailingDisk> disk = CutAtChange(m, resumePowerCut);
                    EXPECT_THROW(RunAgain(st, closing), FileOperationsStopped) << what;
                }
                std::map<std::string, FileState> cutOff = StationFiles(st, closing.program);
                if (!finished.insert({Contents(cutOff), Describe(cutOff)}).second) continue;
                if (st.Exists(ClosePlanFileName) || cutOff != expected) {
                    EXPECT_EQ(RunAgain(st, closing), 0) << what << "\n" << st.screen().Text();
                }
                std::map<std::string, FileState> files = StationFiles(st, closing.program);
                EXPECT_EQ(files, expected) << what << ":\n" << Describe(files);
            }
        }
    }
    EXPECT_GT(seen.size(), 20u);
}

// The second year's close, which has every kind of step the first has and the archive's
// moves besides, in a program directory below the one its record and TFC.CFN are in.
TEST(ClosePlan, ResumeOfAKilledCloseCutAtEachOfItsChangesFinishesIt) {
    ExpectResumeCutAtEachChangeToFinish(OwnProgramDirectory, false);
}

TEST(ClosePlan, ResumeOfAPowerCutCloseCutAtEachOfItsChangesFinishesIt) {
    ExpectResumeCutAtEachChangeToFinish(OwnProgramDirectory, true);
}

// A file the close was moving to the archive that is in neither place stops the resumed
// close with exit status 1, saying so; the step stays to do, and once the file is back
// the next run finishes the close, the archived file keeping its time of last change.
TEST(ClosePlan, ResumeFindingAMovedFileInNeitherPlaceStopsAndSaysSo) {
    TestStation st;
    MakeSecondMarch(st);
    st.keys.Type(SecondYearCloseKeys);
    // Stopped as the first move begins: the plan records the copy of the log as done.
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 500);
        TestStation probe;
        MakeSecondMarch(probe);
        probe.keys.Type(SecondYearCloseKeys);
        FailingDisk disk(StopAtChange(n));
        EXPECT_THROW(RunClose(probe.ctx), FileOperationsStopped);
        if (probe.Exists("ARCHIVE")) {
            FailingDisk stop(StopAtChange(n));
            EXPECT_THROW(RunClose(st.ctx), FileOperationsStopped);
            break;
        }
    }
    ASSERT_NE(st.ReadFile(ClosePlanFileName).find("ARCHIVE 2025 MAR_TFC.001"), std::string::npos);
    std::string lost = st.ReadFile("MAR_TFC.001");
    std::filesystem::remove(st.Path("MAR_TFC.001"));
    std::string plan = st.ReadFile(ClosePlanFileName);

    Rerun stopped(st);
    stopped.keys.Type("Y");
    EXPECT_EQ(RunClose(stopped.ctx), 1);
    std::string shown = stopped.ctx.screen.Text();
    EXPECT_NE(shown.find("MAR_TFC.001 IS IN NEITHER THE PROGRAM DIRECTORY NOR ARCHIVE\\2025:\n"
                         "THE FILE HAS BEEN LOST."),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("FILE NOT FOUND"), std::string::npos) << shown;
    EXPECT_EQ(st.ReadFile(ClosePlanFileName), plan);

    st.WriteFile("MAR_TFC.001", lost);
    SetChangedDate(st.Path("MAR_TFC.001"), 2025, 3, 31);
    Rerun finished(st);
    finished.keys.Type(ResumeKeys);
    EXPECT_EQ(RunClose(finished.ctx), 0) << finished.ctx.screen.Text();
    EXPECT_FALSE(st.Exists(ClosePlanFileName));
    EXPECT_EQ(st.ReadFile("ARCHIVE/2025/MAR_TFC.001"), lost);
    int year = 0;
    EXPECT_EQ(ReadYearChanged(st.Path("ARCHIVE/2025/MAR_TFC.001"), year), DosError::None);
    EXPECT_EQ(year, 2025);
}

TEST(ClosePlan, CloseFailingAtEachFileChangeIsReportedAndFinishedByTheNextRun) {
    for (const Closing& closing : Closings) {
        long long changes = 0;
        std::map<std::string, std::string> expected =
            Contents(UninterruptedClose(closing, changes));
        for (long long n = 1; n <= changes; ++n) {
            std::string what = std::string(closing.what) + ", change " + std::to_string(n);
            TestStation st;
            closing.make(st);
            st.keys.Type(closing.keys);
            int exitCode = 0;
            {
                FailingDisk disk(ChangesFailFrom(n));
                exitCode = RunClose(st.ctx);
            }
            // A refused attribute change is reported and the close goes on; any other
            // failure ends it with the disk-full report, and the next run finishes it.
            if (exitCode == 1) {
                EXPECT_NE(st.screen().Text().find("DISK FULL"), std::string::npos)
                    << what << "\n"
                    << st.screen().Text();
                EXPECT_EQ(RunAgain(st, closing), 0) << what << "\n" << st.screen().Text();
            } else {
                EXPECT_EQ(exitCode, 0) << what;
            }
            std::map<std::string, FileState> files = StationFiles(st);
            EXPECT_EQ(Contents(files), expected) << "failed at " << what << ":\n"
                                                 << Describe(files);
        }
    }
}

// A disk that refuses every change from one on, as one remounted read-only after an
// error: the close ends with its report, and the next run, on a disk that works again,
// finishes it.
TEST(ClosePlan, CloseOnADiskThatRefusesEveryChangeFromOneOnIsFinishedByTheNextRun) {
    for (const Closing& closing : Closings) {
        long long changes = 0;
        std::map<std::string, std::string> expected =
            Contents(UninterruptedClose(closing, changes));
        for (int errnoValue : {ENOSPC, EIO, EACCES}) {
            for (long long n = 1; n <= changes; ++n) {
                std::string what = std::string(closing.what) + ", " + std::to_string(errnoValue) +
                                   " from change " + std::to_string(n);
                TestStation st;
                closing.make(st);
                st.keys.Type(closing.keys);
                int exitCode = 0;
                {
                    FailingDisk disk(ChangesFailFrom(n, errnoValue, true));
                    exitCode = RunClose(st.ctx);
                }
                if (exitCode != 0 || st.Exists(ClosePlanFileName)) {
                    EXPECT_EQ(RunAgain(st, closing), 0) << what << "\n" << st.screen().Text();
                }
                std::map<std::string, FileState> files = StationFiles(st);
                EXPECT_EQ(Contents(files), expected) << what << ":\n" << Describe(files);
            }
        }
    }
}

TEST(ClosePlan, StoppedCloseShowsWhatIsDoneAndWaitsForY) {
    // Stopped in the middle of the renames: before the change that makes the third.
    long long third = 1;
    // Finds the first stop that leaves the third saved name on the disk. Were the third rename
    // change 12, a stop at 12 would come before it and a stop at 13 after it, so the loop would
    // end with 13. Each pass needs a new station, since a stopped close has already changed files.
    for (;; ++third) {
        // Ends the test, instead of searching without end, if the third saved name does not turn
        // up.
        ASSERT_LT(third, 500);
        TestStation probe;
        MakeMarch(probe);
        probe.keys.Type(CloseKeys);
        FailingDisk disk(StopAtChange(third));
        EXPECT_THROW(RunClose(probe.ctx), FileOperationsStopped);
        if (probe.Exists("MAR_TFC.003")) break;
    }
    TestStation st;
    MakeMarch(st);
    st.keys.Type(CloseKeys);
    {
        // One change earlier is the third rename itself, so the stop leaves two files renamed and
        // the third under its old name.
        FailingDisk disk(StopAtChange(third - 1));
        EXPECT_THROW(RunClose(st.ctx), FileOperationsStopped);
    }
    ASSERT_TRUE(st.Exists("MAR_TFC.002"));
    ASSERT_TRUE(st.Exists("#KEEPTFC.003"));
    auto before = StationFiles(st);

    Rerun declined(st);
    declined.keys.Type("n");
    EXPECT_EQ(RunClose(declined.ctx), 0);
    // The screen as it stood when the first key was awaited, with the question still open. The
    // answer to the n is read from the screen left at the end of the run.
    const Screen& shown = declined.keys.ShownAtKey(0);
    EXPECT_EQ(shown.RowText(1), "THE MONTH-END CLOSE FOR MAR WAS STOPPED BEFORE IT WAS FINISHED.");
    EXPECT_EQ(shown.RowText(3), "WHAT IS DONE AND WHAT REMAINS:");
    EXPECT_EQ(shown.RowText(5),
              "   DONE       LIFT THE READ-ONLY ATTRIBUTE OF THE PROGRAM DIRECTORY'S FILES");
    EXPECT_EQ(shown.RowText(6), "   DONE       COPY MSGLOG.DTA TO MSGLOG.OLD");
    // The files ending in .001 and .002 have their saved names, while #KEEPTFC.003 and MSGLOG.DTA
    // still wait.
    EXPECT_EQ(shown.RowText(7), "   2 OF 4     RENAME THE PERIOD'S 4 FILES TO THEIR SAVED NAMES");
    EXPECT_EQ(shown.RowText(8), "   TO DO      ASK WHETHER TO RE-INSTALL 'TFCDESK'");
    EXPECT_EQ(shown.RowText(10), "FINISH THE CLOSE NOW (Y/N)? _");
    EXPECT_EQ(declined.ctx.screen.RowText(12),
              "THE CLOSE IS STILL NOT FINISHED.  'TFCDESK' WILL NOT START UNTIL IT IS:");
    // Declining changes no file, so the close can still be finished from the same point by the run
    // below.
    EXPECT_EQ(StationFiles(st), before);

    Rerun finished(st);
    finished.keys.Type(ResumeKeys);
    EXPECT_EQ(RunClose(finished.ctx), 0);
    const Screen& renames = finished.keys.ShownAtKey(1);
    // The list shows the whole set of renames, including #KEEPTFC.001, which was done before the
    // stop.
    EXPECT_EQ(renames.RowText(4), "#KEEPTFC.001  ===>  MAR_TFC.001");
    EXPECT_EQ(renames.RowText(7), "MSGLOG.DTA    ===>  MSGLOG.MAR");
    EXPECT_FALSE(st.Exists(ClosePlanFileName));
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(ReinstalledConfig()));
}

TEST(ClosePlan, UnreadablePlanIsReportedAndNothingChanged) {
    TestStation st;
    MakeMarch(st);
    // Each line has a proper form, but DONE 7 counts more steps than the plan lists, which names
    // no file and has just the REINSTALL line.
    st.WriteLines(ClosePlanFileName, {"MONTHEND CLOSE PLAN", "MONTH MAR", "PROGRAM .",
                                      "REINSTALL ?", "DONE 7", "END"});
    auto before = StationFiles(st);
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_EQ(st.Row(1), "THE RECORD OF AN UNFINISHED CLOSE, 'CLOSE.PLN', CANNOT BE READ.");
    // The plan is left as it was and no new close is begun over it, as it is the record of how far
    // the earlier one came.
    EXPECT_EQ(StationFiles(st), before);
}

// A plan's names are data: one that leads out of the station, as written, through "..",
// or through a link, is never unlocked, copied or renamed.
TEST(ClosePlan, PlanNamingAFileOutsideTheStationIsDamaged) {
    TestStation victim;
    victim.WriteFile("x", "outside");
    ::chmod(victim.Path("x").c_str(), 0444);
    const std::string up = "..\\" + std::filesystem::path(victim.dir).filename().string();
    struct Case {
        std::string program;
        std::vector<std::string> names;
        std::string shown;
    };
    const Case cases[] = {
        {victim.dir, {"x"}, victim.dir + "\\MSGLOG.DTA"},
        {".", {up + "\\x"}, ".\\" + up + "\\x"},
        {".", {"LINK"}, ".\\LINK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0]);
        TestStation st;
        MakeMarch(st);
        std::filesystem::create_symlink(victim.Path("x"), st.Path("LINK"));
        std::vector<std::string> lines = {"MONTHEND CLOSE PLAN", "MONTH MAR",
                                          "PROGRAM " + c.program};
        for (const std::string& name : c.names) lines.push_back("UNLOCK " + name);
        for (const std::string& name : c.names) lines.push_back("RENAME " + name);
        lines.insert(lines.end(), {"REINSTALL ?", "DONE 0", "END"});
        st.WriteLines(ClosePlanFileName, lines);
        auto before = StationFiles(st);
        st.keys.Type(ResumeKeys);
        EXPECT_EQ(RunClose(st.ctx), 1);
        EXPECT_EQ(st.Row(1), "THE RECORD OF AN UNFINISHED CLOSE, 'CLOSE.PLN', CANNOT BE READ.");
        EXPECT_EQ(st.Row(2), "IT NAMES A FILE OUTSIDE THE STATION'S DIRECTORIES:");
        EXPECT_EQ(st.Row(3), "  " + c.shown);
        EXPECT_EQ(StationFiles(st), before) << Describe(StationFiles(st));
        EXPECT_EQ(victim.AllFiles(), (std::map<std::string, std::string>{{"x", "outside"}}));
        EXPECT_TRUE(IsReadOnly(victim.Path("x")));
    }
}

// A link where the plan names a file of the period, one that leads nowhere yet or to
// another file of the station, is damage too: a rename or copy would go through it.
TEST(ClosePlan, PlanNamingALinkIsDamaged) {
    TestStation victim;
    for (const char* name : {"DANGLING", "INSIDE"}) {
        SCOPED_TRACE(name);
        TestStation st;
        MakeMarch(st);
        std::filesystem::create_symlink(victim.Path("new"), st.Path("DANGLING"));
        std::filesystem::create_symlink("TFC.CFN", st.Path("INSIDE"));
        st.WriteLines(ClosePlanFileName, {"MONTHEND CLOSE PLAN", "MONTH MAR", "PROGRAM .",
                                          "UNLOCK MSGLOG.DTA", std::string("UNLOCK ") + name,
                                          "RENAME MSGLOG.DTA", "REINSTALL ?", "DONE 0", "END"});
        auto before = StationFiles(st);
        st.keys.Type(ResumeKeys);
        EXPECT_EQ(RunClose(st.ctx), 1);
        EXPECT_EQ(st.Row(1), "THE RECORD OF AN UNFINISHED CLOSE, 'CLOSE.PLN', CANNOT BE READ.");
        EXPECT_EQ(st.Row(2), "IT NAMES A LINK WHERE A FILE OF THE STATION SHOULD BE:");
        EXPECT_EQ(st.Row(3), std::string("  .\\") + name);
        EXPECT_EQ(StationFiles(st), before);
        EXPECT_TRUE(victim.AllFiles().empty());
    }
}

// A link in the program directory to a file elsewhere is no file of the period: the
// close leaves the file it leads to as it is.
TEST(ClosePlan, CloseLeavesAFileALinkLeadsToOutsideTheStationAlone) {
    TestStation victim;
    victim.WriteFile("x", "outside");
    ::chmod(victim.Path("x").c_str(), 0444);
    TestStation st;
    MakeMarch(st);
    std::filesystem::create_symlink(victim.Path("x"), st.Path("LINK"));
    st.keys.Type(CloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    EXPECT_FALSE(st.Exists(ClosePlanFileName));
    EXPECT_TRUE(IsReadOnly(victim.Path("x")));
    EXPECT_EQ(victim.AllFiles(), (std::map<std::string, std::string>{{"x", "outside"}}));
}

// An archive folder that is a link to a directory elsewhere would take last year's files
// out of the station: the move is refused and the file stays where it is.
TEST(ClosePlan, CloseMovesNothingThroughAnArchiveFolderThatIsALink) {
    TestStation victim;
    TestStation st;
    MakeSecondMarch(st);
    std::filesystem::create_symlink(victim.dir, st.Path("ARCHIVE"));
    st.keys.Type(SecondYearCloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_NE(st.ctx.screen.Text().find("MOVING MAR_TFC.001 TO ARCHIVE\\2025\\MAR_TFC.001 FAILED:"),
              std::string::npos)
        << st.ctx.screen.Text();
    EXPECT_EQ(st.ReadFile("MAR_TFC.001"), "A YEAR AGO\r\n");
    EXPECT_TRUE(victim.AllFiles().empty());
}

// A link to a file of the traffic directory lies in the station, but it is no file of
// the period: the close's unlock leaves the file it leads to read-only.
TEST(ClosePlan, CloseLeavesTheProtectionOfAFileALinkLeadsToAlone) {
    TestStation st;
    MakeMarch(st);
    st.WriteFile("TRAFFIC/NOTES", "notes");
    ::chmod(st.Path("TRAFFIC/NOTES").c_str(), 0444);
    std::filesystem::create_symlink(st.Path("TRAFFIC/NOTES"), st.Path("LINK"));
    st.keys.Type(CloseKeys);
    EXPECT_EQ(RunClose(st.ctx), 0);
    EXPECT_FALSE(st.Exists(ClosePlanFileName));
    EXPECT_TRUE(IsReadOnly(st.Path("TRAFFIC/NOTES")));
}

TEST(ClosePlan, CloseIsNotGoneOnWithoutItsProgramDirectory) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // DONE 2 covers the UNLOCK and the COPY line, so the rename would come next. The directory
    // STICK is not made on this station, and the run must notice that before it touches a file.
    st.WriteLines(ClosePlanFileName,
                  {"MONTHEND CLOSE PLAN", "MONTH MAR", "PROGRAM STICK", "UNLOCK MSGLOG.DTA",
                   "COPY MSGLOG.DTA", "RENAME MSGLOG.DTA", "REINSTALL ?", "DONE 2", "END"});
    auto before = StationFiles(st);
    EXPECT_EQ(RunClose(st.ctx), 1);
    EXPECT_EQ(st.Row(2), "THE PROGRAM DIRECTORY STICK IS NOT THERE:");
    EXPECT_EQ(st.Row(3), "PATH NOT FOUND");
    EXPECT_EQ(StationFiles(st), before);
}

TEST(ClosePlan, PlanTextRoundTripsAndDamageIsRefused) {
    ClosePlan plan;
    plan.month = "MAR";
    plan.programDirectory = "C:\\TFC";
    plan.unlockNames = {"#KEEPTFC.001", "MSGLOG.DTA", "TFC.CFN"};
    plan.copyLog = true;
    plan.renameNames = {"#KEEPTFC.001", "MSGLOG.DTA"};
    plan.reinstall = 'Y';
    // Three unlocks, one copy and two renames make 6, so the re-installation is the one step left.
    plan.stepsDone = 6;
    std::string text = FormatClosePlan(plan);
    EXPECT_EQ(text,
              CrLf({"MONTHEND CLOSE PLAN", "MONTH MAR", "PROGRAM C:\\TFC", "UNLOCK #KEEPTFC.001",
                    "UNLOCK MSGLOG.DTA", "UNLOCK TFC.CFN", "COPY MSGLOG.DTA", "RENAME #KEEPTFC.001",
                    "RENAME MSGLOG.DTA", "REINSTALL Y", "DONE 6", "END"}));
    std::vector<std::string> lines = {
        "MONTHEND CLOSE PLAN", "MONTH MAR",      "PROGRAM C:\\TFC", "UNLOCK #KEEPTFC.001",
        "UNLOCK MSGLOG.DTA",   "UNLOCK TFC.CFN", "COPY MSGLOG.DTA", "RENAME #KEEPTFC.001",
        "RENAME MSGLOG.DTA",   "REINSTALL Y",    "DONE 6",          "END"};
    ClosePlan read;
    ASSERT_TRUE(ParseClosePlan(lines, read));
    // Writing the plan out again compares every field that has a place in the text.
    EXPECT_EQ(FormatClosePlan(read), text);

    struct Damage {
        size_t line;
        const char* text;
    };
    // Each entry spoils one line of a good plan, so a refusal can be laid to that line. MONTH mar
    // shows that case counts, and DONE 6x that the count must be a number to its end.
    const Damage damages[] = {{1, "MONTH MARCH"},   {1, "MONTH mar"}, {9, "REINSTALL YES"},
                              {10, "DONE"},         {10, "DONE 6x"},  {6, "COPY MSGLOG.OLD"},
                              {0, "MONTHEND PLAN"}, {11, "ENDS"}};
    for (const Damage& d : damages) {
        std::vector<std::string> damaged = lines;
        damaged[d.line] = d.text;
        EXPECT_FALSE(ParseClosePlan(damaged, read)) << d.text;
    }
    std::vector<std::string> shortened(lines.begin(), lines.end() - 1);
    EXPECT_FALSE(ParseClosePlan(shortened, read));
    // Cut short in its count of steps ("DONE 16" to "DONE 1"), a plan would read as fewer done.
    std::vector<std::string> cutInCount = shortened;
    // DONE 1 is a proper line in itself, so the missing END is what shows that the text was cut.
    cutInCount.back() = "DONE 1";
    EXPECT_FALSE(ParseClosePlan(cutInCount, read));
    std::vector<std::string> longer = lines;
    // The added line is well formed, but nothing may follow END.
    longer.push_back("RENAME TFC.CFN");
    EXPECT_FALSE(ParseClosePlan(longer, read));
}

TEST(ClosePlan, ArchiveMovesRoundTripAndOnlyAListedFileMoves) {
    std::vector<std::string> lines = {"MONTHEND CLOSE PLAN",
                                      "MONTH MAR",
                                      "PROGRAM .",
                                      "UNLOCK MSGLOG.DTA",
                                      "UNLOCK MSGLOG.MAR",
                                      "COPY MSGLOG.DTA",
                                      "ARCHIVE 2025 MSGLOG.MAR",
                                      "RENAME MSGLOG.DTA",
                                      "REINSTALL ?",
                                      "DONE 2",
                                      "END"};
    ClosePlan read;
    ASSERT_TRUE(ParseClosePlan(lines, read));
    EXPECT_EQ(read.archiveMoves, (std::vector<ArchiveMove>{{2025, "MSGLOG.MAR"}}));
    EXPECT_EQ(FormatClosePlan(read), CrLf(lines));
    for (const char* damage :
         {"ARCHIVE 2025 TFC.CFN", "ARCHIVE 2025 ..\\MSGLOG.MAR", "ARCHIVE 25 MSGLOG.MAR",
          "ARCHIVE 2025", "ARCHIVE 20x5 MSGLOG.MAR", "ARCHIVE 0999 MSGLOG.MAR"}) {
        std::vector<std::string> damaged = lines;
        damaged[6] = damage;
        EXPECT_FALSE(ParseClosePlan(damaged, read)) << damage;
    }
}

TEST(ClosePlan, SavedNames) {
    // The month becomes the extension of MSGLOG, but for the kept files it takes the place of
    // #KEEP, with an underscore, and the number stays. Small letters are accepted and come out as
    // capitals, and a name without an extension gets none.
    const std::pair<const char*, const char*> cases[] = {
        {"MSGLOG.DTA", "MSGLOG.JAN"},
        {"#KEEPTFC.001", "JAN_TFC.001"},
        {"#keeptfc.012", "JAN_TFC.012"},
        {"#KEEPTFC", "JAN_TFC"},
    };
    for (const auto& [name, saved] : cases) EXPECT_EQ(SavedName(name, "JAN"), saved) << name;
}
