// SPDX-License-Identifier: GPL-3.0-or-later
// An import stopped before each of its file changes, as a kill or a power cut would stop
// it, or meeting a disk that refuses every change from one on: after the next run the
// station holds no new edited file and no message remembered, or both.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "base/text.h"
#include "bridge/bridge_station.h"
#include "bridge/imported_list.h"
#include "support/failing_disk.h"
#include "support/power_cut_disk.h"

namespace {

using Files = std::map<std::string, std::string>;

void MakeStation(TestStation& st) {
    MakeBridgeStation(st);
    std::string text;
    for (const char* number : {"0001", "0002", "0003"})
        text += Joined(SentMessage(number, "AAX9YY"));
    st.WriteFile("rx/copy.txt", text);
    st.WriteFile("rx/mail.b2f",
                 "Mid: ABCDEFGHIJKL\r\nBody: 5\r\nDate: 2027/01/02 18:05\r\n"
                 "From: AAX7QQ\r\nTo: AAX9YY\r\n\r\nHELLO");
    std::filesystem::create_directory(st.Path("none"));
    // Earlier imports, refiled since.
    st.WriteFile(ImportedListName, "TEXT 0123456789ABCDEF 20270102T100000Z IMPORT.001\r\n");
}

const std::vector<std::string> ImportArgs = {"import", "--plain", "-d", "DENVER", "rx"};

// The next run, which finishes or takes back what the stopped one left, and takes in
// nothing itself.
void NextRun(const TestStation& st, const std::string& what) {
    TfcbridgeRun run = Bridge(st, {"import", "none"});
    EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.err;
}

Files Settled(bool imported, long long* changes = nullptr) {
    TestStation st;
    MakeStation(st);
    if (imported) {
        FailingDisk counting(ChangesFailFrom(0));
        EXPECT_EQ(Bridge(st, ImportArgs).exitCode, 0);
        if (changes) *changes = FileOperationsCounted();
    }
    NextRun(st, "settled");
    return st.AllFiles();
}

}  // namespace

TEST(InterruptedImport, StationHoldsNeitherOrBothOfTheEditedFileAndItsRememberedMessages) {
    long long changes = 0;
    Files before = Settled(false);
    Files after = Settled(true, &changes);
    ASSERT_NE(before, after);
    ASSERT_EQ(after.at("TRAFFIC/IMPORT.001").substr(0, 12), "*** DENVER\r\n");
    ASSERT_GT(changes, 4);
    struct Fault {
        const char* what;
        std::function<FileFault(long long)> at;
        bool powerCut = false;
    } faults[] = {
        {"stopped", [](long long n) { return StopAtChange(n); }},
        {"power cut", [](long long n) { return PowerCutAtChange(n); }, true},
        {"disk full", [](long long n) { return ChangesFailFrom(n, ENOSPC, true); }},
        {"i/o error", [](long long n) { return ChangesFailFrom(n, EIO, true); }},
    };
    for (const Fault& fault : faults) {
        for (long long n = 1; n <= changes + (fault.powerCut ? 1 : 0); ++n) {
            bool done = n > changes;
            std::string what = std::string(fault.what) +
                               (done ? " after the import" : " at change " + std::to_string(n));
            TestStation st;
            MakeStation(st);
            {
                std::unique_ptr<FailingDisk> disk =
                    fault.powerCut ? std::make_unique<PowerCutDisk>(fault.at(n))
                                   : std::make_unique<FailingDisk>(fault.at(n));
                try {
                    TfcbridgeRun run = Bridge(st, ImportArgs);
                    if (!done) {
                        EXPECT_NE(run.exitCode, 0) << what;
                    }
                } catch (const FileOperationsStopped&) {
                }
                if (done) static_cast<PowerCutDisk&>(*disk).CutPower();
            }
            NextRun(st, what);
            Files files = st.AllFiles();
            EXPECT_TRUE(files == after || (!done && files == before)) << what;
            // And the import run again takes in what is missing, once.
            EXPECT_EQ(Bridge(st, ImportArgs).exitCode, 0) << what;
            EXPECT_EQ(st.AllFiles(), after) << what;
        }
    }
}

