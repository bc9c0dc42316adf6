// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstddef>
#include <set>
#include <string>

#include "platform/disk.h"

// The file operations a failing disk counts and strikes, by kind.
enum FileOperationKinds : unsigned {
    FileOpens = 1,  // to write; may create the file
    FileReads = 2,  // read, pread, fstat
    FileWrites = 4,
    FileCuts = 8,  // ftruncate
    FileSyncs = 16,
    FileCloses = 32,
    FileNameChanges = 64,  // rename, unlink, mkdir
    FileAttributeChanges = 128,
    FileOpensToRead = 256,
    DirectoryReads = 512,  // opendir, readdir, and the look at each entry ListFileNames lists
    AllFileOperations = 1023,
    // Every operation that may change what the disk holds or when it holds it.
    FileChanges = AllFileOperations & ~(FileReads | FileOpensToRead | FileCloses | DirectoryReads),
};
enum class FaultAction { Fail, Stop };
// Thrown at a stop, as the end of the process.
struct FileOperationsStopped {};
// The file operations of the kinds chosen are counted, and the failFrom-th is struck
// (failFrom 0: they are only counted). Fail makes it fail with errnoValue, and with
// onward every later one too. Stop throws FileOperationsStopped before it is made, as a
// kill would end the run, and refuses every later operation, so that nothing done while
// the stack unwinds reaches a file; a close, which changes nothing on the disk, is
// neither counted nor stopped at then. A piece above 0 makes each read and write move at
// most that many bytes, as a slow device may.
struct FileFault {
    unsigned kinds = AllFileOperations;
    long long failFrom = 0;
    bool onward = true;
    int errnoValue = EIO;
    size_t piece = 0;
    FaultAction action = FaultAction::Fail;
};

// The disk the file functions use for as long as this lives: the real one, failing as
// the fault says.
class FailingDisk : public RealDisk {
  public:
    explicit FailingDisk(const FileFault& fault);
    ~FailingDisk() override;
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // The operations of the fault's kinds so far.
    long long Counted() const { return counted_; }

    int Open(const char* path, int flags, mode_t mode) override;
    int Close(int fd) override;
    int Fstat(int fd, struct stat* st) override;
    ssize_t Read(int fd, char* data, size_t size) override;
    ssize_t Pread(int fd, char* data, size_t size, off_t offset) override;
    ssize_t Write(int fd, const char* data, size_t size) override;
    ssize_t Pwrite(int fd, const char* data, size_t size, off_t offset) override;
    int Ftruncate(int fd, off_t size) override;
    int Fsync(int fd) override;
    int Fdatasync(int fd) override;
    int Rename(const char* from, const char* to) override;
    int RenameNoReplace(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int Fchmod(int fd, mode_t mode) override;
    int Futimens(int fd, const struct timespec times[2]) override;
    int Mkdir(const char* path, mode_t mode) override;
    DIR* Opendir(const char* path) override;
    dirent* Readdir(DIR* dir) override;
    int StatListed(const char* path, struct stat* st) override;

  protected:
    // Whether the fault makes this operation fail; errno then says how. At the stop it
    // calls Stopping and throws.
    bool Faulted(FileOperationKinds kind);
    size_t Piece(size_t size) const;
    // Opening to read only, or to write (which may create the file).
    static FileOperationKinds OpenKind(int flags);
    // What happens to the disk at the moment of a stop: nothing, as at a kill.
    virtual void Stopping() {}

  private:
    FileFault fault_;
    long long counted_ = 0;
    bool stopped_ = false;
};

// The operations counted by the failing disk in use.
long long FileOperationsCounted();

// Reads (and looks at a file's size) fail from the n-th on; every read and write moves
// at most piece bytes, so that a file is read in several steps.
inline FileFault ReadsFailFrom(long long n, size_t piece = 0) {
    FileFault fault;
    fault.kinds = FileReads;
    fault.failFrom = n;
    fault.piece = piece;
    return fault;
}

// The run ends before its n-th file change, as a kill would end it.
inline FileFault StopAtChange(long long n) {
    FileFault fault;
    fault.kinds = FileChanges;
    fault.failFrom = n;
    fault.action = FaultAction::Stop;
    return fault;
}

// The n-th file change fails with errnoValue; with onward every later one too, as on a
// disk that refuses every write from then on.
inline FileFault ChangesFailFrom(long long n, int errnoValue = ENOSPC, bool onward = false) {
    FileFault fault;
    fault.kinds = FileChanges;
    fault.failFrom = n;
    fault.onward = onward;
    fault.errnoValue = errnoValue;
    return fault;
}

// Directory reads (the opening, each read of an entry, the look at each entry listed)
// fail with errnoValue from the n-th on.
inline FileFault ListingsFailFrom(long long n, int errnoValue = EIO) {
    FileFault fault;
    fault.kinds = DirectoryReads;
    fault.failFrom = n;
    fault.errnoValue = errnoValue;
    return fault;
}

// Writes to a file whose path ends in name find the disk full (ENOSPC), as on a device
// that takes nothing; every other operation goes to the real disk.
class FullFileDisk : public RealDisk {
  public:
    explicit FullFileDisk(std::string name);
    ~FullFileDisk() override;
    FullFileDisk(const FullFileDisk&) = delete;
    FullFileDisk& operator=(const FullFileDisk&) = delete;

    int Open(const char* path, int flags, mode_t mode) override;
    int Close(int fd) override;
    ssize_t Write(int fd, const char* data, size_t size) override;
    ssize_t Pwrite(int fd, const char* data, size_t size, off_t offset) override;

  private:
    std::string name_;
    std::set<int> full_;
};
