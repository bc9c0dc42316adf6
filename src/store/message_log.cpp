// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/message_log.h"

#include <algorithm>

namespace {

// Records read ahead at a time: a sequential pass reads the file in large pieces.
constexpr int WindowRecords = 1024;

}  // namespace

MessageLog::~MessageLog() {
    (void)Close();
}

int MessageLog::Open(const std::string& hostPath) {
    if (int error = Close()) return error;
    // A log still carrying the read-only attribute can be read; writes are refused.
    if (int error = file_.Open(hostPath)) return error;
    count_ = static_cast<int>(file_.Size() / LogRecordLength);
    return 0;
}

int MessageLog::Close() {
    count_ = 0;
    window_.clear();
    windowFirst_ = 0;
    endsInPart_ = false;
    return file_.Close();
}

int MessageLog::ReadRecordBytes(int recordNumber, std::string_view& bytes) {
    bytes = {};
    if (!file_.IsOpen()) return 6;
    if (recordNumber < 1 || recordNumber > count_) return 31;
    int held = static_cast<int>(window_.size()) / LogRecordLength;
    if (window_.empty() || recordNumber < windowFirst_ || recordNumber >= windowFirst_ + held) {
        int records = std::min(WindowRecords, count_ - recordNumber + 1);
        window_.resize(static_cast<size_t>(records) * LogRecordLength);
        size_t got = 0;
        long long offset = static_cast<long long>(recordNumber - 1) * LogRecordLength;
        int error = file_.ReadAt(offset, window_.data(), window_.size(), got);
        window_.resize(error != 0 ? 0 : got - got % LogRecordLength);
        windowFirst_ = recordNumber;
        if (error != 0) return error;
        // Cut short since the log was opened: the record is not there to read.
        if (window_.empty()) return ReadFault;
    }
    size_t at = static_cast<size_t>(recordNumber - windowFirst_) * LogRecordLength;
    bytes = std::string_view(window_).substr(at, LogRecordLength);
    return 0;
}

int MessageLog::ReadRecordsBytes(int first, std::string_view& bytes) {
    if (int error = ReadRecordBytes(first, bytes)) return error;
    bytes = std::string_view(window_).substr(static_cast<size_t>(first - windowFirst_) *
                                             LogRecordLength);
    return 0;
}

int MessageLog::ReadRecord(int recordNumber, LogRecord& record) {
    std::string_view bytes;
    int error = ReadRecordBytes(recordNumber, bytes);
    record = LogRecordFromBytes(bytes);
    return error;
}

int MessageLog::WriteAt(long long offset, const std::string& bytes) {
    window_.clear();
    return file_.WriteAt(offset, bytes);
}

int MessageLog::WriteRecord(int recordNumber, const LogRecord& record) {
    int error = StoreRecord(recordNumber, record);
    // A corrected record is the station's register: it must be on the disk at once.
    return error != 0 ? error : Sync();
}

int MessageLog::StoreRecord(int recordNumber, const LogRecord& record) {
    if (!file_.IsOpen()) return 6;
    if (recordNumber < 1 || recordNumber > count_) return 31;
    return WriteAt(static_cast<long long>(recordNumber - 1) * LogRecordLength,
                   LogRecordBytes(record));
}

int MessageLog::AppendRecord(const LogRecord& record) {
    if (!file_.IsOpen()) return 6;
    long long end = static_cast<long long>(count_) * LogRecordLength;
    int error = WriteAt(end, LogRecordBytes(record));
    if (error != 0) {
        // Never leave part of a record behind: the next append and every reader
        // count whole records from the start of the file.
        endsInPart_ = file_.Size() > end && file_.Truncate(end) != 0;
        return error;
    }
    endsInPart_ = false;
    ++count_;
    return 0;
}

int MessageLog::LastSerialNumber(long& serial) {
    serial = 0;
    if (count_ == 0) return 0;
    LogRecord last;
    if (int error = ReadRecord(count_, last)) return error;
    serial = NumericValue(last.serialNumber);
    return 0;
}

int MessageLog::Sync() {
    return file_.Sync();
}
