#include "msglog/message_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace {

// Records read ahead at a time: a sequential pass reads the file in large pieces.
constexpr int WindowRecords = 1024;

}  // namespace

MessageLog::~MessageLog() {
    Close();
}

int MessageLog::Open(const std::string& hostPath) {
    Close();
    int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A log still carrying the read-only attribute can be read; writes are refused.
    readOnly_ = fd < 0 && errno == EACCES;
    if (readOnly_) fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DosErrorCode(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int error = DosErrorCode(errno);
        ::close(fd);
        return error;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return 5;
    }
    fd_ = fd;
    count_ = static_cast<int>(st.st_size / LogRecordLength);
    return 0;
}

void MessageLog::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    count_ = 0;
    window_.clear();
    windowFirst_ = 0;
}

LogRecord MessageLog::ReadRecord(int recordNumber) {
    if (fd_ < 0 || recordNumber < 1 || recordNumber > count_) return BlankLogRecord();
    int held = static_cast<int>(window_.size()) / LogRecordLength;
    if (window_.empty() || recordNumber < windowFirst_ || recordNumber >= windowFirst_ + held) {
        int records = std::min(WindowRecords, count_ - recordNumber + 1);
        window_.assign(static_cast<size_t>(records) * LogRecordLength, ' ');
        size_t got = 0;
        off_t offset = static_cast<off_t>(recordNumber - 1) * LogRecordLength;
        while (got < window_.size()) {
            ssize_t n = ::pread(fd_, window_.data() + got, window_.size() - got,
                                offset + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        window_.resize(got - got % LogRecordLength);
        windowFirst_ = recordNumber;
        if (window_.empty()) return BlankLogRecord();
    }
    size_t at = static_cast<size_t>(recordNumber - windowFirst_) * LogRecordLength;
    return LogRecordFromBytes(std::string_view(window_).substr(at, LogRecordLength));
}

int MessageLog::WriteAt(long long offset, const std::string& bytes) {
    if (readOnly_) return 5;
    window_.clear();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosErrorCode(errno);
        // A write that takes nothing would loop for ever; the disk is full.
        if (n == 0) return 39;
        done += static_cast<size_t>(n);
    }
    // The record is the station's register: it must be on the disk, not only in a cache.
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) return DosErrorCode(errno);
    return 0;
}

int MessageLog::WriteRecord(int recordNumber, const LogRecord& record) {
    if (fd_ < 0) return 6;
    if (recordNumber < 1 || recordNumber > count_) return 31;
    return WriteAt(static_cast<long long>(recordNumber - 1) * LogRecordLength,
                   LogRecordBytes(record));
}

int MessageLog::AppendRecord(const LogRecord& record) {
    if (fd_ < 0) return 6;
    long long end = static_cast<long long>(count_) * LogRecordLength;
    int error = WriteAt(end, LogRecordBytes(record));
    if (error != 0) {
        // Never leave part of a record behind: the next append and every reader
        // count whole records from the start of the file.
        while (::ftruncate(fd_, static_cast<off_t>(end)) != 0 && errno == EINTR) {
        }
        return error;
    }
    ++count_;
    return 0;
}

long MessageLog::LastSerialNumber() {
    if (count_ == 0) return 0;
    return NumericValue(ReadRecord(count_).serialNumber);
}
