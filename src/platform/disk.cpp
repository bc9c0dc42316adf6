// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Passes file calls straight to the operating system, through an object that can be swapped while
// the program runs. The wrappers in files.cpp ask CurrentDisk() afresh at each call, so a change
// made by UseDisk takes effect with the next one.
RealDisk realDisk;
// Borrowed, never deleted here: a disk put in place must outlive its use.
Disk* current = &realDisk;

}  // namespace

int RealDisk::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int RealDisk::Close(int fd) {
    // An interrupted close has closed the descriptor on this system.
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}
int RealDisk::Fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
ssize_t RealDisk::Read(int fd, char* data, size_t size) {
    return ::read(fd, data, size);
}
ssize_t RealDisk::Pread(int fd, char* data, size_t size, off_t offset) {
    return ::pread(fd, data, size, offset);
}
ssize_t RealDisk::Write(int fd, const char* data, size_t size) {
    return ::write(fd, data, size);
}
ssize_t RealDisk::Pwrite(int fd, const char* data, size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}
int RealDisk::Ftruncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}
int RealDisk::Fsync(int fd) {
    return ::fsync(fd);
}
int RealDisk::Fdatasync(int fd) {
    return ::fdatasync(fd);
}
int RealDisk::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
// Fails with EEXIST when the new name is taken; on EINVAL or ENOSYS, RenameWithoutReplacing looks
// first and then renames plainly.
int RealDisk::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int RealDisk::Unlink(const char* path) {
    return ::unlink(path);
}
int RealDisk::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int RealDisk::Futimens(int fd, const struct timespec times[2]) {
    return ::futimens(fd, times);
}
int RealDisk::Mkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}
DIR* RealDisk::Opendir(const char* path) {
    return ::opendir(path);
}
dirent* RealDisk::Readdir(DIR* dir) {
    // readdir returns null both at the end and on failure, and leaves errno alone at the end;
    // without this reset, ListEntryNames could take an older error for a failed listing.
    errno = 0;
    return ::readdir(dir);
}
// Follows links, so ListFileNames counts a link to a regular file as a file.
int RealDisk::StatListed(const char* path, struct stat* st) {
    return ::stat(path, st);
}

Disk& CurrentDisk() {
    return *current;
}

void UseDisk(Disk* disk) {
    current = disk ? disk : &realDisk;
}
