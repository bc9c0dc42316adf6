// SPDX-License-Identifier: GPL-3.0-or-later
// Every job that writes the station's files, stopped before each of its file changes as a
// kill or a power cut would stop it, or meeting a disk that refuses every change from one
// on: the station starts afterwards, and is exactly as before the job or as after it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "console/kit.h"
#include "formats/journal.h"
#include "formats/traffic_message.h"
#include "msglog/log_edit.h"
#include "msglog/log_sent.h"
#include "shell/colours.h"
#include "shell/destinations.h"
#include "shell/shell.h"
#include "station/station_config_file.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/messages.h"
#include "support/power_cut_disk.h"
#include "support/station.h"
#include "traffic/manual_logging.h"
#include "traffic/refile.h"

namespace {

using Files = std::map<std::string, std::string>;

// A later start of tfcdesk on the same station, with a keyboard of its own.
struct Restart {
    explicit Restart(TestStation& st)
        : keys(st.clock), ctx(keys, st.speaker, st.printer, st.clock) {
        ctx.workingDirectory = st.dir;
    }
    ScriptedTerminal keys;
    Context ctx;
};

// The journal, in the program directory of either kind of station.
bool JournalThere(const TestStation& st) {
    return st.Exists(JournalName) || st.Exists(std::string("PROG/") + JournalName);
}

// Starts tfcdesk, which finishes what the job left, up to its main menu; there the
// script ends, so that nothing the menu's commands or the quit write hides what the
// start left. A job taken back is said so on one screen first.
void Start(TestStation& st, const std::string& source, const std::string& sourceBytes,
           const std::string& what) {
    Restart again(st);
    bool takenBack = JournalThere(st) && st.Exists(source) && st.ReadFile(source) == sourceBytes;
    // The pause keeps the first key from being taken for the end of the title.
    again.keys.Idle(1).Type(takenBack ? " " : "");
    EXPECT_THROW(RunTfcdesk(again.ctx), std::runtime_error) << what;
    const auto& asked = again.keys.AskedScreens();
    ASSERT_FALSE(asked.empty()) << what;
    EXPECT_EQ(asked.back().screen.RowText(19), "ENTER CHOICE BY LETTER _")
        << what << "\n"
        << asked.back().screen.Text();
    if (takenBack) {
        EXPECT_NE(asked.front().screen.RowText(1).find("HAS BEEN TAKEN BACK"), std::string::npos)
            << what << "\n"
            << asked.front().screen.Text();
    }
}

struct Job {
    std::function<void(TestStation&)> make;
    // Types the keys and runs the command; the keys hold one more for each failure report.
    std::function<void(TestStation&)> run;
    std::string source;  // the file the job works from, relative to the station
};

void RunJob(const Job& job, TestStation& st) {
    try {
        job.run(st);
    } catch (const ProgramEnd&) {
        // A job whose journal stays ends the program.
    }
}

// The station as the next start leaves it, the job run before without a fault, or not.
Files Settled(const Job& job, bool run, long long* changes = nullptr) {
    TestStation st;
    job.make(st);
    if (run) {
        FailingDisk counting(ChangesFailFrom(0));
        RunJob(job, st);
        if (changes) *changes = FileOperationsCounted();
    }
    Start(st, job.source, st.ReadFile(job.source), "settled");
    return st.AllFiles();
}

std::string Differences(const Files& files, const Files& before, const Files& after) {
    std::string text;
    for (const auto& [name, bytes] : files) {
        auto b = before.find(name), a = after.find(name);
        if ((b == before.end() || b->second != bytes) && (a == after.end() || a->second != bytes))
            text += name + " (" + std::to_string(bytes.size()) + " bytes)\n";
    }
    return text;
}

void ExpectBeforeOrAfterAtEveryChange(const Job& job) {
    long long changes = 0;
    Files before = Settled(job, false);
    Files after = Settled(job, true, &changes);
    ASSERT_NE(before, after);
    ASSERT_GT(changes, 1);
    struct Fault {
        const char* what;
        std::function<FileFault(long long)> at;
        bool powerCut = false;
    } faults[] = {
        {"stopped", [](long long n) { return StopAtChange(n); }},
        {"power cut", [](long long n) { return PowerCutAtChange(n); }, true},
        {"disk full", [](long long n) { return ChangesFailFrom(n, ENOSPC, true); }},
        {"i/o error", [](long long n) { return ChangesFailFrom(n, EIO, true); }},
        {"access denied", [](long long n) { return ChangesFailFrom(n, EACCES, true); }},
    };
    for (const Fault& fault : faults) {
        // The power also fails once the job has said it is done: then only after will do.
        for (long long n = 1; n <= changes + (fault.powerCut ? 1 : 0); ++n) {
            bool done = n > changes;
            std::string what = std::string(fault.what) +
                               (done ? " after the job" : " at change " + std::to_string(n));
            TestStation st;
            job.make(st);
            std::string source = st.ReadFile(job.source);
            {
                std::unique_ptr<FailingDisk> disk =
                    fault.powerCut ? std::make_unique<PowerCutDisk>(fault.at(n))
                                   : std::make_unique<FailingDisk>(fault.at(n));
                try {
                    RunJob(job, st);
                } catch (const FileOperationsStopped&) {
                }
                if (done) static_cast<PowerCutDisk&>(*disk).CutPower();
            }
            Start(st, job.source, source, what);
            Files files = st.AllFiles();
            EXPECT_TRUE(files == after || (!done && files == before))
                << what << ", neither as before nor as after:\n"
                << Differences(files, before, after);
            EXPECT_FALSE(JournalThere(st)) << what;
        }
    }
}

// The job cut, by a kill or the power, before each of its changes; the start after it
// cut the same ways before each of the start's own changes, and once it has reached the
// menu; then a start without a fault. The station is as before the job or as after it.
void ExpectTakeBackCutAtEveryChangeToEndBeforeOrAfter(const Job& job) {
    long long changes = 0;
    Files before = Settled(job, false);
    Files after = Settled(job, true, &changes);
    std::set<Files> seen, finished;
    long long takeBacks = 0;
    for (bool jobPowerCut : {false, true}) {
        for (long long n = 1; n <= changes; ++n) {
            TestStation stopped;
            job.make(stopped);
            std::string source = stopped.ReadFile(job.source);
            {
                std::unique_ptr<FailingDisk> disk = CutAtChange(n, jobPowerCut);
                try {
                    RunJob(job, stopped);
                } catch (const FileOperationsStopped&) {
                }
            }
            // Each state a job can be left in is taken back once, its take-back cut.
            if (!JournalThere(stopped) || !seen.insert(stopped.AllFiles()).second) continue;
            long long startChanges = 0;
            {
                TestStation counted;
                counted.CopyFilesOf(stopped);
                FailingDisk counting(ChangesFailFrom(0));
                Start(counted, job.source, source, "counted");
                startChanges = FileOperationsCounted();
            }
            ++takeBacks;
            for (bool startPowerCut : {false, true}) {
                for (long long m = 1; m <= startChanges + (startPowerCut ? 1 : 0); ++m) {
                    std::string what =
                        std::string(jobPowerCut ? "power cut" : "stopped") + " at change " +
                        std::to_string(n) + ", its take-back " +
                        (startPowerCut ? "power cut" : "stopped") +
                        (m > startChanges ? " after it" : " at change " + std::to_string(m));
                    TestStation st;
                    st.CopyFilesOf(stopped);
                    if (m > startChanges) {
                        {
                            PowerCutDisk disk(ChangesFailFrom(0), {.tornTails = true});
                            Start(st, job.source, source, what);
                            disk.CutPower();
                        }
                        // What a take-back has said it did stays done.
                        EXPECT_FALSE(JournalThere(st)) << what << ": the journal came back";
                    } else {
                        Restart again(st);
                        again.keys.Idle(1);
                        std::unique_ptr<FailingDisk> disk = CutAtChange(m, startPowerCut);
                        EXPECT_THROW(RunTfcdesk(again.ctx), FileOperationsStopped) << what;
                    }
                    // Each state a take-back can be left in is started from once.
                    if (!finished.insert(st.AllFiles()).second) continue;
                    Start(st, job.source, source, what);
                    Files files = st.AllFiles();
                    EXPECT_TRUE(files == before || files == after)
                        << what << ", neither as before nor as after:\n"
                        << Differences(files, before, after);
                    EXPECT_FALSE(JournalThere(st)) << what;
                }
            }
        }
    }
    EXPECT_GT(takeBacks, 2);
}

std::vector<std::string> Message(const std::string& destination, const std::string& number) {
    std::vector<std::string> lines = GoodMessage();
    lines[0] = "*** " + destination;
    lines[1] = "DE AAX9ZZ NR " + number;
    return lines;
}

// A message as the refile leaves it in a destination file.
std::vector<std::string> Refiled(int serial) {
    return {"DE AAX1AA NR " + SerialText(serial) + " ",
            "R 121530Z DEC 26 ",
            "FM AAX9ZZ ",
            "TO JOHN DOE ",
            "GR 3 ",
            "BT ",
            "ONE TWO THREE ",
            "BT ",
            " ",
            "NNNN "};
}

// A station of two destinations; its program directory is its own, or where TFC.CFN is.
void MakeStation(TestStation& st, const std::string& program = ".") {
    std::vector<std::string> lines = TestStation::ConfigLines({"DALLAS", "DENVER"});
    lines[1] = program;
    st.WriteConfig(lines);
    st.UseDestinations({"DALLAS", "DENVER"});
    st.ctx.config.programDirectory = program;
}

// Five messages to two destination files: one there already and empty, one the refile
// makes, and a keep file that holds earlier traffic. With notes after the last message
// the edited file is replaced by them, not removed; there the program directory is not
// TFC.CFN's, and the keep file is a new one.
Job RefileOfFiveMessages(bool notes) {
    Job job;
    job.source = "TRAFFIC/MSGS";
    job.make = [notes](TestStation& st) {
        std::string program = notes ? "PROG" : ".";
        MakeStation(st, program);
        st.WriteFile(program + "/MSGLOG.DTA", LogBytes({1, 2, 3}));
        if (!notes) st.WriteLines("#KEEPTFC.001", {"EARLIER TRAFFIC"});
        st.WriteFile("TRAFFIC/&DALLAS", "");
        std::vector<std::string> lines;
        for (int i = 0; i < 5; ++i) {
            std::vector<std::string> m =
                Message(i % 2 ? "DENVER" : "DALLAS", "012" + std::to_string(i));
            lines.insert(lines.end(), m.begin(), m.end());
        }
        if (notes) lines.push_back("CALL AAX9YY AT 1800Z");
        st.WriteLines("TRAFFIC/MSGS", lines);
    };
    job.run = [notes](TestStation& st) {
        st.keys.Type("MSGS\r211600\r").Type(notes ? "Y" : "").Type(" ");
        RefileFile(st.ctx);
    };
    return job;
}

// Five messages logged as sent from one destination file whose archive holds earlier ones;
// the program directory TFC.CFN's, or one of its own.
Job WholeFileLoggingOfFiveMessages(const std::string& program = ".") {
    Job job;
    job.source = "TRAFFIC/&DALLAS";
    job.make = [program](TestStation& st) {
        MakeStation(st, program);
        st.WriteFile(program + "/MSGLOG.DTA", LogBytes({1, 2, 3, 4, 5, 6}));
        std::vector<std::string> lines;
        for (int serial = 2; serial <= 6; ++serial) {
            std::vector<std::string> m = Refiled(serial);
            lines.insert(lines.end(), m.begin(), m.end());
        }
        st.WriteLines("TRAFFIC/&DALLAS", lines);
        st.WriteLines("TRAFFIC/&DALLAS.SNT", Refiled(1));
    };
    job.run = [](TestStation& st) {
        st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" R");
        LogTrafficSent(st.ctx);
    };
    return job;
}

