// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/text.h"
#include "platform/disk.h"

namespace {

// The system calls on files, each made on the current disk.
[[nodiscard]] int SysOpen(const char* path, int flags, mode_t mode = 0) {
    return CurrentDisk().Open(path, flags, mode);
}
[[nodiscard]] int SysFstat(int fd, struct stat* st) {
    return CurrentDisk().Fstat(fd, st);
}
[[nodiscard]] ssize_t SysRead(int fd, char* data, size_t size) {
    return CurrentDisk().Read(fd, data, size);
}
[[nodiscard]] ssize_t SysPread(int fd, char* data, size_t size, off_t offset) {
    return CurrentDisk().Pread(fd, data, size, offset);
}
[[nodiscard]] ssize_t SysWrite(int fd, const char* data, size_t size) {
    return CurrentDisk().Write(fd, data, size);
}
[[nodiscard]] ssize_t SysPwrite(int fd, const char* data, size_t size, off_t offset) {
    return CurrentDisk().Pwrite(fd, data, size, offset);
}
[[nodiscard]] int SysFtruncate(int fd, off_t size) {
    return CurrentDisk().Ftruncate(fd, size);
}
[[nodiscard]] int SysFsync(int fd) {
    return CurrentDisk().Fsync(fd);
}
[[nodiscard]] int SysFdatasync(int fd) {
    return CurrentDisk().Fdatasync(fd);
}
[[nodiscard]] int SysRename(const char* from, const char* to) {
    return CurrentDisk().Rename(from, to);
}
[[nodiscard]] int SysRenameNoReplace(const char* from, const char* to) {
    return CurrentDisk().RenameNoReplace(from, to);
}
[[nodiscard]] int SysUnlink(const char* path) {
    return CurrentDisk().Unlink(path);
}
[[nodiscard]] int SysFchmod(int fd, mode_t mode) {
    return CurrentDisk().Fchmod(fd, mode);
}
[[nodiscard]] int SysFutimens(int fd, const struct timespec times[2]) {
    return CurrentDisk().Futimens(fd, times);
}
[[nodiscard]] int SysMkdir(const char* path, mode_t mode) {
    return CurrentDisk().Mkdir(path, mode);
}
// 0, or the errno of a failed close. The descriptor is gone either way.
[[nodiscard]] int SysClose(int fd) {
    return CurrentDisk().Close(fd);
}
[[nodiscard]] DIR* SysOpendir(const char* path) {
    return CurrentDisk().Opendir(path);
}
// Null with errno 0 at the end of the directory.
[[nodiscard]] dirent* SysReaddir(DIR* d) {
    return CurrentDisk().Readdir(d);
}
[[nodiscard]] int SysStatListed(const char* path, struct stat* st) {
    return CurrentDisk().StatListed(path, st);
}

}  // namespace

DosError ListEntryNames(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> d(SysOpendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d) return errno == ENOENT ? DosError::PathNotFound : DosErrorCode(errno, "list", dir);
    while (dirent* e = SysReaddir(d.get()))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    if (errno == 0) return DosError::None;
    names.clear();
    return DosError(DosCode::ReadFault, errno, "list", dir);
}

namespace {

DosCode DosCodeOf(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
            return DosCode::FileNotFound;
        case ENOTDIR:
            return DosCode::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return DosCode::AccessDenied;
        case ENOSPC:
        case EDQUOT:
            return DosCode::DiskFull;
        case EEXIST:
            return DosCode::FileExists;
        default:
            return DosCode::GeneralFailure;
    }
}

}  // namespace

DosError DosErrorCode(int errnoValue, const char* operation, std::string_view hostPath) {
    return DosError(DosCodeOf(errnoValue), errnoValue, operation, hostPath);
}

std::string SystemErrorWords(int errnoValue) {
    // The system's own table, untranslated: the station's screens speak English in
    // capitals, whatever the locale.
    const char* words = ::strerrordesc_np(errnoValue);
    return words ? Upper(words) : "ERROR " + std::to_string(errnoValue);
}

