// SPDX-License-Identifier: GPL-3.0-or-later
// The file helper: reads and listings that fail, appends and take-backs, and the
// changes a close makes (renames that never replace, verified copies, files made only
// where there are none) with the test hooks that stop or fail them.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "base/text.h"
#include "platform/host_path.h"
#include "support/failing_disk.h"
#include "support/power_cut_disk.h"
#include "support/station.h"

TEST(Files, RenameNeverReplacesAFileOfTheNewName) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", "log");
    st.WriteFile("MSGLOG.JAN", "a year ago");
    EXPECT_EQ(RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.JAN")), DosError::FileExists);
    EXPECT_EQ(st.ReadFile("MSGLOG.JAN"), "a year ago");
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "log");
    EXPECT_EQ(RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.FEB")), DosError::None);
    EXPECT_EQ(st.ReadFile("MSGLOG.FEB"), "log");
    EXPECT_FALSE(st.Exists("MSGLOG.DTA"));
    EXPECT_EQ(RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.MAR")), DosError::FileNotFound);
}

TEST(Files, VerifiedCopyReplacesTheTargetWhole) {
    TestStation st;
    std::string log(8000 * 73, 'x');
    st.WriteFile("MSGLOG.DTA", log);
    st.WriteFile("MSGLOG.OLD", "older");
    EXPECT_EQ(CopyFileVerified(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.OLD")), DosError::None);
    EXPECT_EQ(st.ReadFile("MSGLOG.OLD"), log);
    EXPECT_FALSE(st.Exists("MSGLOG.OLD.$$$"));
    EXPECT_EQ(CopyFileVerified(st.Path("NONE.DTA"), st.Path("MSGLOG.OLD")), DosError::FileNotFound);
    ::chmod(st.Path("MSGLOG.OLD").c_str(), 0444);
    EXPECT_EQ(CopyFileVerified(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.OLD")),
              DosError::AccessDenied);
    EXPECT_EQ(st.ReadFile("MSGLOG.OLD"), log);
}

TEST(Files, CreateFileIfMissingLeavesAnExistingFileAlone) {
    TestStation st;
    EXPECT_EQ(CreateFileIfMissing(st.Path("#KEEPTFC.001")), DosError::None);
    EXPECT_EQ(SizeOf(st.Path("#KEEPTFC.001")), 0);
    st.WriteFile("MSGLOG.DTA", "records");
    EXPECT_EQ(CreateFileIfMissing(st.Path("MSGLOG.DTA")), DosError::None);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "records");
    EXPECT_EQ(CreateFileIfMissing(st.Path("TRAFFIC")), DosError::AccessDenied);
    EXPECT_EQ(CreateFileIfMissing(st.Path("NODIR/#KEEPTFC.001")), DosError::FileNotFound);
}

// A file made whole is never made over one that is there, nor over one that another
// program is making; a failure leaves neither the file nor its temporary file.
TEST(Files, CreateWholeFileNeverReplacesAndLeavesNothingWhenItFails) {
    TestStation st;
    EXPECT_EQ(CreateWholeFile(st.Path("TFCWRITE.JNL"), "mine"), DosError::None);
    EXPECT_EQ(st.ReadFile("TFCWRITE.JNL"), "mine");
    EXPECT_FALSE(st.Exists("TFCWRITE.JNL.$$$"));
    EXPECT_EQ(CreateWholeFile(st.Path("TFCWRITE.JNL"), "another"), DosError::FileExists);
    EXPECT_EQ(st.ReadFile("TFCWRITE.JNL"), "mine");
    EXPECT_FALSE(st.Exists("TFCWRITE.JNL.$$$"));
    st.WriteFile("NEW.JNL.$$$", "being made");
    EXPECT_EQ(CreateWholeFile(st.Path("NEW.JNL"), "another"), DosError::FileExists);
    EXPECT_EQ(st.ReadFile("NEW.JNL.$$$"), "being made");
    EXPECT_FALSE(st.Exists("NEW.JNL"));
    // Each of its changes failing in turn: the file whole, or nothing.
    for (long long n = 1; n <= 12; ++n) {
        DosError error;
        {
            FailingDisk disk(ChangesFailFrom(n));
            error = CreateWholeFile(st.Path("FULL.JNL"), "whole");
        }
        if (error == DosError::None)
            EXPECT_EQ(st.ReadFile("FULL.JNL"), "whole") << n;
        else
            EXPECT_FALSE(st.Exists("FULL.JNL")) << n;
        EXPECT_FALSE(st.Exists("FULL.JNL.$$$")) << n;
        std::filesystem::remove(st.Path("FULL.JNL"));
    }
}

// A change fault strikes one change and may stand alone; a stop comes before the
// change and refuses everything after it, as the end of the process would.
TEST(Files, ChangeFaultFailsOrStopsTheChosenChangeOnly) {
    TestStation st;
    st.WriteFile("A", "a");
    FileFault fault;
    fault.kinds = FileChanges;
    fault.onward = false;
    fault.errnoValue = ENOSPC;
    {
        // The temporary file opened, written, synced, then renamed over A.
        fault.failFrom = 4;
        FailingDisk disk(fault);
        EXPECT_EQ(ReplaceFile(st.Path("A"), "b"), DosError::DiskFull);
        EXPECT_EQ(st.ReadFile("A"), "a");
        EXPECT_FALSE(st.Exists("A.$$$"));
        EXPECT_EQ(FileOperationsCounted(), 5);  // the removal of the temporary file
        EXPECT_EQ(ReplaceFile(st.Path("A"), "c"), DosError::None);
        EXPECT_EQ(st.ReadFile("A"), "c");
    }
    fault.action = FaultAction::Stop;
    {
        // The stop comes before the rename: the temporary file is whole, A as it was.
        fault.failFrom = 4;
        FailingDisk disk(fault);
        EXPECT_THROW((void)ReplaceFile(st.Path("A"), "d"), FileOperationsStopped);
        EXPECT_EQ(st.ReadFile("A"), "c");
        EXPECT_EQ(st.ReadFile("A.$$$"), "d");
        EXPECT_EQ(RemoveFile(st.Path("A.$$$")), DosError::GeneralFailure);
        EXPECT_TRUE(st.Exists("A.$$$"));
    }
    {
        fault.failFrom = 1;
        FailingDisk disk(fault);
        EXPECT_THROW((void)RenameFile(st.Path("A"), st.Path("B")), FileOperationsStopped);
        EXPECT_TRUE(st.Exists("A"));
    }
    FileAttributes attributes;
    ASSERT_EQ(ReadFileAttributes(st.Path("A"), attributes), DosError::None);
    {
        fault.failFrom = 1;
        FailingDisk disk(fault);
        EXPECT_THROW((void)WriteReadOnlyAttribute(st.Path("A"), attributes, true),
                     FileOperationsStopped);
        EXPECT_FALSE(IsReadOnly(st.Path("A")));
    }
    EXPECT_EQ(RemoveFile(st.Path("A")), DosError::None);
}

namespace {

const std::string Text = "ONE TWO THREE\r\nFOUR FIVE SIX\r\nSEVEN EIGHT NINE\r\n";

// A read failing anywhere, the size asked before it included, gives no part of the
// file: the caller sees an error, never a shorter file.
TEST(Files, AReadFailingAnywhereGivesTheErrorAndNothingOfTheFile) {
    TestStation st;
    st.WriteFile("MSGS", Text);
    long long reads = 0;
    {
        FailingDisk counting(ReadsFailFrom(0, 16));
        std::string data;
        ASSERT_EQ(ReadFileBytes(st.Path("MSGS"), data), DosError::None);
        EXPECT_EQ(data, Text);
        reads = FileOperationsCounted();
    }
    ASSERT_GT(reads, 4);  // the size, then the file in pieces, then its end
    for (long long n = 1; n <= reads; ++n) {
        FailingDisk disk(ReadsFailFrom(n, 16));
        std::string data = "old";
        std::vector<std::string> lines = {"old"};
        EXPECT_EQ(ReadFileBytes(st.Path("MSGS"), data), DosError::ReadFault) << n;
        EXPECT_EQ(data, "") << n;
        EXPECT_EQ(ReadTextLines(st.Path("MSGS"), lines), DosError::ReadFault) << n;
        EXPECT_TRUE(lines.empty()) << n;
    }
}

// A file of messages longer than several pieces, its lines of every length, some ended
// with CR LF, some with LF, the last with neither.
std::string LongText() {
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) {
        text += "DE W1AW " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
        text += std::string(static_cast<size_t>(i % 97), 'A' + i % 26) + "\r\n";
        if (i % 5 != 4) text += "NNNN" + std::to_string(i) + "\r\n";
    }
    return text + "LAST";
}

// What the reader gives, in both its forms and over any size of read: every line as
// NextTextLine gives it, and where asked the text up to a line beginning NNNN.
TEST(Files, AFileReadInPiecesGivesTheLinesOfTheWholeText) {
    TestStation st;
    const std::string text = LongText();
    st.WriteFile("MSGS", text);
    // The expected steps: on every third line the rest up to the next NNNN line.
    std::vector<std::string> expected;
    for (size_t pos = 0, n = 0;; ++n) {
        if (n % 3 == 2) {
            size_t at = text.substr(pos).starts_with("NNNN") ? pos : text.find("\nNNNN", pos);
            if (at == std::string::npos) break;
            size_t end = text.find('\n', at + 1);
            end = end == std::string::npos ? text.size() : end + 1;
            expected.push_back("upto:" + text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        std::string_view line;
        if (!NextTextLine(text, pos, line)) break;
        expected.emplace_back(line);
    }
    auto steps = [](TextFileReader& reader) {
        std::vector<std::string> got;
        for (size_t n = 0;; ++n) {
            std::string_view part;
            if (n % 3 == 2) {
                if (!reader.NextUpTo("NNNN", part)) break;
                got.push_back("upto:" + std::string(part));
            } else {
                if (!reader.NextLine(part)) break;
                got.emplace_back(part);
            }
        }
        return got;
    };
    TextFileReader fromText(text);
    EXPECT_EQ(steps(fromText), expected);
    for (size_t piece : {0, 1, 7, 4096}) {
        FailingDisk disk(ReadsFailFrom(0, piece));
        TextFileReader reader;
        ASSERT_EQ(reader.Open(st.Path("MSGS")), DosError::None) << piece;
        EXPECT_EQ(steps(reader), expected) << piece;
        EXPECT_EQ(reader.Error(), DosError::None) << piece;
    }
}

// A read that fails ends the lines with the error, after no line the file does not hold.
TEST(Files, AFileReadInPiecesThatFailsEndsWithTheError) {
    TestStation st;
    const std::string text = LongText();
    st.WriteFile("MSGS", text);
    std::vector<std::string> all;
    std::string_view line;
    for (size_t pos = 0; NextTextLine(text, pos, line);) all.emplace_back(line);
    {
        // The first read is the look at what the name opened.
        FailingDisk disk(ReadsFailFrom(1));
        TextFileReader reader;
        EXPECT_EQ(reader.Open(st.Path("MSGS")), DosError::ReadFault);
    }
    for (long long n : {2, 3, 5, 7}) {  // 7: the read that finds the end
        FailingDisk disk(ReadsFailFrom(n, 65536));
        TextFileReader reader;
        ASSERT_EQ(reader.Open(st.Path("MSGS")), DosError::None) << n;
        size_t count = 0;
        while (reader.NextLine(line)) {
            ASSERT_LT(count, all.size()) << n;
            EXPECT_EQ(line, all[count++]) << n;
        }
        EXPECT_LT(count, all.size()) << n;
        EXPECT_EQ(reader.Error(), DosError::ReadFault) << n;
    }
}

// Records read in pieces, from a device that moves a few bytes at a time or from one
// that does not: every record once, in order, in whole records, the part at the end
// apart; a read failing anywhere ends them with the error.
TEST(Files, RecordsReadInPiecesComeWholeWithThePartApart) {
    TestStation st;
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += std::string(72, static_cast<char>('A' + i % 26)) + "|";
    bytes += "PART";
    st.WriteFile("MSGLOG.DTA", bytes);
    long long reads = 0;
    for (size_t piece : {size_t{0}, size_t{1000}}) {
        FailingDisk counting(ReadsFailFrom(0, piece));
        RecordFileReader reader(73);
        ASSERT_EQ(reader.Open(st.Path("MSGLOG.DTA")), DosError::None);
        std::string read;
        std::string_view records;
        int pieces = 0;
        while (reader.Next(records)) {
            EXPECT_EQ(records.size() % 73, 0u);
            read += records;
            ++pieces;
        }
        EXPECT_EQ(reader.Error(), DosError::None);
        EXPECT_EQ(read + std::string(reader.Tail()), bytes) << piece;
        EXPECT_EQ(reader.Tail(), "PART");
        EXPECT_GE(pieces, 3) << "never the whole file at once";
        reads = FileOperationsCounted();
    }
    for (long long n = 1; n <= reads; ++n) {
        FailingDisk disk(ReadsFailFrom(n, 1000));
        RecordFileReader reader(73);
        std::string_view records;
        if (reader.Open(st.Path("MSGLOG.DTA")) == DosError::None)
            while (reader.Next(records)) {
            }
        EXPECT_TRUE(n == 1 || reader.Error() == DosError::ReadFault) << n;
        EXPECT_EQ(reader.Tail(), "") << n;
    }
    RecordFileReader directory(73);
    EXPECT_EQ(directory.Open(st.dir), DosError::AccessDenied);
}

TEST(Files, AFileThatDoesNotOpenIsNoReadFault) {
    TestStation st;
    std::filesystem::create_directory(st.Path("DIR"));
    struct Case {
        std::string path;
        DosError error;
    } cases[] = {{"NONE", DosError::FileNotFound},
                 {"NODIR/NONE", DosError::FileNotFound},
                 {"DIR", DosError::AccessDenied}};
    for (const Case& c : cases) {
        std::string data;
        EXPECT_EQ(ReadFileBytes(st.Path(c.path), data), c.error) << c.path;
    }
}

TEST(Files, OnlyTheChosenKindsCountAndOneFaultCanStandAlone) {
    TestStation st;
    st.WriteFile("MSGS", Text);
    FileFault fault;
    fault.kinds = FileCloses;
    fault.failFrom = 1;
    fault.onward = false;
    FailingDisk disk(fault);
    std::string data;
    EXPECT_EQ(ReadFileBytes(st.Path("MSGS"), data), DosError::ReadFault);
    EXPECT_EQ(ReadFileBytes(st.Path("MSGS"), data), DosError::None);
    EXPECT_EQ(data, Text);
    EXPECT_EQ(FileOperationsCounted(), 2);
}

// The disk fails after the first piece of an append, and the cut that would take the
// piece back fails too: the append and the take-back both say so, and the take-back
// works once the disk does.
TEST(Files, ATakeBackThatFailsSaysSoAndLeavesThePart) {
    TestStation st;
    st.WriteFile("KEEP", "HELD\r\n");
    AppendFile file;
    ASSERT_EQ(file.Open(st.Path("KEEP")), DosError::None);
    long long before = 0;
    ASSERT_EQ(file.Size(before), DosError::None);
    ASSERT_EQ(before, 6);
    {
        FileFault fault;
        fault.kinds = FileWrites | FileCuts;
        fault.failFrom = 2;
        fault.piece = 4;
        FailingDisk disk(fault);
        EXPECT_EQ(file.Append("NEW TEXT\r\n"), DosError::GeneralFailure);
        EXPECT_EQ(file.TakeBack(before), DosError::GeneralFailure);
    }
    EXPECT_EQ(st.ReadFile("KEEP"), "HELD\r\nNEW ");
    EXPECT_EQ(file.TakeBack(before), DosError::None);
    EXPECT_EQ(st.ReadFile("KEEP"), "HELD\r\n");
    EXPECT_EQ(file.Close(), DosError::None);
}

TEST(Files, ASizeThatCannotBeLearntIsAnErrorNotZero) {
    TestStation st;
    st.WriteFile("KEEP", "HELD\r\n");
    AppendFile file;
    ASSERT_EQ(file.Open(st.Path("KEEP")), DosError::None);
    FailingDisk disk(ReadsFailFrom(1));
    long long size = -1;
    EXPECT_EQ(file.Size(size), DosError::GeneralFailure);
    // Nothing is appended to a file whose end cannot be found again.
    EXPECT_EQ(file.Append("NEW\r\n"), DosError::GeneralFailure);
    EXPECT_EQ(st.ReadFile("KEEP"), "HELD\r\n");
}

// Each step of a listing struck in turn: the opening, a read of the directory (its first
// entry, its end), the look at the entry found. The listing is then an error, never a
// shorter one; only an entry gone meanwhile is left out. HostPaths gives the error too.
TEST(Files, AListingThatFailsIsAnErrorNotAShortList) {
    TestStation st;
    st.WriteFile("LIST/A.TXT", "a");
    struct Case {
        long long n;
        int errnoValue;
        DosError error;
        std::vector<std::string> names;
    } cases[] = {
        {0, EIO, DosError::None, {"A.TXT"}},    {1, EACCES, DosError::AccessDenied, {}},
        {1, EIO, DosError::GeneralFailure, {}}, {2, EIO, DosError::ReadFault, {}},
        {5, EIO, DosError::ReadFault, {}},      {6, EIO, DosError::GeneralFailure, {}},
        {6, ENOENT, DosError::None, {}},
    };
    for (const Case& c : cases) {
        FailingDisk disk(ListingsFailFrom(c.n, c.errnoValue));
        std::vector<std::string> names = {"STALE"};
        EXPECT_EQ(ListFileNames(st.Path("LIST"), names), c.error) << c.n << " " << c.errnoValue;
        EXPECT_EQ(names, c.names) << c.n << " " << c.errnoValue;
        // The opening, four reads (".", "..", A.TXT and the end), the look at A.TXT.
        if (c.n == 0) {
            EXPECT_EQ(FileOperationsCounted(), 6);
        }
    }
    std::vector<std::string> names;
    EXPECT_EQ(ListFileNames(st.Path("NONE"), names), DosError::PathNotFound);
    EXPECT_EQ(ListFileNames(st.Path("LIST/A.TXT"), names), DosError::PathNotFound);

    std::vector<std::string> paths = {"STALE"};
    {
        FailingDisk disk(ListingsFailFrom(1));
        EXPECT_EQ(HostPaths(st.dir, "LIST", {"a.txt"}, paths), DosError::GeneralFailure);
        EXPECT_TRUE(paths.empty());
    }
    EXPECT_EQ(HostPaths(st.dir, "LIST", {"a.txt"}, paths), DosError::None);
    EXPECT_EQ(paths, std::vector<std::string>{st.Path("LIST/A.TXT")});
    // In a directory that is not there the names stand as written.
    EXPECT_EQ(HostPaths(st.dir, "NONE", {"a.txt"}, paths), DosError::None);
    EXPECT_EQ(paths, std::vector<std::string>{st.Path("NONE/a.txt")});
}

}  // namespace

// Each failure of the system keeps its error, what was tried and on which path, beside
// the DOS code the screens have always had.
TEST(Files, AFailureCarriesTheSystemsErrorTheOperationAndThePath) {
    TestStation st;
    st.WriteFile("A", "a");
    std::string data;
    auto failing = [](FileFault fault, auto call) {
        FailingDisk disk(fault);
        return DosError(call());
    };
    const struct {
        DosError error;
        DosCode code;
        int systemError;
        const char* operation;
        std::string path;
    } cases[] = {
        {ReadFileBytes(st.Path("NONE"), data), DosCode::FileNotFound, ENOENT, "open",
         st.Path("NONE")},
        {failing(ReadsFailFrom(2), [&] { return ReadFileBytes(st.Path("A"), data); }),
         DosCode::ReadFault, EIO, "read", st.Path("A")},
        // The temporary file is opened, written, then synced.
        {failing(ChangesFailFrom(3, EIO), [&] { return ReplaceFile(st.Path("A"), "b"); }),
         DosCode::GeneralFailure, EIO, "sync", st.Path("A") + ".$$$"},
        {RemoveFile(st.Path("NONE")), DosCode::FileNotFound, ENOENT, "remove", st.Path("NONE")},
        {failing(ChangesFailFrom(2),
                 [&] {
                     AppendFile file;
                     DosError error = file.Open(st.Path("A"));
                     return error != DosError::None ? error : file.Append("more");
                 }),
         DosCode::DiskFull, ENOSPC, "write", st.Path("A")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.operation);
        EXPECT_EQ(c.error, DosError(c.code));
        EXPECT_EQ(c.error.SystemError(), c.systemError);
        EXPECT_EQ(c.error.Operation(), c.operation);
        EXPECT_EQ(c.error.Path(), c.path);
    }
    EXPECT_EQ(st.ReadFile("A"), "a");
}

// Where DOS had no word for a refusal, the screen gives the system's, in capitals, and
// the operation and the file's name while they fit.
TEST(Files, AnUnrecognizedErrorIsShownWithTheSystemsWords) {
    std::string longName(300, 'N');
    const struct {
        DosError error;
        size_t longest;
        std::string words;
    } cases[] = {
        {DosErrorCode(EIO, "read", "./TRAFFIC/MSGS"), 80,
         "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: READ MSGS)"},
        {DosError(DosCode::ReadFault, EIO, "sync", "./TRAFFIC/"), 80,
         "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: SYNC TRAFFIC)"},
        {DosErrorCode(ENAMETOOLONG, "open", "./TRAFFIC/" + longName), 80,
         "UNRECOGNIZED ERROR (FILE NAME TOO LONG: OPEN " + std::string(21, 'N') + "...)"},
        // No control byte of a name reaches the terminal.
        {DosErrorCode(EIO, "write", "./\033[2J"), 80,
         "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: WRITE \\033[2J)"},
        {DosErrorCode(EIO, "read", "./TRAFFIC/MSGS"), 49,
         "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR)"},
        {DosErrorCode(EIO, "read", "./TRAFFIC/MSGS"), 50,
         "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: READ MSGS)"},
        {DosErrorCode(EIO), 80, "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR)"},
        {DosErrorCode(ENOSPC, "write", "./MSGLOG.DTA"), 80,
         "UNRECOGNIZED ERROR (NO SPACE LEFT ON DEVICE: WRITE MSGLOG.DTA)"},
        {DosErrorCode(4000, "read", "./A"), 80, "UNRECOGNIZED ERROR (ERROR 4000: READ A)"},
        // DOS's own words stand alone.
        {DosErrorCode(ENOENT, "open", "./A"), 80, "FILE NOT FOUND"},
        {DosErrorCode(ENOTDIR, "open", "./A/B"), 80, "PATH NOT FOUND"},
        {DosErrorCode(EACCES, "open", "./A"), 80, "ACCESS DENIED"},
        // A refusal the program found itself has no system's words.
        {DosError::GeneralFailure, 80, "UNRECOGNIZED ERROR"},
        {DosError::DataError, 80, "UNRECOGNIZED ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(DosErrorWords(c.error, c.longest), c.words);
    }
}

// Each call that makes, renames or removes a name, or changes a file's protection, has
// it on the disk when it returns: a power cut right after keeps it, even where a move
// between two directories is no single change.
TEST(Files, EveryChangeOfANameOrAttributeIsOnTheDiskWhenTheCallReturns) {
    struct Case {
        const char* what;
        std::function<DosError(TestStation&)> change;
        std::map<std::string, std::string> after;
    } cases[] = {
        {"removal", [](TestStation& st) { return RemoveFile(st.Path("A")); }, {{"B/C", "c"}}},
        {"rename in one directory",
         [](TestStation& st) { return RenameFile(st.Path("A"), st.Path("D")); },
         {{"D", "a"}, {"B/C", "c"}}},
        {"move between two directories",
         [](TestStation& st) { return RenameFile(st.Path("B/C"), st.Path("C")); },
         {{"A", "a"}, {"C", "c"}}},
        {"replace",
         [](TestStation& st) { return ReplaceFile(st.Path("A"), "new"); },
         {{"A", "new"}, {"B/C", "c"}}},
        {"whole new file",
         [](TestStation& st) { return CreateWholeFile(st.Path("B/N"), "n"); },
         {{"A", "a"}, {"B/C", "c"}, {"B/N", "n"}}},
        {"empty new file",
         [](TestStation& st) { return CreateFileIfMissing(st.Path("N")); },
         {{"A", "a"}, {"B/C", "c"}, {"N", ""}}},
    };
    for (bool splitMoves : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (splitMoves ? ", moves split" : ""));
            TestStation st;
            std::filesystem::remove_all(st.Path("TRAFFIC"));
            st.WriteFile("A", "a");
            st.WriteFile("B/C", "c");
            {
                PowerCutDisk disk(ChangesFailFrom(0), {.splitMoves = splitMoves});
                ASSERT_EQ(c.change(st), DosError::None);
                disk.CutPower();
            }
            EXPECT_EQ(st.AllFiles(), c.after);
        }
    }
    for (bool readOnly : {true, false}) {
        TestStation st;
        st.WriteFile("A", "a");
        ::chmod(st.Path("A").c_str(), readOnly ? 0644 : 0444);
        FileAttributes attributes;
        ASSERT_EQ(ReadFileAttributes(st.Path("A"), attributes), DosError::None);
        {
            PowerCutDisk disk(ChangesFailFrom(0));
            ASSERT_EQ(WriteReadOnlyAttribute(st.Path("A"), attributes, readOnly), DosError::None);
            disk.CutPower();
        }
        EXPECT_EQ(IsReadOnly(st.Path("A")), readOnly);
    }
}

// The protection is a file's own: a link of any name is left as it is, and so is what it
// leads to, there or not; a pipe of that name is refused without waiting for a writer.
TEST(Files, AProtectionNeverFollowsALink) {
    TestStation elsewhere;
    elsewhere.WriteFile("WRITABLE", "w");
    elsewhere.WriteFile("READONLY", "r");
    ::chmod(elsewhere.Path("READONLY").c_str(), 0444);
    TestStation st;
    std::filesystem::create_symlink(elsewhere.Path("WRITABLE"), st.Path("#KEEPTFC.999"));
    std::filesystem::create_symlink(elsewhere.Path("READONLY"), st.Path("MSGLOG.OLD"));
    std::filesystem::create_symlink(elsewhere.Path("NONE"), st.Path("TFC.CBK"));
    ASSERT_EQ(::mkfifo(st.Path("TFCDESK").c_str(), 0644), 0);
    const std::pair<const char*, bool> cases[] = {
        {"#KEEPTFC.999", true}, {"MSGLOG.OLD", false}, {"TFC.CBK", true}, {"TFC.CBK", false}};
    for (const auto& [name, readOnly] : cases) {
        SCOPED_TRACE(name);
        FileAttributes attributes;
        (void)ReadFileAttributes(st.Path(name), attributes);
        EXPECT_EQ(WriteReadOnlyAttribute(st.Path(name), attributes, readOnly), DosError::None);
    }
    EXPECT_FALSE(IsReadOnly(elsewhere.Path("WRITABLE")));
    EXPECT_TRUE(IsReadOnly(elsewhere.Path("READONLY")));
    EXPECT_FALSE(elsewhere.Exists("NONE"));
    EXPECT_TRUE(std::filesystem::is_symlink(st.Path("TFC.CBK")));
    FileAttributes attributes;
    EXPECT_EQ(WriteReadOnlyAttribute(st.Path("TFCDESK"), attributes, true), DosError::AccessDenied);
}

// A write never goes through a link, to a file outside or to none: the replace puts its
// file in the link's place, the others refuse it; what the link leads to is untouched.
TEST(Files, AWriteNeverFollowsALink) {
    auto append = [](const std::string& path) {
        AppendFile file;
        DosError error = file.Open(path);
        return error == DosError::None ? file.Append("NEW") : error;
    };
    auto record = [](const std::string& path) {
        RecordFile file;
        DosError error = file.Open(path);
        return error == DosError::None ? file.WriteAt(0, "NEW") : error;
    };
    auto port = [](const std::string& path) {
        AppendFile file;
        DosError error = file.OpenPort(path);
        return error == DosError::None ? file.Append("NEW") : error;
    };
    auto replace = [](const std::string& path) { return ReplaceFile(path, "NEW"); };
    auto create = [](const std::string& path) { return CreateWholeFile(path, "NEW"); };
    struct Case {
        const char* call;
        std::function<DosError(const std::string&)> write;
        const char* link;  // the name the link has; the call writes F
        DosCode error;
        bool madeF;  // F holds the new text, else the link is still there
    };
    const Case cases[] = {
        {"replace", replace, "F.$$$", DosCode::None, true},
        {"replace", replace, "F", DosCode::None, true},
        {"create", create, "F.$$$", DosCode::FileExists, false},
        {"create", create, "F", DosCode::FileExists, false},
        {"append", append, "F", DosCode::AccessDenied, false},
        {"record", record, "F", DosCode::AccessDenied, false},
        {"port", port, "F", DosCode::AccessDenied, false},
    };
    for (const Case& c : cases)
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.call) + " " + c.link + (dangling ? " to none" : ""));
            TestStation elsewhere;
            elsewhere.WriteFile("OUTSIDE", "OLD");
            TestStation st;
            std::string target = elsewhere.Path(dangling ? "NONE" : "OUTSIDE");
            std::filesystem::create_symlink(target, st.Path(c.link));
            EXPECT_EQ(c.write(st.Path("F")), c.error);
            EXPECT_EQ(elsewhere.ReadFile("OUTSIDE"), "OLD");
            EXPECT_FALSE(elsewhere.Exists("NONE"));
            // No temporary file of the call's own is left.
            EXPECT_NE(std::filesystem::symlink_status(st.Path("F.$$$")).type(),
                      std::filesystem::file_type::regular);
            if (c.madeF) {
                EXPECT_FALSE(std::filesystem::is_symlink(st.Path("F")));
                EXPECT_EQ(st.ReadFile("F"), "NEW");
            } else {
                EXPECT_TRUE(std::filesystem::is_symlink(st.Path(c.link)));
            }
        }
    // A printer port is the one place a link is followed, and only to a device.
    TestStation st;
    std::filesystem::create_symlink("/dev/null", st.Path("LPT1.PRN"));
    EXPECT_EQ(port(st.Path("LPT1.PRN")), DosError::None);
}