// The run after a power cut in the import, cut in turn before each of its own changes:
// the run after that still leaves neither or both.
TEST(InterruptedImport, PowerCutWhileTheNextRunFinishesTheImportLeavesNeitherOrBoth) {
    long long changes = 0;
    Files before = Settled(false);
    Files after = Settled(true, &changes);
    for (long long n = 1; n <= changes + 1; ++n) {
        bool finished = false;
        for (long long m = 1; !finished && m <= 200; ++m) {
            std::string what = "power cut at change " + std::to_string(n) +
                               " of the import and at change " + std::to_string(m) +
                               " of the next run";
            TestStation st;
            MakeStation(st);
            {
                PowerCutDisk disk(PowerCutAtChange(n));
                try {
                    (void)Bridge(st, ImportArgs);
                } catch (const FileOperationsStopped&) {
                }
                if (n > changes) disk.CutPower();
            }
            {
                PowerCutDisk disk(PowerCutAtChange(m));
                try {
                    (void)Bridge(st, {"import", "none"});
                    finished = true;
                } catch (const FileOperationsStopped&) {
                }
                if (finished) disk.CutPower();
            }
            NextRun(st, what);
            Files files = st.AllFiles();
            EXPECT_TRUE(files == after || (n <= changes && files == before)) << what;
            EXPECT_EQ(Bridge(st, ImportArgs).exitCode, 0) << what;
            EXPECT_EQ(st.AllFiles(), after) << what;
        }
        EXPECT_TRUE(finished) << "the run after a power cut at change " << n << " never ends";
    }
}

// A journal that is not whole, or names a file outside the traffic directory, is left as
// it is for the operator, and so is everything else.
TEST(InterruptedImport, DamagedJournalIsRefusedAndTouchesNothing) {
    const char* journals[] = {
        "FILE IMPORT.002\r\nSIZE 51\r\n",
        "FILE IMPORT.002\r\nSIZE 51\r\nTEXT 354E82B1FFEC18E8 20270103T033400Z IMP",
        "FILE ../IMPORT.002\r\nSIZE 51\r\nEND\r\n",
        "FILE /tmp/IMPORT.002\r\nSIZE 51\r\nEND\r\n",
        "FILE IMPORT.002\r\nSIZE -1\r\nEND\r\n",
        "FILE IMPORT.002\r\nSIZE 1234567890123456\r\nEND\r\n",
        "SIZE 51\r\nFILE IMPORT.002\r\nEND\r\n",
        "TEXT 354E82B1FFEC18E8 20270103T033400Z IMPORT.002\r\nEND\r\n",
    };
    for (const char* journal : journals) {
        TestStation st;
        MakeStation(st);
        st.WriteFile(ImportJournalName, journal);
        st.WriteFile(std::string("TRAFFIC/") + ImportTemporaryName, "*** DENVER\r\n");
        Files before = st.AllFiles();
        TfcbridgeRun run = Bridge(st, ImportArgs);
        EXPECT_EQ(run.exitCode, 1) << journal;
        EXPECT_TRUE(run.err.starts_with("tfcbridge: IMPORTED.JNL is damaged")) << run.err;
        Files after = st.AllFiles();
        after.erase(ImportedLockName);
        EXPECT_EQ(after, before) << journal;
    }
}

// One change failing, each in turn: what the run says of the edited file is what the
// traffic directory holds, and the next run settles the rest.
TEST(InterruptedImport, OneFailedChangeIsReportedAsWhatBecameOfTheEditedFile) {
    long long changes = 0;
    Files before = Settled(false);
    Files after = Settled(true, &changes);
    for (long long n = 1; n <= changes; ++n) {
        std::string what = "i/o error at change " + std::to_string(n);
        TestStation st;
        MakeStation(st);
        TfcbridgeRun run;
        {
            FailingDisk disk(ChangesFailFrom(n, EIO));
            run = Bridge(st, ImportArgs);
        }
        bool written = st.Exists("TRAFFIC/IMPORT.001");
        if (Contains(run.err, "could not be written")) {
            EXPECT_FALSE(written) << what;
        }
        if (Contains(run.err, "was written")) {
            EXPECT_TRUE(written) << what;
        }
        NextRun(st, what);
        Files files = st.AllFiles();
        EXPECT_TRUE(files == after || (!written && files == before)) << what << "\n" << run.err;
    }
}
