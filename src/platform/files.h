// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/dos_error.h"

// The names in a directory, hidden ones and directories included. None, or the error
// with no names: PathNotFound when it is not there, ReadFault when it opened but could
// not be read.
DosError ListEntryNames(const std::string& hostDirectory, std::vector<std::string>& names);

// The DOS error a system error is reported as (a general failure for one DOS had no
// word for), carrying the system's error, the operation tried ("open", a static text)
// and the path it was tried on.
DosError DosErrorCode(int errnoValue, const char* operation = "", std::string_view hostPath = {});

// The system's words for its error, in capitals: "INPUT/OUTPUT ERROR".
std::string SystemErrorWords(int errnoValue);
// The words a screen shows an error with: DosErrorText, and where that names no cause
// ("UNRECOGNIZED ERROR"), the system's own words after it in capitals, with the
// operation and the file's name while the whole stays within longest:
// "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: READ MSGLOG.DTA)".
std::string DosErrorWords(const DosError& error, size_t longest = 80);

bool FileExists(const std::string& hostPath);
// None with the size in bytes, or the error (FileNotFound when there is no file).
DosError ReadFileSize(const std::string& hostPath, long long& size);

// Reads a text file as lines; CR LF and LF both end a line. The error, with nothing
// read, when it cannot be opened or not read to its end (ReadFault).
DosError ReadTextLines(const std::string& hostPath, std::vector<std::string>& lines);

// Reads the whole file as it is. The error as ReadTextLines.
DosError ReadFileBytes(const std::string& hostPath, std::string& data);

// A text file read line by line in pieces, never whole, so that a scan of a file of any
// size holds one piece and the line it is at; or, made from a text, the lines of that
// text. A line comes without its CR LF or LF, as NextTextLine gives it, and stays valid
// until the next call. A read that fails ends the lines with Error() ReadFault, never as
// the end of the file.
class TextFileReader {
  public:
    TextFileReader() = default;
    explicit TextFileReader(std::string_view text) : text_(text) {}
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The error when the file cannot be opened (AccessDenied for a directory).
    DosError Open(const std::string& hostPath);
    // The next line; false at the end of the file or on a read error.
    bool NextLine(std::string_view& line);
    // The text from here up to and with the next line that begins with mark, line ends
    // included; false when no such line follows, or on a read error.
    bool NextUpTo(std::string_view mark, std::string_view& text);
    // ReadFault once a read or the close at the end failed, else None.
    DosError Error() const { return error_; }

  private:
    std::string_view Text() const {
        return fromFile_ ? std::string_view(buffer_.get(), end_) : text_;
    }
    // Reads the next piece after what is left from pos_ on; false at the end or on error.
    bool Fill();
    // Where needle next stands at or after from, reading pieces as needed.
    size_t Find(std::string_view needle, size_t from);

    std::string_view text_;
    std::string path_;
    bool fromFile_ = false;
    size_t pos_ = 0;
    int fd_ = -1;
    // The piece read, buffer_ up to end_, in room for capacity_ bytes.
    std::unique_ptr<char[]> buffer_;
    size_t end_ = 0, capacity_ = 0;
    DosError error_ = DosError::None;
};

// A file of records of one length read in pieces of whole records, never whole, so that
// a pass over a file of any size holds one piece. A read that fails ends the pieces with
// Error() ReadFault, never as the end of the file. The bytes of a part record at the
// very end are Tail() once the pieces are done.
class RecordFileReader {
  public:
    explicit RecordFileReader(size_t recordLength) : recordLength_(recordLength) {}
    ~RecordFileReader();
    RecordFileReader(const RecordFileReader&) = delete;
    RecordFileReader& operator=(const RecordFileReader&) = delete;

    // The error when the file cannot be opened (AccessDenied for a directory).
    DosError Open(const std::string& hostPath);
    // The next whole records, at least one; false at the end of the file or on an error.
    // They stay valid until the next call.
    bool Next(std::string_view& records);
    std::string_view Tail() const { return tail_; }
    // ReadFault once a read or the close at the end failed, else None.
    DosError Error() const { return error_; }

  private:
    size_t recordLength_;
    int fd_ = -1;
    // About 64 KB of whole records, size_ of them read; the last Next gave out the
    // first used_.
    std::string path_;
    std::string buffer_;
    size_t size_ = 0;
    size_t used_ = 0;
    std::string_view tail_;
    DosError error_ = DosError::None;
};

// Replaces the whole file: a temporary file beside it, synced, renamed over it, and the
// directory synced. On an error the old file is untouched, unless only the directory's
// sync failed, when the new file stands but may not have reached the disk.
DosError ReplaceFile(const std::string& hostPath, const std::string& contents);

// Makes a file that is not there yet, whole: a temporary file beside it, synced, then
// given the name, never over a file that has it, nor while another program makes it
// (FileExists). The name has reached the disk when it returns None; on failure no file is
// left.
DosError CreateWholeFile(const std::string& hostPath, const std::string& contents);

// Plain file names (no directories, no hidden files) of a directory; an entry that goes
// while it is listed is left out. None, or the error with no names: PathNotFound when
// the directory is not there, ReadFault when it opened but could not be read to its end.
DosError ListFileNames(const std::string& hostDirectory, std::vector<std::string>& names);

// Whether the write permission bits are off.
bool IsReadOnly(const std::string& hostPath);