// A move by copy never replaces a file of the new name, and the file it moves keeps its
// permissions; stopped at any of its changes, one of the two names holds it whole.
TEST(Files, AMoveByCopyLeavesTheFileUnderOneNameAtLeast) {
    TestStation st;
    std::filesystem::create_directory(st.Path("ARCHIVE"));
    st.WriteFile("A", "a");
    st.WriteFile("ARCHIVE/A", "other");
    EXPECT_EQ(MoveFileWhole(st.Path("A"), st.Path("ARCHIVE/A")), DosError::FileExists);
    EXPECT_EQ(st.ReadFile("A"), "a");
    EXPECT_EQ(st.ReadFile("ARCHIVE/A"), "other");
    EXPECT_FALSE(st.Exists("ARCHIVE/A.$$$"));
    ::chmod(st.Path("A").c_str(), 0444);
    for (long long n = 1;; ++n) {
        ASSERT_LT(n, 50);
        TestStation moving;
        std::filesystem::create_directory(moving.Path("ARCHIVE"));
        moving.WriteFile("B", "b");
        bool stopped = false;
        {
            PowerCutDisk disk(PowerCutAtChange(n), {.splitMoves = true});
            try {
                EXPECT_EQ(MoveFileWhole(moving.Path("B"), moving.Path("ARCHIVE/B")),
                          DosError::None);
            } catch (const FileOperationsStopped&) {
                stopped = true;
            }
        }
        auto files = moving.AllFiles();
        files.erase("ARCHIVE/B.$$$");
        EXPECT_TRUE(files.count("B") || files.count("ARCHIVE/B")) << n;
        for (const auto& [name, bytes] : files) EXPECT_EQ(bytes, "b") << n << " " << name;
        if (!stopped) break;
    }
    EXPECT_EQ(MoveFileWhole(st.Path("A"), st.Path("ARCHIVE/B")), DosError::None);
    EXPECT_FALSE(st.Exists("A"));
    EXPECT_EQ(st.ReadFile("ARCHIVE/B"), "a");
    EXPECT_TRUE(IsReadOnly(st.Path("ARCHIVE/B")));
}
