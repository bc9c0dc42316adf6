// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formats/log_record.h"
#include "platform/files.h"

// The one owner of MSGLOG.DTA: fixed 73-byte records, record n at byte (n - 1) * 73.
// Every write goes to the file before it returns; reads are served from a window of
// whole records that every write discards. Closed when the object goes.
class MessageLog {
  public:
    MessageLog() = default;
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Opens the log for reading and writing; a missing file is created empty. A
    // read-only log opens for reading, and its writes return AccessDenied.
    DosError Open(const std::string& hostPath);
    // The error of a failed close.
    DosError Close();
    bool IsOpen() const { return file_.IsOpen(); }

    // Whole records in the file; a partial tail does not count.
    int RecordCount() const { return count_; }
    // Record 1 to RecordCount; any other number is a fault of the program
    // (std::logic_error). On an error (InvalidHandle when the log is not open) the record
    // is blank.
    DosError ReadRecord(int recordNumber, LogRecord& record);
    // The 73 bytes of record 1 to RecordCount, valid until the next call on the log;
    // empty on an error, which is as ReadRecord's.
    DosError ReadRecordBytes(int recordNumber, std::string_view& bytes);
    // The same from record first on, as many whole records as one read brings in (at
    // least the first), for a pass through the log.
    DosError ReadRecordsBytes(int first, std::string_view& bytes);
    // Replaces record 1 to RecordCount; the record is on the disk when it returns.
    DosError WriteRecord(int recordNumber, const LogRecord& record);
    // Replaces record 1 to RecordCount; the record is in the file at once, and Sync
    // makes a run of them reach the disk together.
    DosError StoreRecord(int recordNumber, const LogRecord& record);
    // Writes the record at RecordCount + 1, all 73 bytes or none: after a failed or
    // short write the file is cut back to its last whole record (DiskFull when the disk
    // is full). The record is in the file at once; Sync makes a run of appends reach the
    // disk.
    DosError AppendRecord(const LogRecord& record);
    // After a failed append whose part could not be cut off again: the file ends in
    // part of a record. Every reader ignores it and the next append writes over it.
    bool EndsInPart() const { return endsInPart_; }
    // 0 for an empty log, else the numeric value of the last record's serial number.
    // On an error serial is 0.
    DosError LastSerialNumber(long& serial);
    // Makes every record written reach the disk.
    DosError Sync();

  private:
    DosError WriteAt(long long offset, const std::string& bytes);

    RecordFile file_;
    int count_ = 0;
    // Whole records read ahead, starting with windowFirst_: windowSize_ bytes of room for
    // windowCapacity_, never cleared before a read.
    std::unique_ptr<char[]> window_;
    size_t windowSize_ = 0, windowCapacity_ = 0;
    int windowFirst_ = 0;
    bool endsInPart_ = false;
};
