// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

// The system calls on files, as files.cpp makes them: one small interface, so that a
// test can put a disk of its own beneath the programs (one that fails, or loses what
// was not synced when its power goes). Each returns as the system call does, errno set.
class Disk {
  public:
    virtual ~Disk() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    // 0, or the errno of a failed close; the descriptor is gone either way.
    virtual int Close(int fd) = 0;
    virtual int Fstat(int fd, struct stat* st) = 0;
    virtual ssize_t Read(int fd, char* data, size_t size) = 0;
    virtual ssize_t Pread(int fd, char* data, size_t size, off_t offset) = 0;
    virtual ssize_t Write(int fd, const char* data, size_t size) = 0;
    virtual ssize_t Pwrite(int fd, const char* data, size_t size, off_t offset) = 0;
    virtual int Ftruncate(int fd, off_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Fdatasync(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    // Never replaces a file that has the new name.
    virtual int RenameNoReplace(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Futimens(int fd, const struct timespec times[2]) = 0;
    virtual int Mkdir(const char* path, mode_t mode) = 0;
    virtual DIR* Opendir(const char* path) = 0;
    // Null with errno 0 at the end of the directory.
    virtual dirent* Readdir(DIR* dir) = 0;
    // The look at an entry a listing found.
    virtual int StatListed(const char* path, struct stat* st) = 0;
};

// The system's own disk.
class RealDisk : public Disk {
  public:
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
};

// The disk the file functions use: the real one, unless another was put in its place.
Disk& CurrentDisk();
// Puts a disk in the real one's place; null gives the real one back.
void UseDisk(Disk* disk);