std::string DosErrorWords(const DosError& error, size_t longest) {
    std::string words(DosErrorText(error));
    if (error.SystemError() == 0 || words != DosErrorText(DosCode::GeneralFailure)) return words;
    std::string cause = SystemErrorWords(error.SystemError());
    std::string_view path = error.Path();
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    std::string full =
        words + " (" + cause + ": " + Upper(error.Operation()) + " " + Printable(name, 24) + ")";
    if (error.Operation().empty() || name.empty() || full.size() > longest)
        return words + " (" + cause + ")";
    return full;
}

// stat follows links, so a link to a regular file counts. A path that cannot be examined for
// whatever reason counts as not there.
bool FileExists(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DosError ReadFileSize(const std::string& hostPath, long long& size) {
    size = 0;
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return DosErrorCode(errno, "stat", hostPath);
    size = static_cast<long long>(st.st_size);
    return DosError::None;
}

DosError ReadFileBytes(const std::string& hostPath, std::string& data) {
    data.clear();
    int fd = SysOpen(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DosErrorCode(errno, "open", hostPath);
    DosError error = DosError::None;
    struct stat st;
    if (SysFstat(fd, &st) != 0)
        error = DosError(DosCode::ReadFault, errno, "stat", hostPath);
    else if (S_ISDIR(st.st_mode))
        error = DosError::AccessDenied;
    // Read straight into the text; a file that grows meanwhile is read to its end.
    size_t size = 0;
    if (error == DosError::None) {
        data.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096);
        for (;;) {
            if (size == data.size()) data.resize(data.size() * 2);
            ssize_t n = SysRead(fd, data.data() + size, data.size() - size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = DosError(DosCode::ReadFault, errno, "read", hostPath);
            if (n <= 0) break;
            size += static_cast<size_t>(n);
        }
    }
    if (int closeErrno = SysClose(fd); closeErrno != 0 && error == DosError::None)
        error = DosError(DosCode::ReadFault, closeErrno, "close", hostPath);
    // Part of a file is never taken for the file.
    data.resize(error == DosError::None ? size : 0);
    return error;
}

TextFileReader::~TextFileReader() {
    if (fd_ >= 0) (void)SysClose(fd_);
}

DosError TextFileReader::Open(const std::string& hostPath) {
    path_ = hostPath;
    fd_ = SysOpen(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return DosErrorCode(errno, "open", hostPath);
    DosError error = DosError::None;
    struct stat st;
    if (SysFstat(fd_, &st) != 0)
        error = DosError(DosCode::ReadFault, errno, "stat", hostPath);
    else if (S_ISDIR(st.st_mode))
        error = DosError::AccessDenied;
    if (error == DosError::None) {
        fromFile_ = true;
        return error;
    }
    (void)SysClose(fd_);
    fd_ = -1;
    return error;
}

bool TextFileReader::Fill() {
    constexpr size_t PieceSize = 65536;
    if (fd_ < 0) return false;
    // What is left of the last piece is the start of a line: it moves to the front. The
    // buffer grows only for a line longer than a piece, and is never cleared first.
    size_t kept = end_ - pos_;
    if (capacity_ < kept + PieceSize) {
        capacity_ = kept + PieceSize;
        std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(capacity_);
        if (kept > 0) std::memcpy(grown.get(), buffer_.get() + pos_, kept);
        buffer_ = std::move(grown);
    } else if (kept > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
    }
    pos_ = 0;
    end_ = kept;
    ssize_t n;
    do n = SysRead(fd_, buffer_.get() + kept, PieceSize);
    while (n < 0 && errno == EINTR);
    end_ = kept + static_cast<size_t>(std::max<ssize_t>(n, 0));
    if (n < 0) error_ = DosError(DosCode::ReadFault, errno, "read", path_);
    if (n > 0) return true;
    if (int closeErrno = SysClose(fd_); closeErrno != 0 && error_ == DosError::None)
        error_ = DosError(DosCode::ReadFault, closeErrno, "close", path_);
    fd_ = -1;
    return false;
}

size_t TextFileReader::Find(std::string_view needle, size_t from) {
    if (needle.empty()) return from;
    for (;;) {
        std::string_view text = Text();
        // The needle's first byte is looked for and the rest compared in place: the
        // needles are short, and a call to compare them at every line end costs more.
        size_t at = text.find(needle[0], from);
        for (; at != std::string_view::npos; at = text.find(needle[0], at + 1)) {
            size_t n = 1;
            while (n < needle.size() && at + n < text.size() && text[at + n] == needle[n]) ++n;
            if (n == needle.size()) break;
            // The text ends inside the needle: the next piece may complete it.
            if (at + n == text.size()) {
                at = std::string_view::npos;
                break;
            }
        }
        if (at != std::string_view::npos || !fromFile_) return at;
        // Each byte is looked at once, however many pieces the search takes.
        size_t seen = text.size() - pos_;
        if (!Fill()) return std::string_view::npos;
        from = seen >= needle.size() ? seen - needle.size() + 1 : 0;
    }
}

bool TextFileReader::NextLine(std::string_view& line) {
    if (!fromFile_) return NextTextLine(text_, pos_, line);
    size_t end = Find("\n", pos_);
    // A file that cannot be read to its end gives none of its last piece's lines.
    if (error_ != DosError::None || pos_ >= end_) return false;
    // As NextTextLine, from the line end found already.
    size_t next = end == std::string::npos ? end_ : end + 1;
    if (end == std::string::npos) end = end_;
    if (end > pos_ && buffer_[end - 1] == '\r') --end;
    line = Text().substr(pos_, end - pos_);
    pos_ = next;
    return true;
}

bool TextFileReader::NextUpTo(std::string_view mark, std::string_view& text) {
    while (fromFile_ && end_ - pos_ < mark.size() && Fill()) {
    }
    size_t at = pos_;
    if (!Text().substr(pos_).starts_with(mark)) {
        at = Find("\n" + std::string(mark), pos_);
        if (at == std::string_view::npos) return false;
        ++at;
    }
    size_t end = Find("\n", at);
    if (error_ != DosError::None) return false;
    std::string_view all = Text();
    size_t stop = end == std::string_view::npos ? all.size() : end + 1;
    text = all.substr(pos_, stop - pos_);
    pos_ = stop;
    return true;
}

RecordFileReader::~RecordFileReader() {
    if (fd_ >= 0) (void)SysClose(fd_);
}

DosError RecordFileReader::Open(const std::string& hostPath) {
    fd_ = SysOpen(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return DosErrorCode(errno, "open", hostPath);
    path_ = hostPath;
    struct stat st;
    DosError error = DosError::None;
    if (SysFstat(fd_, &st) != 0)
        error = DosError(DosCode::ReadFault, errno, "stat", path_);
    else if (S_ISDIR(st.st_mode))
        error = DosError::AccessDenied;
    if (error != DosError::None) {
        (void)SysClose(fd_);
        fd_ = -1;
        return error;
    }
    buffer_.resize(recordLength_ * (65536 / recordLength_ + 1));
    return error;
}

bool RecordFileReader::Next(std::string_view& records) {
    if (error_ != DosError::None) return false;
    // The part record after the last piece's whole ones begins this one.
    std::copy(buffer_.begin() + static_cast<long>(used_),
              buffer_.begin() + static_cast<long>(size_), buffer_.begin());
    size_ -= used_;
    used_ = 0;
    while (fd_ >= 0 && size_ < buffer_.size()) {
        ssize_t n = SysRead(fd_, buffer_.data() + size_, buffer_.size() - size_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = DosError(DosCode::ReadFault, errno, "read", path_);
            return false;
        }
        if (n > 0) {
            size_ += static_cast<size_t>(n);
            continue;
        }
        if (int closeErrno = SysClose(fd_); closeErrno != 0)
            error_ = DosError(DosCode::ReadFault, closeErrno, "close", path_);
        fd_ = -1;
    }
    if (error_ != DosError::None) return false;
    size_t whole = size_ - size_ % recordLength_;
    if (whole == 0) {
        tail_ = std::string_view(buffer_).substr(0, size_);
        return false;
    }
    used_ = whole;
    records = std::string_view(buffer_).substr(0, whole);
    return true;
}

DosError ReadTextLines(const std::string& hostPath, std::vector<std::string>& lines) {
    lines.clear();
    std::string data;
    if (DosError error = ReadFileBytes(hostPath, data); error != DosError::None) return error;
    size_t pos = 0;
    std::string_view line;
    while (NextTextLine(data, pos, line)) lines.emplace_back(line);
    return DosError::None;
}

namespace {

DosError WriteAll(int fd, const std::string& contents, const std::string& hostPath) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = SysWrite(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return DosErrorCode(errno, "write", hostPath);
        }
        done += static_cast<size_t>(n);
    }
    return DosError::None;
}

// The directory a path names a file of, as the path spells it.
std::string DirectoryOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? "." : hostPath.substr(0, slash + 1);
}

// Opens without following a link in the file's place: what a link leads to may lie
// outside the station.
int OpenNoLink(const std::string& hostPath, int flags, mode_t mode = 0) {
    return SysOpen(hostPath.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

// The error of a failed OpenNoLink: a link is refused (AccessDenied).
DosError OpenNoLinkError(const std::string& hostPath) {
    return DosErrorCode(errno == ELOOP ? EACCES : errno, "open", hostPath);
}

// FileExists when a file has the new name.
DosError RenameWithoutReplacing(const std::string& fromHostPath, const std::string& toHostPath) {
    if (SysRenameNoReplace(fromHostPath.c_str(), toHostPath.c_str()) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return DosErrorCode(errno, "rename", fromHostPath);
        // A file system without the no-replace rename: look before renaming.
        struct stat st;
        if (::lstat(toHostPath.c_str(), &st) == 0)
            return DosErrorCode(EEXIST, "rename", toHostPath);
        if (SysRename(fromHostPath.c_str(), toHostPath.c_str()) != 0)
            return DosErrorCode(errno, "rename", fromHostPath);
    }
    return DosError::None;
}

// The whole contents in a file of their own, synced and closed; exclusive: only where
// there is no file of that name (FileExists otherwise, the file left as it is). On an
// error nothing of the file is left. Never written through a link: one in the file's
// place goes (unless exclusive), and the file is made afresh.
DosError WriteSyncedFile(const std::string& hostPath, const std::string& contents,
                         bool exclusive = false) {
    const int flags = O_WRONLY | O_CREAT;
    int fd = OpenNoLink(hostPath, flags | (exclusive ? O_EXCL : O_TRUNC), 0644);
    if (fd < 0 && errno == ELOOP && !exclusive && SysUnlink(hostPath.c_str()) == 0)
        fd = OpenNoLink(hostPath, flags | O_EXCL, 0644);
    if (fd < 0) return OpenNoLinkError(hostPath);
    DosError error = WriteAll(fd, contents, hostPath);
    if (error == DosError::None && SysFsync(fd) != 0) error = DosErrorCode(errno, "sync", hostPath);
    if (int closeErrno = SysClose(fd); closeErrno != 0 && error == DosError::None)
        error = DosErrorCode(closeErrno, "close", hostPath);
    if (error != DosError::None) (void)SysUnlink(hostPath.c_str());
    return error;
}

}  // namespace

DosError ReplaceFile(const std::string& hostPath, const std::string& contents) {
    // A read-only file is not to be replaced behind the operator's back.
    if (IsReadOnly(hostPath)) return DosError::AccessDenied;
    std::string temp = hostPath + ".$$$";
    DosError error = WriteSyncedFile(temp, contents);
    if (error == DosError::None && SysRename(temp.c_str(), hostPath.c_str()) != 0)
        error = DosErrorCode(errno, "rename", temp);
    // The old file stands; a temporary file that will not go only takes room.
    if (error != DosError::None) (void)SysUnlink(temp.c_str());
    // The new name reaches the disk too, so that a power loss cannot bring the old file
    // back; until it has, nothing may rely on the new file.
    if (error == DosError::None) error = SyncDirectoryOf(hostPath);
    return error;
}

DosError CreateWholeFile(const std::string& hostPath, const std::string& contents) {
    std::string temp = hostPath + ".$$$";
    // A temporary file there already is another program's making the same file.
    DosError error = WriteSyncedFile(temp, contents, true);
    if (error != DosError::None) return error;
    if ((error = RenameWithoutReplacing(temp, hostPath)) != DosError::None) {
        (void)SysUnlink(temp.c_str());
        return error;
    }
    // A name that cannot be made to reach the disk is taken back: no file is left.
    if ((error = SyncDirectoryOf(hostPath)) != DosError::None) (void)SysUnlink(hostPath.c_str());
    return error;
}

DosError ListFileNames(const std::string& hostDirectory, std::vector<std::string>& names) {
    std::vector<std::string> entries;
    names.clear();
    if (DosError error = ListEntryNames(hostDirectory, entries); error != DosError::None)
        return error;
    for (const std::string& name : entries) {
        if (name[0] == '.') continue;
        struct stat st;
        std::string path = hostDirectory + "/" + name;
        if (SysStatListed(path.c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode)) names.push_back(name);
        } else if (errno != ENOENT) {
            names.clear();
            return DosErrorCode(errno, "stat", path);
        }
    }
    return DosError::None;
}

// Judges by the mode bits and not by what this user may do: 0444 is read-only, 0644 is not, even
// for root. A missing file is not read-only, which lets ReplaceFile create one.
bool IsReadOnly(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

DosError ReadFileAttributes(const std::string& hostPath, FileAttributes& attributes) {
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) != 0) return DosErrorCode(errno, "stat", hostPath);
    attributes.permissions = st.st_mode & 07777;
    return DosError::None;
}

DosError WriteReadOnlyAttribute(const std::string& hostPath, const FileAttributes& attributes,
                                bool readOnly) {
    mode_t bits = attributes.permissions;
    if (readOnly)
        bits &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        bits |= S_IWUSR;
    // A link is no file of the station, whatever its name: it is left as it is, and so is
    // what it leads to. Not blocking keeps a pipe of that name from holding the program.
    int fd = SysOpen(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? DosError::None : DosErrorCode(errno, "open", hostPath);
    DosError error = DosError::None;
    struct stat st;
    if (SysFstat(fd, &st) != 0)
        error = DosErrorCode(errno, "stat", hostPath);
    else if (!S_ISREG(st.st_mode))
        error = DosError::AccessDenied;
    else if ((st.st_mode & 07777) != bits && SysFchmod(fd, bits) != 0)
        error = DosErrorCode(errno, "chmod", hostPath);
    // The step after relies on the attribute: it is to be on the disk first.
    else if ((st.st_mode & 07777) != bits && SysFsync(fd) != 0 && errno != EINVAL)
        error = DosErrorCode(errno, "sync", hostPath);
    if (int closeErrno = SysClose(fd); closeErrno != 0 && error == DosError::None)
        error = DosErrorCode(closeErrno, "close", hostPath);
    return error;
}

DosError ReadYearChanged(const std::string& hostPath, int& year) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return DosErrorCode(errno, "stat", hostPath);
    struct tm local;
    if (!::localtime_r(&st.st_mtime, &local)) return DosErrorCode(EOVERFLOW, "stat", hostPath);
    year = local.tm_year + 1900;
    return DosError::None;
}

DosError RemoveFile(const std::string& hostPath) {
    if (SysUnlink(hostPath.c_str()) != 0) return DosErrorCode(errno, "remove", hostPath);
    return SyncDirectoryOf(hostPath);
}

OutputWrite WriteStandardOutput(std::string_view bytes, std::string& failure) {
    // A reader that goes away is told apart from a full disk by the write's error.
    static const bool pipeSignalIgnored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipeSignalIgnored;
    while (!bytes.empty()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) return OutputWrite::ReaderGone;
        if (n <= 0) {
            failure = n < 0 ? std::strerror(errno) : "nothing was written";
            return OutputWrite::Failed;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return OutputWrite::Written;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool IsDirectory(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

DosError MakeDirectory(const std::string& hostPath) {
    if (IsDirectory(hostPath)) return DosError::None;
    size_t slash = hostPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        if (DosError error = MakeDirectory(hostPath.substr(0, slash)); error != DosError::None)
            return error;
    if (SysMkdir(hostPath.c_str(), 0755) != 0 && !(errno == EEXIST && IsDirectory(hostPath)))
        return errno == EEXIST ? DosError::AccessDenied : DosErrorCode(errno, "mkdir", hostPath);
    return SyncDirectoryOf(hostPath);
}

std::string FullPath(const std::string& hostPath) {
    // The part not there is put below the part that is, "." and ".." taken as written.
    std::error_code error;
    std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(hostPath, error), error);
    return error ? hostPath : full.string();
}

DosError RenameFile(const std::string& fromHostPath, const std::string& toHostPath) {
    if (DosError error = RenameWithoutReplacing(fromHostPath, toHostPath); error != DosError::None)
        return error;
    // The new name first: a power cut between the two syncs may leave both names, never
    // neither.
    if (DosError error = SyncDirectoryOf(toHostPath); error != DosError::None) return error;
    if (DirectoryOf(fromHostPath) == DirectoryOf(toHostPath)) return DosError::None;
    return SyncDirectoryOf(fromHostPath);
}

DosError MoveFileWhole(const std::string& fromHostPath, const std::string& toHostPath) {
    std::string data, copy;
    struct stat st;
    DosError error = ReadFileBytes(fromHostPath, data);
    if (error != DosError::None) return error;
    if (::lstat(fromHostPath.c_str(), &st) != 0) return DosErrorCode(errno, "stat", fromHostPath);
    // A temporary file of a move stopped before is only a part of this one, and may have
    // been made read-only already.
    std::string temp = toHostPath + ".$$$";
    constexpr int Flags = O_WRONLY | O_CREAT | O_TRUNC;
    int fd = OpenNoLink(temp, Flags, 0644);
    if (fd < 0 && errno == EACCES && SysUnlink(temp.c_str()) == 0)
        fd = OpenNoLink(temp, Flags, 0644);
    if (fd < 0) return DosErrorCode(errno, "open", temp);
    error = WriteAll(fd, data, temp);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (error == DosError::None && SysFutimens(fd, times) != 0)
        error = DosErrorCode(errno, "utimes", temp);
    if (error == DosError::None && SysFchmod(fd, st.st_mode & 07777) != 0)
        error = DosErrorCode(errno, "chmod", temp);
    if (error == DosError::None && SysFsync(fd) != 0) error = DosErrorCode(errno, "sync", temp);
    if (int closeErrno = SysClose(fd); closeErrno != 0 && error == DosError::None)
        error = DosErrorCode(closeErrno, "close", temp);
    if (error == DosError::None) error = RenameWithoutReplacing(temp, toHostPath);
    if (error != DosError::None) {
        (void)SysUnlink(temp.c_str());
        return error;
    }
    if ((error = SyncDirectoryOf(toHostPath)) == DosError::None)
        error = ReadFileBytes(toHostPath, copy);
    if (error == DosError::None && copy != data) error = DosError::DataError;
    // Until the copy is sure the old name is the file; the copy goes again.
    if (error != DosError::None) {
        (void)RemoveFile(toHostPath);
        return error;
    }
    return RemoveFile(fromHostPath);
}

DosError CopyFileVerified(const std::string& fromHostPath, const std::string& toHostPath) {
    std::string data, copy;
    DosError error = ReadFileBytes(fromHostPath, data);
    if (error == DosError::None) error = ReplaceFile(toHostPath, data);
    if (error == DosError::None) error = ReadFileBytes(toHostPath, copy);
    if (error != DosError::None) return error;
    return copy == data ? DosError::None : DosError::DataError;
}

DosError CreateFileIfMissing(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? DosError::None : DosError::AccessDenied;
    int fd = SysOpen(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return DosErrorCode(errno, "open", hostPath);
    if (int closeErrno = SysClose(fd)) return DosErrorCode(closeErrno, "close", hostPath);
    return SyncDirectoryOf(hostPath);
}

DosError SyncDirectoryOf(const std::string& hostPath) {
    std::string dir = DirectoryOf(hostPath);
    int fd = SysOpen(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosErrorCode(errno, "open", dir);
    // Some file systems cannot sync a directory; they have nothing held back either.
    DosError error =
        SysFsync(fd) != 0 && errno != EINVAL ? DosErrorCode(errno, "sync", dir) : DosError::None;
    if (int closeErrno = SysClose(fd); closeErrno != 0 && error == DosError::None)
        error = DosErrorCode(closeErrno, "close", dir);
    return error;
}

int FloppyDrive(const std::string& hostPath) {
    // Floppy drives are the block devices of major number 2; the minor number holds
    // the drive in its low two bits and bit 7.
    constexpr unsigned FloppyMajor = 2;
    struct stat st;
    // st_dev is the device that holds the path, so this answers for a file or directory on a
    // mounted floppy, not for the device node.
    if (::stat(hostPath.c_str(), &st) != 0 || ::major(st.st_dev) != FloppyMajor) return -1;
    unsigned minor = ::minor(st.st_dev);
    // Bit 7 moves down to bit 2, which gives drives 0 to 7: minor 1 is drive 1, and minor 129 is 1
    // + 4 = 5.
    return static_cast<int>((minor & 3) | ((minor & 0x80) >> 5));
}

DosError ReadLastByte(const std::string& hostPath, int& byte) {
    byte = -1;
    int fd = SysOpen(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DosErrorCode(errno, "open", hostPath);
    DosError error = DosError::None;
    struct stat st;
    if (SysFstat(fd, &st) != 0) {
        error = DosError(DosCode::ReadFault, errno, "stat", hostPath);
    } else if (st.st_size > 0) {
        char c = 0;
        ssize_t n;
        do {
            n = SysPread(fd, &c, 1, st.st_size - 1);
        } while (n < 0 && errno == EINTR);
        // Nothing there is a file cut short meanwhile: its end is not known either.
        if (n == 1)
            byte = static_cast<unsigned char>(c);
        else if (n < 0)
            error = DosError(DosCode::ReadFault, errno, "read", hostPath);
        else
            error = DosError::ReadFault;
    }
    if (int closeErrno = SysClose(fd); closeErrno != 0 && error == DosError::None)
        error = DosError(DosCode::ReadFault, closeErrno, "close", hostPath);
    return error;
}

DosError AppendFile::Open(const std::string& hostPath) {
    if (DosError error = Close(); error != DosError::None) return error;
    path_ = hostPath;
    fd_ = OpenNoLink(hostPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    return fd_ < 0 ? OpenNoLinkError(hostPath) : DosError::None;
}

DosError AppendFile::OpenPort(const std::string& hostPath) {
    DosError error = Open(hostPath);
    struct stat st;
    if (error != DosError::AccessDenied || !IsLink(hostPath) ||
        ::stat(hostPath.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return error;
    fd_ = SysOpen(hostPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    if (fd_ < 0) return DosErrorCode(errno, "open", hostPath);
    // The link may have been changed since it was looked at.
    if (SysFstat(fd_, &st) == 0 && S_ISCHR(st.st_mode)) return DosError::None;
    (void)Close();  // the refusal is what counts
    return error;
}

DosError AppendFile::OpenExisting(const std::string& hostPath) {
    if (DosError error = Close(); error != DosError::None) return error;
    path_ = hostPath;
    fd_ = OpenNoLink(hostPath, O_WRONLY | O_APPEND);
    return fd_ < 0 ? OpenNoLinkError(hostPath) : DosError::None;
}

DosError AppendFile::Size(long long& size) const {
    size = 0;
    if (fd_ < 0) return DosError::InvalidHandle;
    struct stat st;
    if (SysFstat(fd_, &st) != 0) return DosErrorCode(errno, "stat", path_);
    size = static_cast<long long>(st.st_size);
    return DosError::None;
}

DosError AppendFile::Append(const std::string& text) {
    long long before = 0;
    if (DosError error = Size(before); error != DosError::None) return error;
    DosError error = WriteAll(fd_, text, path_);
    // The caller's TakeBack(before) tells the outcome.
    if (error != DosError::None) (void)TakeBack(before);
    return error;
}

DosError AppendFile::TakeBack(long long size) {
    long long now = 0;
    if (DosError error = Size(now); error != DosError::None) return error;
    // A device such as /dev/full takes nothing and cannot be cut.
    while (now > size && SysFtruncate(fd_, static_cast<off_t>(size)) != 0)
        if (errno != EINTR) return DosErrorCode(errno, "truncate", path_);
    return DosError::None;
}

DosError AppendFile::Sync() {
    // Devices such as a printer port cannot be synchronised; that is no failure.
    if (fd_ >= 0 && SysFsync(fd_) != 0 && errno != EINVAL)
        return DosErrorCode(errno, "sync", path_);
    return DosError::None;
}

DosError AppendFile::Close() {
    if (fd_ < 0) return DosError::None;
    int closeErrno = SysClose(fd_);
    fd_ = -1;
    return closeErrno == 0 ? DosError::None : DosErrorCode(closeErrno, "close", path_);
}

DosError RecordFile::Open(const std::string& hostPath) {
    if (DosError error = Close(); error != DosError::None) return error;
    int fd = OpenNoLink(hostPath, O_RDWR | O_CREAT, 0644);
    readOnly_ = fd < 0 && errno == EACCES;
    if (readOnly_) fd = OpenNoLink(hostPath, O_RDONLY);
    if (fd < 0) return OpenNoLinkError(hostPath);
    path_ = hostPath;
    return Opened(fd);
}

DosError RecordFile::OpenExisting(const std::string& hostPath) {
    if (DosError error = Close(); error != DosError::None) return error;
    int fd = OpenNoLink(hostPath, O_RDWR);
    if (fd < 0) return OpenNoLinkError(hostPath);
    path_ = hostPath;
    return Opened(fd);
}

DosError RecordFile::Opened(int fd) {
    struct stat st;
    DosError error = DosError::None;
    if (SysFstat(fd, &st) != 0)
        error = DosErrorCode(errno, "stat", path_);
    else if (S_ISDIR(st.st_mode))
        error = DosError::AccessDenied;
    if (error != DosError::None) {
        (void)SysClose(fd);  // the failure to report is the one above
        readOnly_ = false;
        return error;
    }
    fd_ = fd;
    size_ = static_cast<long long>(st.st_size);
    return DosError::None;
}

DosError RecordFile::ReadAt(long long offset, char* data, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        ssize_t n = SysPread(fd_, data + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosError(DosCode::ReadFault, errno, "read", path_);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return DosError::None;
}

DosError RecordFile::WriteAt(long long offset, std::string_view bytes) {
    if (readOnly_) return DosError::AccessDenied;
    size_t done = 0;
    DosError error = DosError::None;
    while (done < bytes.size()) {
        ssize_t n = SysPwrite(fd_, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = DosErrorCode(errno, "write", path_);
            break;
        }
        // A write that takes nothing would loop for ever; the disk is full.
        if (n == 0) {
            error = DosError::DiskFull;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // What a failed write left in the file counts, so that it can be cut off again.
    size_ = std::max(size_, offset + static_cast<long long>(done));
    return error;
}

DosError RecordFile::Truncate(long long size) {
    while (SysFtruncate(fd_, static_cast<off_t>(size)) != 0)
        if (errno != EINTR) return DosErrorCode(errno, "truncate", path_);
    size_ = size;
    return DosError::None;
}

DosError RecordFile::Sync() {
    // A file that cannot be synchronised (a device, a read-only file) has nothing to lose.
    if (fd_ >= 0 && SysFdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return DosErrorCode(errno, "sync", path_);
    return DosError::None;
}

DosError RecordFile::Close() {
    int closeErrno = fd_ >= 0 ? SysClose(fd_) : 0;
    fd_ = -1;
    readOnly_ = false;
    size_ = 0;
    return closeErrno == 0 ? DosError::None : DosErrorCode(closeErrno, "close", path_);
}
