// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/message_log.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Records read ahead at a time: a sequential pass reads the file in large pieces.
constexpr int WindowRecords = 1024;

// A record number comes from the log's own count or index: one outside it is a fault of
// the program, never a refusal of the disk to show on a screen.
void CheckRecordNumber(int recordNumber, int count) {
    if (recordNumber < 1 || recordNumber > count)
        throw std::logic_error("record " + std::to_string(recordNumber) + " of a log of " +
                               std::to_string(count) + " records");
}

}  // namespace

MessageLog::~MessageLog() {
    (void)Close();
}

DosError MessageLog::Open(const std::string& hostPath) {
    if (DosError error = Close(); error != DosError::None) return error;
    // A log still carrying the read-only attribute can be read; writes are refused.
    if (DosError error = file_.Open(hostPath); error != DosError::None) return error;
    count_ = static_cast<int>(file_.Size() / LogRecordLength);
    return DosError::None;
}

DosError MessageLog::Close() {
    count_ = 0;
    windowSize_ = 0;
    windowFirst_ = 0;
    endsInPart_ = false;
    return file_.Close();
}

DosError MessageLog::ReadRecordBytes(int recordNumber, std::string_view& bytes) {
    bytes = {};
    if (!file_.IsOpen()) return DosError::InvalidHandle;
    CheckRecordNumber(recordNumber, count_);
    int held = static_cast<int>(windowSize_) / LogRecordLength;
    if (windowSize_ == 0 || recordNumber < windowFirst_ || recordNumber >= windowFirst_ + held) {
        int records = std::min(WindowRecords, count_ - recordNumber + 1);
        size_t size = static_cast<size_t>(records) * LogRecordLength;
        if (windowCapacity_ < size) {
            window_ = std::make_unique_for_overwrite<char[]>(size);
            windowCapacity_ = size;
        }
        size_t got = 0;
        long long offset = static_cast<long long>(recordNumber - 1) * LogRecordLength;
        DosError error = file_.ReadAt(offset, window_.get(), size, got);
        windowSize_ = error != DosError::None ? 0 : got - got % LogRecordLength;
        windowFirst_ = recordNumber;
        if (error != DosError::None) return error;
        // Cut short since the log was opened: the record is not there to read.
        if (windowSize_ == 0) return DosError::ReadFault;
    }
    size_t at = static_cast<size_t>(recordNumber - windowFirst_) * LogRecordLength;
    bytes = std::string_view(window_.get(), windowSize_).substr(at, LogRecordLength);
    return DosError::None;
}

DosError MessageLog::ReadRecordsBytes(int first, std::string_view& bytes) {
    if (DosError error = ReadRecordBytes(first, bytes); error != DosError::None) return error;
    bytes = std::string_view(window_.get(), windowSize_)
                .substr(static_cast<size_t>(first - windowFirst_) * LogRecordLength);
    return DosError::None;
}

DosError MessageLog::ReadRecord(int recordNumber, LogRecord& record) {
    std::string_view bytes;
    DosError error = ReadRecordBytes(recordNumber, bytes);
    record = LogRecordFromBytes(bytes);
    return error;
}

DosError MessageLog::WriteAt(long long offset, const std::string& bytes) {
    windowSize_ = 0;
    return file_.WriteAt(offset, bytes);
}

DosError MessageLog::WriteRecord(int recordNumber, const LogRecord& record) {
    DosError error = StoreRecord(recordNumber, record);
    // A corrected record is the station's register: it must be on the disk at once.
    return error != DosError::None ? error : Sync();
}

DosError MessageLog::StoreRecord(int recordNumber, const LogRecord& record) {
    if (!file_.IsOpen()) return DosError::InvalidHandle;
    CheckRecordNumber(recordNumber, count_);
    return WriteAt(static_cast<long long>(recordNumber - 1) * LogRecordLength,
                   LogRecordBytes(record));
}

DosError MessageLog::AppendRecord(const LogRecord& record) {
    if (!file_.IsOpen()) return DosError::InvalidHandle;
    long long end = static_cast<long long>(count_) * LogRecordLength;
    DosError error = WriteAt(end, LogRecordBytes(record));
    if (error != DosError::None) {
        // Never leave part of a record behind: the next append and every reader
        // count whole records from the start of the file.
        endsInPart_ = file_.Size() > end && file_.Truncate(end) != DosError::None;
        return error;
    }
    endsInPart_ = false;
    ++count_;
    return DosError::None;
}

DosError MessageLog::LastSerialNumber(long& serial) {
    serial = 0;
    if (count_ == 0) return DosError::None;
    LogRecord last;
    if (DosError error = ReadRecord(count_, last); error != DosError::None) return error;
    serial = NumericValue(last.serialNumber);
    return DosError::None;
}

DosError MessageLog::Sync() {
    return file_.Sync();
}