// A file holding last month's message besides this month's: the records are logged, the
// file stays where it is, unarchived, all or nothing.
TEST(InterruptedJobs, WholeFileLoggingOfAFileNotAllInThisMonthsLog) {
    Job job;
    job.source = "TRAFFIC/&DALLAS";
    job.make = [](TestStation& st) {
        MakeStation(st);
        st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3, 4}));
        std::vector<std::string> lines = Refiled(2);
        std::vector<std::string> old = Refiled(3);
        old[1] = "R 302200Z NOV 26 ";
        lines.insert(lines.end(), old.begin(), old.end());
        std::vector<std::string> fourth = Refiled(4);
        lines.insert(lines.end(), fourth.begin(), fourth.end());
        st.WriteLines("TRAFFIC/&DALLAS", lines);
    };
    job.run = [](TestStation& st) {
        st.keys.Type("F&DALLAS\rAAX9ZZ\r131600\r").Type(" R");
        LogTrafficSent(st.ctx);
    };
    ExpectBeforeOrAfterAtEveryChange(job);
}

// One message logged by itself: its record and its destination's count in TFC.CFN, which
// lies outside the program directory here.
Job LoggingOfOneMessage() {
    Job job;
    job.source = "TFC.CFN";
    job.make = [](TestStation& st) {
        MakeStation(st, "PROG");
        st.WriteFile("PROG/MSGLOG.DTA", LogBytes({1, 2, 3}));
        st.ctx.config.operatorInitials = "AB";
    };
    job.run = [](TestStation& st) {
        st.keys.Type("M2\raax9zz\r&dallas\r131600\r").Type("N").Type(" ");
        LogTrafficSent(st.ctx);
    };
    return job;
}

}  // namespace

