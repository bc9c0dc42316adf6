// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/message_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "platform/files.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// Drives MessageLog on real files and compares their bytes with records built by LogBytes. A
// record takes 73 bytes and numbers start at 1, so record n begins at byte (n - 1) * 73. Failures
// of the disk come back as a DosError, while a record number outside the log throws. The fault
// tests mostly open the log first and bring in the failing disk afterwards, so that the open
// itself succeeds. LastSerial and Record note an error as a test failure and still return a value.
long LastSerial(MessageLog& log) {
    long serial = -1;
    EXPECT_EQ(log.LastSerialNumber(serial), DosError::None);
    return serial;
}

LogRecord Record(MessageLog& log, int recordNumber) {
    LogRecord record;
    // EXPECT is needed here because the ASSERT macros work only in functions that return void; the
    // test goes on after a failed read.
    EXPECT_EQ(log.ReadRecord(recordNumber, record), DosError::None) << recordNumber;
    return record;
}

TEST(MessageLog, MissingFileIsCreatedEmpty) {
    TestStation st;
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    EXPECT_EQ(log.RecordCount(), 0);
    // An empty log answers 0 without an error. LastSerial starts from -1, so the 0 was really set
    // by the call.
    EXPECT_EQ(LastSerial(log), 0);
    EXPECT_TRUE(st.Exists("MSGLOG.DTA"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
}

TEST(MessageLog, OpenInMissingDirectoryIsReported) {
    TestStation st;
    MessageLog log;
    // Open creates a missing file but not a missing directory.
    EXPECT_EQ(log.Open(st.Path("NODIR/MSGLOG.DTA")), DosError::FileNotFound);
    EXPECT_FALSE(log.IsOpen());
}

TEST(MessageLog, PartialTailIsIgnored) {
    TestStation st;
    // The file has 3 * 73 + 8 = 227 bytes, which makes three whole records; the 8 left over are
    // not counted.
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}) + "0004 AAX");
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    EXPECT_EQ(log.RecordCount(), 3);
    EXPECT_EQ(LastSerial(log), 3);
    EXPECT_EQ(Record(log, 2).serialNumber, "0002 ");
}

TEST(MessageLog, AppendOverwritesPartialTailWithWholeRecord) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}) + "0003 AAX");
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    // The record must go to byte 2 * 73 = 146, over the part, and not to the end of the file at
    // 154, where it and all later records would be out of step.
    ASSERT_EQ(log.AppendRecord(TestRecord(3)), DosError::None);
    EXPECT_EQ(log.RecordCount(), 3);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2, 3}));
}

TEST(MessageLog, WritesReachTheFileAtOnce) {
    TestStation st;
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    for (int s = 1; s <= 3; ++s) ASSERT_EQ(log.AppendRecord(TestRecord(s)), DosError::None);
    // The log is still open, so the bytes must be in the file without a close.
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2, 3}));
    // Read first, so that a stale read-ahead would show.
    EXPECT_EQ(Record(log, 2).transmittedTo, "       ");
    LogRecord sent = TestRecord(2, "121545Z", "MAILED");
    ASSERT_EQ(log.WriteRecord(2, sent), DosError::None);
    EXPECT_EQ(Record(log, 2).transmittedTo, "MAILED ");
    // Record 2 is replaced in its place, and its neighbours keep their bytes.
    std::string expected = LogBytes({1}) + LogRecordBytes(sent) + LogBytes({3});
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), expected);
    EXPECT_EQ(LastSerial(log), 3);
}

// A number outside the log is the program's own fault: it ends the run before a record
// past the end is written, instead of passing for a refusal of the disk.
TEST(MessageLog, ARecordNumberOutsideTheLogIsAFaultOfTheProgram) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2}));
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    LogRecord record = TestRecord(9);
    std::string_view bytes;
    // With two records, 3 is the first number past the end: a write cannot lengthen the log, only
    // an append can.
    for (int number : {0, -1, 3}) {
        SCOPED_TRACE(number);
        EXPECT_THROW((void)log.ReadRecord(number, record), std::logic_error);
        EXPECT_THROW((void)log.ReadRecordBytes(number, bytes), std::logic_error);
        EXPECT_THROW((void)log.ReadRecordsBytes(number, bytes), std::logic_error);
        EXPECT_THROW((void)log.StoreRecord(number, record), std::logic_error);
        EXPECT_THROW((void)log.WriteRecord(number, record), std::logic_error);
    }
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2}));
    // The refused calls leave the log usable. The record held serial 9 before, so the 2 below
    // comes from this read.
    EXPECT_EQ(log.ReadRecord(2, record), DosError::None);
    EXPECT_EQ(NumericValue(record.serialNumber), 2);
}