// The attributes of a file as the read-only switch needs them: its permission bits (a
// link's own, never those of what it leads to).
struct FileAttributes {
    unsigned permissions = 0;
};
DosError ReadFileAttributes(const std::string& hostPath, FileAttributes& attributes);
// Writes the attributes back with the read-only attribute set or cleared: set, nobody
// may write; cleared, the owner may write again. The change has reached the disk when it
// returns None. A link is left as it is, and so is what it leads to (None); any other
// file that is not a plain one is refused (AccessDenied).
DosError WriteReadOnlyAttribute(const std::string& hostPath, const FileAttributes& attributes,
                                bool readOnly);

// The year, by the local calendar, the file was last changed in.
DosError ReadYearChanged(const std::string& hostPath, int& year);

// Removes the name; the removal has reached the disk when it returns None. When only the
// directory's sync failed the file is gone, but a power cut may bring it back.
DosError RemoveFile(const std::string& hostPath);

// The last byte of a file, or -1 when it is empty; the error is ReadFault when it opened
// but could not be read.
DosError ReadLastByte(const std::string& hostPath, int& byte);

bool IsDirectory(const std::string& hostPath);
// Whether the last name of the path is a link, whether or not what it names is there.
bool IsLink(const std::string& hostPath);
// Whether standard output goes to a terminal rather than a file or a pipe.
bool StandardOutputIsTerminal();
// What became of a write on standard output.
enum class OutputWrite {
    Written,
    ReaderGone,  // a closed pipe: an error of the write, never a signal ending the program
    Failed,      // failure then holds the system's words
};
// Writes all of the bytes on standard output.
OutputWrite WriteStandardOutput(std::string_view bytes, std::string& failure);
// Makes the directory and those above it that are missing; one that is there already is
// left as it is. AccessDenied when a file has its name.
DosError MakeDirectory(const std::string& hostPath);
// The path from the root, "." and ".." and links resolved; a part that is not there is
// taken as written below the part that is. The path itself when the system cannot say.
std::string FullPath(const std::string& hostPath);
// Gives the file a new name; a file that has the new name already is never replaced
// (FileExists). The new name has reached the disk when it returns None, and so has the old
// one's going from another directory.
DosError RenameFile(const std::string& fromHostPath, const std::string& toHostPath);
// Moves a file to another directory without trusting the file system to move it in one
// step (a FAT stick may keep the removal and lose the arrival): the bytes are copied to
// the new name, synced and read back, with the file's permissions and time of last
// change, and only then is the old name removed. One name holds the file whatever stops
// it; both may, until the removal. A file that has the new name is never replaced
// (FileExists).
DosError MoveFileWhole(const std::string& fromHostPath, const std::string& toHostPath);
// Copies a file whole over another through ReplaceFile and reads the copy back: None
// only when the copy, synced, holds the same bytes (DataError when it does not).
DosError CopyFileVerified(const std::string& fromHostPath, const std::string& toHostPath);
// Creates an empty file where there is none; an existing file is left as it is.
DosError CreateFileIfMissing(const std::string& hostPath);
// Makes the names of the file's directory reach the disk, for a file made by opening it
// (AppendFile, RecordFile); the calls that make, rename or remove a name do it themselves.
DosError SyncDirectoryOf(const std::string& hostPath);
// The floppy drive the path lies on: 0 for A:, 1 for B:, -1 when it is on none.
int FloppyDrive(const std::string& hostPath);

// A file opened to append whole texts. An append that fails is taken back, so the
// file never ends in part of one; an earlier append can be taken back too.
class AppendFile {
  public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { (void)Close(); }

    // Creates the file when it does not exist; a link in its place is refused
    // (AccessDenied).
    DosError Open(const std::string& hostPath);
    // As Open, but a link to a device (a printer port) is followed; one to anything
    // else is refused.
    DosError OpenPort(const std::string& hostPath);
    // Opens a file that is there, never through a link (FileNotFound, AccessDenied).
    DosError OpenExisting(const std::string& hostPath);
    bool IsOpen() const { return fd_ >= 0; }
    // The size in bytes now.
    DosError Size(long long& size) const;
    // All of text or, on failure, nothing. Should the part written fail to come off
    // again, TakeBack to the size before says so.
    DosError Append(const std::string& text);
    // Cuts the file back to an earlier size; on an error the file still holds what came
    // after that size.
    DosError TakeBack(long long size);
    // Makes what was written reach the disk.
    DosError Sync();
    DosError Close();

  private:
    int fd_ = -1;
    std::string path_;
};

// A file of fixed records, read and written in place.
class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { (void)Close(); }

    // Opens for reading and writing; a missing file is created empty. A file carrying
    // the read-only attribute opens for reading only. A link is refused (AccessDenied).
    DosError Open(const std::string& hostPath);
    // Opens a file that is there for reading and writing, never through a link
    // (FileNotFound, AccessDenied).
    DosError OpenExisting(const std::string& hostPath);
    bool IsOpen() const { return fd_ >= 0; }
    bool IsReadOnly() const { return readOnly_; }
    // The size in bytes when it was opened or last written, a failed write's part included.
    long long Size() const { return size_; }
    // Reads size bytes at offset into data; got is short only at the end of the file.
    // None, or ReadFault.
    DosError ReadAt(long long offset, char* data, size_t size, size_t& got);
    // All of bytes at offset, or the error (DiskFull when the disk is full).
    DosError WriteAt(long long offset, std::string_view bytes);
    DosError Truncate(long long size);
    // Makes what was written reach the disk.
    DosError Sync();
    DosError Close();

  private:
    // Takes the descriptor unless it is a directory.
    DosError Opened(int fd);

    int fd_ = -1;
    std::string path_;
    bool readOnly_ = false;
    long long size_ = 0;
};