TEST(InterruptedJobs, RefileOfFiveMessages) {
    for (bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "with notes after the messages" : "messages only");
        ExpectBeforeOrAfterAtEveryChange(RefileOfFiveMessages(notes));
    }
}

TEST(InterruptedJobs, WholeFileLoggingOfFiveMessages) {
    ExpectBeforeOrAfterAtEveryChange(WholeFileLoggingOfFiveMessages());
}

TEST(InterruptedJobs, LoggingOfOneMessage) {
    ExpectBeforeOrAfterAtEveryChange(LoggingOfOneMessage());
}

TEST(InterruptedJobs, ConfigurationSave) {
    Job job;
    job.source = "TFC.CFN";
    job.make = [](TestStation& st) { MakeStation(st); };
    job.run = [](TestStation& st) {
        st.ctx.config.destinations[1].sentCount = 7;
        st.keys.Type(" ");
        (void)SaveStationConfig(st.ctx);
    };
    ExpectBeforeOrAfterAtEveryChange(job);
}

// The jobs that write one file, or one record, at a time: each is there whole after a
// kill or a power cut, or not at all.
TEST(InterruptedJobs, JobsOfOneWrite) {
    auto withLog = [](TestStation& st) {
        MakeStation(st);
        st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    };
    struct Case {
        const char* what;
        std::function<void(TestStation&)> run;
        const char* source;
    } cases[] = {
        {"correction in E",
         [](TestStation& st) {
             st.keys.Type("E2\rDz\r\x1b").Type("R");
             EditLogMenu(st.ctx);
         },
         "MSGLOG.DTA"},
        {"void in E",
         [](TestStation& st) {
             st.keys.Type("E2\rAYab\r\x1b").Type("R");
             EditLogMenu(st.ctx);
         },
         "MSGLOG.DTA"},
        {"manual logging",
         [](TestStation& st) {
             st.keys.Type("aaz0zz\rr\r211530Z JUL 91\r12\r211600\r").Type("N");
             ManualLogging(st.ctx);
         },
         "MSGLOG.DTA"},
        {"destination added in F3",
         [](TestStation& st) {
             st.keys.Type("a").Type("alpha\r").Type("RR");
             EditDestinations(st.ctx);
         },
         "TFC.CFN"},
        {"colours restored in F2",
         [](TestStation& st) {
             // Kept by an earlier F2 that was not saved; this one restores them.
             st.ctx.config.settings.promptColour = 15;
             st.keys.Type("T").Press(keys::Right).Type("\rN").Type("\x1b\x1b");
             EditColours(st.ctx);
         },
         "TFC.CFN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBeforeOrAfterAtEveryChange({.make = withLog, .run = c.run, .source = c.source});
    }
}

// The take-back at the next start, cut at each of its own changes after a job cut at
// each of its: the station ends as before the job or as after it.
TEST(InterruptedJobs, TakeBackOfARefileCutAtEachOfItsChanges) {
    ExpectTakeBackCutAtEveryChangeToEndBeforeOrAfter(RefileOfFiveMessages(false));
}

TEST(InterruptedJobs, TakeBackOfARefileKeepingNotesCutAtEachOfItsChanges) {
    ExpectTakeBackCutAtEveryChangeToEndBeforeOrAfter(RefileOfFiveMessages(true));
}

// Here TFC.CFN, which the take-back puts back, and the journal lie in two directories.
TEST(InterruptedJobs, TakeBackOfAWholeFileLoggingCutAtEachOfItsChanges) {
    ExpectTakeBackCutAtEveryChangeToEndBeforeOrAfter(WholeFileLoggingOfFiveMessages("PROG"));
}

TEST(InterruptedJobs, TakeBackOfALoggingOfOneMessageCutAtEachOfItsChanges) {
    ExpectTakeBackCutAtEveryChangeToEndBeforeOrAfter(LoggingOfOneMessage());
}
