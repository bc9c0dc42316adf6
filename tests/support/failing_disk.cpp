// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/failing_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Puts a disk with chosen faults between the file functions and the real one. FailingDisk's
// overrides ask Faulted first, which counts the operation and decides whether it is struck;
// otherwise the call goes on to RealDisk. FullFileDisk keeps no count but remembers which
// descriptors belong to the matching files. Both register with UseDisk when constructed and pass
// it nullptr when destroyed, so their lifetimes must not overlap. This pointer serves
// FileOperationsCounted and is set by FailingDisk alone.
FailingDisk* inUse = nullptr;

}  // namespace

FailingDisk::FailingDisk(const FileFault& fault) : fault_(fault) {
    inUse = this;
    UseDisk(this);
}

FailingDisk::~FailingDisk() {
    UseDisk(nullptr);
    inUse = nullptr;
}

long long FileOperationsCounted() {
    return inUse ? inUse->Counted() : 0;
}

bool FailingDisk::Faulted(FileOperationKinds kind) {
    // Tested before the kinds, so after a stop even operations the fault does not name are
    // refused, and the count stands still.
    if (stopped_) {
        errno = EIO;
        return true;
    }
    // A close changes nothing on the disk, and it may come from a destructor, which
    // must not throw: a run is never stopped at one.
    if ((fault_.kinds & kind) == 0 || (kind == FileCloses && fault_.action == FaultAction::Stop))
        return false;
    ++counted_;
    // With failFrom 3, operations 1 and 2 pass and the third is struck; the fourth is struck only
    // if onward is set.
    if (fault_.failFrom == 0 || counted_ < fault_.failFrom) return false;
    if (fault_.action == FaultAction::Stop) {
        // Set before the throw, so that destructors run by the unwinding already find the disk
        // refusing.
        stopped_ = true;
        Stopping();
        throw FileOperationsStopped{};
    }
    if (!fault_.onward && counted_ > fault_.failFrom) return false;
    errno = fault_.errnoValue;
    return true;
}

size_t FailingDisk::Piece(size_t size) const {
    // With a piece of 4, a request for 10 bytes moves at most 4, and the caller has to loop for
    // the rest.
    return fault_.piece > 0 ? std::min(size, fault_.piece) : size;
}

FileOperationKinds FailingDisk::OpenKind(int flags) {
    // A read-only open with O_CREAT counts as an open to write, since it can change the directory.
    bool reading = (flags & O_ACCMODE) == O_RDONLY && (flags & O_CREAT) == 0;
    return reading ? FileOpensToRead : FileOpens;
}

int FailingDisk::Open(const char* path, int flags, mode_t mode) {
    return Faulted(OpenKind(flags)) ? -1 : RealDisk::Open(path, flags, mode);
}
int FailingDisk::Close(int fd) {
    // A struck close still releases the real descriptor, so none leaks. The error number is
    // returned itself, not -1 with errno as in the other operations.
    if (Faulted(FileCloses)) {
        (void)RealDisk::Close(fd);
        return stopped_ ? EIO : fault_.errnoValue;
    }
    return RealDisk::Close(fd);
}
int FailingDisk::Fstat(int fd, struct stat* st) {
    return Faulted(FileReads) ? -1 : RealDisk::Fstat(fd, st);
}
ssize_t FailingDisk::Read(int fd, char* data, size_t size) {
    return Faulted(FileReads) ? -1 : RealDisk::Read(fd, data, Piece(size));
}
ssize_t FailingDisk::Pread(int fd, char* data, size_t size, off_t offset) {
    return Faulted(FileReads) ? -1 : RealDisk::Pread(fd, data, Piece(size), offset);
}
ssize_t FailingDisk::Write(int fd, const char* data, size_t size) {
    return Faulted(FileWrites) ? -1 : RealDisk::Write(fd, data, Piece(size));
}
ssize_t FailingDisk::Pwrite(int fd, const char* data, size_t size, off_t offset) {
    return Faulted(FileWrites) ? -1 : RealDisk::Pwrite(fd, data, Piece(size), offset);
}
int FailingDisk::Ftruncate(int fd, off_t size) {
    return Faulted(FileCuts) ? -1 : RealDisk::Ftruncate(fd, size);
}
int FailingDisk::Fsync(int fd) {
    return Faulted(FileSyncs) ? -1 : RealDisk::Fsync(fd);
}
int FailingDisk::Fdatasync(int fd) {
    return Faulted(FileSyncs) ? -1 : RealDisk::Fdatasync(fd);
}
int FailingDisk::Rename(const char* from, const char* to) {
    return Faulted(FileNameChanges) ? -1 : RealDisk::Rename(from, to);
}
int FailingDisk::RenameNoReplace(const char* from, const char* to) {
    return Faulted(FileNameChanges) ? -1 : RealDisk::RenameNoReplace(from, to);
}
int FailingDisk::Unlink(const char* path) {
    return Faulted(FileNameChanges) ? -1 : RealDisk::Unlink(path);
}
int FailingDisk::Fchmod(int fd, mode_t mode) {
    return Faulted(FileAttributeChanges) ? -1 : RealDisk::Fchmod(fd, mode);
}
int FailingDisk::Futimens(int fd, const struct timespec times[2]) {
    return Faulted(FileAttributeChanges) ? -1 : RealDisk::Futimens(fd, times);
}
int FailingDisk::Mkdir(const char* path, mode_t mode) {
    return Faulted(FileNameChanges) ? -1 : RealDisk::Mkdir(path, mode);
}
DIR* FailingDisk::Opendir(const char* path) {
    return Faulted(DirectoryReads) ? nullptr : RealDisk::Opendir(path);
}
dirent* FailingDisk::Readdir(DIR* dir) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before Faulted, which may set it.
    errno = 0;
    return Faulted(DirectoryReads) ? nullptr : RealDisk::Readdir(dir);
}
int FailingDisk::StatListed(const char* path, struct stat* st) {
    return Faulted(DirectoryReads) ? -1 : RealDisk::StatListed(path, st);
}

FullFileDisk::FullFileDisk(std::string name) : name_(std::move(name)) {
    UseDisk(this);
}

FullFileDisk::~FullFileDisk() {
    UseDisk(nullptr);
}

int FullFileDisk::Open(const char* path, int flags, mode_t mode) {
    int fd = RealDisk::Open(path, flags, mode);
    // Only the end of the path is compared, so the name "a.txt" matches "dir/a.txt" and also
    // "ba.txt".
    if (fd >= 0 && std::string_view(path).ends_with(name_)) full_.insert(fd);
    return fd;
}
int FullFileDisk::Close(int fd) {
    // Forgotten before the close, because the system may give the same number to the next file
    // opened.
    full_.erase(fd);
    return RealDisk::Close(fd);
}
ssize_t FullFileDisk::Write(int fd, const char* data, size_t size) {
    if (!full_.contains(fd)) return RealDisk::Write(fd, data, size);
    // No byte is moved: the caller sees -1 with ENOSPC, as from a real full device.
    errno = ENOSPC;
    return -1;
}
ssize_t FullFileDisk::Pwrite(int fd, const char* data, size_t size, off_t offset) {
    if (!full_.contains(fd)) return RealDisk::Pwrite(fd, data, size, offset);
    errno = ENOSPC;
    return -1;
}
