// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/failing_disk.h"

// How much of what was not synced a power cut may keep besides, as some file systems do.
struct PowerCutLosses {
    // A file appended to since its last sync keeps the first half of what was appended
    // (rounded up), as a disk that wrote part of the tail before the power went.
    bool tornTails = false;
    // A move between two directories is no single change, as on a FAT stick: its removal
    // from the old directory is on the disk at once, its arrival only once the new
    // directory is synced.
    bool splitMoves = false;
};

// A failing disk whose stop is a power cut: at the stop, every byte written to a file
// since that file's last sync, every change of its mode since its last full sync (fsync,
// not fdatasync; a change of its times stays), and every change of a directory's names (a file
// made, renamed or removed, a directory made) since that directory's last sync, is lost. Nothing
// else is, whatever the file system underneath would have kept, except as the losses say.
class PowerCutDisk : public FailingDisk {
  public:
    explicit PowerCutDisk(const FileFault& fault, PowerCutLosses losses = {})
        : FailingDisk(fault), losses_(losses) {}
    ~PowerCutDisk() override;

    // The power fails now, after the last operation made.
    void CutPower() { Stopping(); }

    int Open(const char* path, int flags, mode_t mode) override;
    int Close(int fd) override;
    ssize_t Write(int fd, const char* data, size_t size) override;
    ssize_t Pwrite(int fd, const char* data, size_t size, off_t offset) override;
    int Ftruncate(int fd, off_t size) override;
    int Fsync(int fd) override;
    int Fdatasync(int fd) override;
    int Rename(const char* from, const char* to) override;
    int RenameNoReplace(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int Fchmod(int fd, mode_t mode) override;
    int Mkdir(const char* path, mode_t mode) override;

  protected:
    void Stopping() override;

  private:
    using Inode = std::pair<dev_t, ino_t>;
    struct Entry {
        std::string name;
        Inode inode;
        bool directory = false;
    };
    struct Names {
        std::string path;
        std::vector<Entry> entries;  // as at the directory's last sync
    };
    // Keeps a file readable by its inode, whatever becomes of its names.
    void Hold(const Inode& inode, const std::string& path);
    void BytesChanging(int fd);
    void NamesChanging(const std::string& path);
    // A move between two directories whose removal from the old one is on the disk now.
    void MoveSplit(const std::string& from, const std::string& to);
    // withAttributes: a full sync, which makes the attributes reach the disk too.
    void Synced(int fd, bool withAttributes);
    std::string BytesNow(const Inode& inode) const;
    // What a file holds after the cut, given what it held at its last sync.
    std::string BytesKept(const Inode& inode, const std::string& synced) const;
    mode_t ModeKept(const Inode& inode) const;

    PowerCutLosses losses_;
    std::map<int, std::pair<Inode, bool>> open_;  // descriptor: its inode, whether a directory
    std::map<Inode, int> held_;
    std::map<Inode, std::string> syncedBytes_;  // of the files written since their last sync
    std::map<Inode, Names> syncedNames_;        // of the directories changed since their last sync
    std::map<Inode, mode_t> syncedModes_;  // of the files whose mode changed since their last sync
};

// The power cut before the n-th file change.
inline FileFault PowerCutAtChange(long long n) {
    return StopAtChange(n);
}

// A kill before the n-th file change, or a power cut there that may tear what was
// appended since the last sync.
std::unique_ptr<FailingDisk> CutAtChange(long long n, bool powerCut);
