#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Paths of the station are a directory, a backslash and a name, as on the system
// the data comes from. HostPath turns one into a path of this system: backslashes
// are separators, a relative path is taken from the working directory, and a name
// that does not exist exactly is matched without regard to case.
std::string DosPath(const std::string& directory, const std::string& name);
std::string HostPath(const std::string& workingDirectory, const std::string& dosPath);
// The host paths of several names in one directory, each matched as HostPath matches a
// name, from one listing of the directory instead of one per name not there yet.
std::vector<std::string> HostPaths(const std::string& workingDirectory,
                                   const std::string& dosDirectory,
                                   const std::vector<std::string>& names);

// The DOS error code a system error is reported as: 2 not found, 3 path not found,
// 5 access denied, 39 disk full, 31 for anything else.
int DosErrorCode(int errnoValue);

bool FileExists(const std::string& hostPath);
// Size in bytes, or -1 when the file does not exist.
long long FileSize(const std::string& hostPath);

// Reads a text file as lines; CR LF and LF both end a line. False when it cannot be opened.
bool ReadTextLines(const std::string& hostPath, std::vector<std::string>& lines, int& dosError);

// Reads the whole file as it is. False when it cannot be opened.
bool ReadFileBytes(const std::string& hostPath, std::string& data, int& dosError);
// The next line of text read by ReadFileBytes, without its CR LF or LF, moving pos past
// it; false at the end. Lets a scan walk a file without a copy per line.
bool NextTextLine(std::string_view data, size_t& pos, std::string_view& line);

// Replaces the whole file: a temporary file beside it, flushed, renamed over it.
// On failure the old file is untouched and the DOS error code is returned.
int ReplaceFile(const std::string& hostPath, const std::string& contents);

// Plain file names (no directories, no hidden files) of a directory.
std::vector<std::string> ListFileNames(const std::string& hostDirectory);

// Whether the write permission bits are off.
bool IsReadOnly(const std::string& hostPath);

// The attributes of a file as the read-only switch needs them: its permission bits.
struct FileAttributes {
    unsigned permissions = 0;
};
// 0, or the DOS error code.
[[nodiscard]] int ReadFileAttributes(const std::string& hostPath, FileAttributes& attributes);
// Writes the attributes back with the read-only attribute set or cleared: set, nobody
// may write; cleared, the owner may write again. 0, or the DOS error code.
[[nodiscard]] int WriteReadOnlyAttribute(const std::string& hostPath,
                                         const FileAttributes& attributes, bool readOnly);

// 0, or the DOS error code.
[[nodiscard]] int RemoveFile(const std::string& hostPath);

// The last byte of a file, or -1 when it is empty. 0, or the DOS error code.
[[nodiscard]] int ReadLastByte(const std::string& hostPath, int& byte);

// A file opened to append whole texts. An append that fails is taken back, so the
// file never ends in part of one; an earlier append can be taken back too.
class AppendFile {
  public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { Close(); }

    // 0, or the DOS error code; creates the file when it does not exist.
    int Open(const std::string& hostPath);
    bool IsOpen() const { return fd_ >= 0; }
    long long Size() const;
    // All of text or, on failure, nothing; returns 0 or the DOS error code.
    int Append(const std::string& text);
    // Cuts the file back to an earlier size.
    void TakeBack(long long size);
    // Makes what was written reach the disk; returns 0 or the DOS error code.
    int Sync();
    void Close();

  private:
    int fd_ = -1;
};

// A file of fixed records, read and written in place.
class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { (void)Close(); }

    // Opens for reading and writing; a missing file is created empty. A file carrying
    // the read-only attribute opens for reading only. 0, or the DOS error code.
    [[nodiscard]] int Open(const std::string& hostPath);
    bool IsOpen() const { return fd_ >= 0; }
    bool IsReadOnly() const { return readOnly_; }
    // The size in bytes when it was opened or last written.
    long long Size() const { return size_; }
    // Reads size bytes at offset into data; got is short only at the end of the file.
    [[nodiscard]] int ReadAt(long long offset, char* data, size_t size, size_t& got);
    // All of bytes at offset, or the DOS error code (39 when the disk is full).
    [[nodiscard]] int WriteAt(long long offset, std::string_view bytes);
    [[nodiscard]] int Truncate(long long size);
    // Makes what was written reach the disk.
    [[nodiscard]] int Sync();
    [[nodiscard]] int Close();

  private:
    int fd_ = -1;
    bool readOnly_ = false;
    long long size_ = 0;
};
