#pragma once

#include <string>
#include <string_view>

#include "formats/log_record.h"
#include "platform/files.h"

// The name of the log in the program directory.
inline constexpr const char* MessageLogName = "MSGLOG.DTA";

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
    // read-only log opens for reading, and its writes return 5 (access denied).
    // Returns 0, or the DOS error code when it cannot be opened.
    int Open(const std::string& hostPath);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

    // Whole records in the file; a partial tail does not count.
    int RecordCount() const { return count_; }
    // Record 1 to RecordCount; any other number reads as a blank record.
    LogRecord ReadRecord(int recordNumber);
    // The 73 bytes of record 1 to RecordCount, valid until the next call on the log;
    // empty for any other number.
    std::string_view ReadRecordBytes(int recordNumber);
    // Replaces record 1 to RecordCount; the record is on the disk when it returns.
    // Returns 0 or the DOS error code.
    int WriteRecord(int recordNumber, const LogRecord& record);
    // Replaces record 1 to RecordCount; the record is in the file at once, and Sync
    // makes a run of them reach the disk together. Returns 0 or the DOS error code.
    [[nodiscard]] int StoreRecord(int recordNumber, const LogRecord& record);
    // Writes the record at RecordCount + 1, all 73 bytes or none: after a failed or
    // short write the file is cut back to its last whole record. Returns 0 or the
    // DOS error code (39 when the disk is full). The record is in the file at once;
    // Sync makes a run of appends reach the disk.
    int AppendRecord(const LogRecord& record);
    // 0 for an empty log, else the numeric value of the last record's serial number.
    long LastSerialNumber();
    // Makes every record written reach the disk. Returns 0 or the DOS error code.
    int Sync();

  private:
    int WriteAt(long long offset, const std::string& bytes);

    RecordFile file_;
    int count_ = 0;
    std::string window_;  // whole records read ahead, starting with windowFirst_
    int windowFirst_ = 0;
};