TEST(MessageLog, ReadsAcrossTheReadAheadWindow) {
    TestStation st;
    std::vector<int> serials;
    for (int s = 1; s <= 3000; ++s) serials.push_back(s);
    st.WriteFile("MSGLOG.DTA", LogBytes(serials));
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    ASSERT_EQ(log.RecordCount(), 3000);
    // The order matters: it steps from 1024 to 1025, goes to the end, then jumps back to 5, so
    // reads are tried in both directions.
    for (int s : {1, 1024, 1025, 2999, 3000, 5})
        EXPECT_EQ(NumericValue(Record(log, s).serialNumber), s);
}

TEST(MessageLog, FullDiskIsReported) {
    TestStation st;
    FullFileDisk disk("MSGLOG.DTA");
    MessageLog log;
    // Creating the empty file still succeeds on the full disk; the first record is what it
    // refuses, and the count stays at 0.
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    EXPECT_EQ(log.AppendRecord(TestRecord(1)), DosError::DiskFull);
    EXPECT_EQ(log.RecordCount(), 0);
}

// The file size limit makes the kernel take only part of the record, as a disk
// that fills up in the middle of a write does.
TEST(MessageLog, ShortAppendLeavesOnlyWholeRecords) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // That is 239 bytes: the 219 already there and 20 of the fourth record's 73.
    small.rlim_cur = 3 * 73 + 20;
    // A write past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DosError error = log.AppendRecord(TestRecord(4));
    // The results are only stored here and are checked once the limit and the handler are
    // restored, since both apply to the whole process.
    std::optional<long long> sizeAfter = SizeOf(st.Path("MSGLOG.DTA"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(error, DosError::None);
    EXPECT_EQ(sizeAfter, 3 * 73);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2, 3}));
    EXPECT_EQ(log.RecordCount(), 3);
    ASSERT_EQ(log.AppendRecord(TestRecord(4)), DosError::None);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2, 3, 4}));
}

// A read that fails is never a blank record nor a last serial number of 0: the next
// serial numbers would start again at 0001.
TEST(MessageLog, AReadThatFailsIsAnErrorNotABlankRecord) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    // In place only after Open, so the record count is known and the reads below are the ones that
    // fail.
    FailingDisk disk(ReadsFailFrom(1));
    long serial = -1;
    EXPECT_EQ(log.LastSerialNumber(serial), DosError::ReadFault);
    // A failed call also leaves 0 here, the same as an empty log, so only the returned error tells
    // the two apart.
    EXPECT_EQ(serial, 0);
    // Filled beforehand, so that the blanks expected below show that the failed read cleared it.
    LogRecord record = TestRecord(9);
    EXPECT_EQ(log.ReadRecord(2, record), DosError::ReadFault);
    EXPECT_EQ(LogRecordBytes(record), std::string(73, ' '));
    std::string_view bytes = "old";
    EXPECT_EQ(log.ReadRecordBytes(1, bytes), DosError::ReadFault);
    EXPECT_TRUE(bytes.empty());
}

TEST(MessageLog, ALogCutShortSinceItOpenedIsAReadFault) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    // The open log still counts three records, but the third would start at byte 146 of a file now
    // 73 bytes long.
    std::filesystem::resize_file(st.Path("MSGLOG.DTA"), 73);
    long serial = -1;
    EXPECT_EQ(log.LastSerialNumber(serial), DosError::ReadFault);
}

// The disk fails after the first piece of the record, and the cut that would take the
// piece off fails too: the log says so, keeps its count, and the next record written
// goes over the part.
TEST(MessageLog, APartThatCannotBeCutOffIsToldAndWrittenOver) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    MessageLog log;
    ASSERT_EQ(log.Open(st.Path("MSGLOG.DTA")), DosError::None);
    {
        FileFault fault;
        fault.kinds = FileWrites | FileCuts;
        // The first write takes 20 bytes of the 73; the write of the other 53 fails, and so does
        // the cut after it.
        fault.failFrom = 2;
        fault.piece = 20;
        FailingDisk disk(fault);
        EXPECT_EQ(log.AppendRecord(TestRecord(4)), DosError::GeneralFailure);
    }
    EXPECT_TRUE(log.EndsInPart());
    EXPECT_EQ(log.RecordCount(), 3);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"),
              LogBytes({1, 2, 3}) + LogRecordBytes(TestRecord(4)).substr(0, 20));
    // The disk works again. The new record starts at byte 219 and its 73 bytes cover the 20 left
    // there, so no cut is needed.
    ASSERT_EQ(log.AppendRecord(TestRecord(4)), DosError::None);
    EXPECT_FALSE(log.EndsInPart());
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), LogBytes({1, 2, 3, 4}));
}

}  // namespace
