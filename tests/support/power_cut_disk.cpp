// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/power_cut_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Models what survives a power cut by remembering the last synced state of whatever has changed
// since. Before a change, its bytes, mode or directory listing are saved once, keyed by inode; a
// successful sync drops the saved state, and Stopping writes back what is left. An inode without
// saved state therefore counts as fully on the disk. Descriptors held open on the files keep their
// contents readable after their names are gone. The bookkeeping calls the system directly, so it
// is neither counted nor struck by the fault.
std::string Parent(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads by explicit offset, so the held descriptor's position does not matter and the file can be
// read again from the start. An error ends the reading with what was got so far.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    return bytes;
}

// Writes bytes as the whole of the file held by fd, or of a new file at path.
void WriteWhole(int heldFd, const std::string& path, const std::string& bytes, mode_t mode) {
    // The held descriptor is read-only, but opening it through /proc/self/fd gives a writable one
    // on the same inode, whatever its name is now.
    std::string target = path.empty() ? "/proc/self/fd/" + std::to_string(heldFd) : path;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A read-only file is written as its owner may, then made read-only again.
        ::fchmod(heldFd, mode | S_IWUSR);
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    if (fd < 0) return;
    // A write may take fewer bytes than asked, so it goes on from where the last one ended.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::fchmod(fd, mode);
    ::close(fd);
}

}  // namespace

PowerCutDisk::~PowerCutDisk() {
    for (const auto& [inode, fd] : held_) ::close(fd);
}

// The open descriptor keeps the inode alive after its last name is removed, so its bytes can still
// be read and its number is not given to another file. The first descriptor is kept; later calls
// for the same inode do nothing.
void PowerCutDisk::Hold(const Inode& inode, const std::string& path) {
    if (held_.count(inode)) return;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) held_[inode] = fd;
}

// Must run before the change. Only the first change since a sync saves the bytes: with "AB"
// synced, writing "C" and then "D" leaves "AB" saved. Directories and unknown descriptors are
// passed over.
void PowerCutDisk::BytesChanging(int fd) {
    auto it = open_.find(fd);
    if (it == open_.end() || it->second.second) return;
    const Inode& inode = it->second.first;
    if (syncedBytes_.count(inode)) return;
    syncedBytes_[inode] = BytesNow(inode);
}

std::string PowerCutDisk::BytesNow(const Inode& inode) const {
    auto held = held_.find(inode);
    return held == held_.end() ? std::string() : ReadAll(held->second);
}

// Must run before the name is made, moved or removed, since it lists the directory as it stands. A
// directory already changed since its last sync keeps its earlier listing.
void PowerCutDisk::NamesChanging(const std::string& path) {
    std::string dir = Parent(path);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return;
    Inode inode{st.st_dev, st.st_ino};
    if (syncedNames_.count(inode)) return;
    // The path is made absolute so that Stopping finds the directory even if the working directory
    // changes.
    Names names{std::filesystem::absolute(dir).lexically_normal().string(), {}};
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string entry = dir + "/" + name;
            if (::lstat(entry.c_str(), &st) != 0) continue;
            Inode entryInode{st.st_dev, st.st_ino};
            if (S_ISREG(st.st_mode)) {
                // Each regular file is held, not just the one about to change, because any of them
                // may later be removed and have to be written back.
                Hold(entryInode, entry);
                names.entries.push_back({name, entryInode, false});
            } else if (S_ISDIR(st.st_mode)) {
                names.entries.push_back({name, entryInode, true});
            }
        }
        ::closedir(d);
    }
    syncedNames_[inode] = std::move(names);
}

void PowerCutDisk::MoveSplit(const std::string& from, const std::string& to) {
    struct stat fromDir, toDir;
    if (::stat(Parent(from).c_str(), &fromDir) != 0 || ::stat(Parent(to).c_str(), &toDir) != 0)
        return;
    Inode inode{fromDir.st_dev, fromDir.st_ino};
    // A move within one directory is a single change, so the listing is left whole and the cut
    // undoes the move.
    if (inode == Inode{toDir.st_dev, toDir.st_ino}) return;
    auto names = syncedNames_.find(inode);
    if (names == syncedNames_.end()) return;
    std::string name = std::filesystem::path(from).filename().string();
    // Without its old name in the listing, the file is not put back there. The new directory's
    // listing lacks it as well, so until that directory is synced a cut loses the file from both.
    std::erase_if(names->second.entries, [&](const Entry& e) { return e.name == name; });
}

void PowerCutDisk::Synced(int fd, bool withAttributes) {
    auto it = open_.find(fd);
    if (it == open_.end()) return;
    // Syncing a directory settles its names, not the bytes of the files in it; those need their
    // own sync.
    if (it->second.second) {
        syncedNames_.erase(it->second.first);
        return;
    }
    syncedBytes_.erase(it->second.first);
    if (withAttributes) syncedModes_.erase(it->second.first);
}

std::string PowerCutDisk::BytesKept(const Inode& inode, const std::string& synced) const {
    if (!losses_.tornTails) return synced;
    std::string now = BytesNow(inode);
    // Only a pure append can be torn. If the file shrank or its synced part was overwritten, it
    // goes back to the synced bytes.
    if (now.size() <= synced.size() || now.compare(0, synced.size(), synced) != 0) return synced;
    // With 10 bytes synced and 15 now, 5 were appended and (5 + 1) / 2 = 3 of them stay, which
    // leaves 13.
    return now.substr(0, synced.size() + (now.size() - synced.size() + 1) / 2);
}

// The saved mode comes first, then the current mode of the held file, and 0644 if neither can be
// had. The mask drops the file type bits.
mode_t PowerCutDisk::ModeKept(const Inode& inode) const {
    if (auto synced = syncedModes_.find(inode); synced != syncedModes_.end()) return synced->second;
    struct stat st;
    auto held = held_.find(inode);
    return held != held_.end() && ::fstat(held->second, &st) == 0 ? st.st_mode & 07777 : 0644;
}

int PowerCutDisk::Open(const char* path, int flags, mode_t mode) {
    // Asked before anything is saved, so an open that is refused leaves no trace. The real open is
    // then called directly, as FailingDisk::Open would count it twice.
    if (Faulted(OpenKind(flags))) return -1;
    struct stat st;
    bool there = ::stat(path, &st) == 0;
    if (!there && (flags & O_CREAT)) NamesChanging(path);
    // O_TRUNC empties the file during the open itself, so its bytes are saved here; BytesChanging
    // needs a descriptor, and there is none yet.
    if (there && S_ISREG(st.st_mode) && (flags & O_TRUNC)) {
        Inode inode{st.st_dev, st.st_ino};
        Hold(inode, path);
        if (!syncedBytes_.count(inode)) syncedBytes_[inode] = BytesNow(inode);
    }
    int fd = RealDisk::Open(path, flags, mode);
    if (fd < 0 || ::fstat(fd, &st) != 0) return fd;
    Inode inode{st.st_dev, st.st_ino};
    open_[fd] = {inode, S_ISDIR(st.st_mode)};
    if (S_ISREG(st.st_mode)) Hold(inode, path);
    return fd;
}

int PowerCutDisk::Close(int fd) {
    // Only the descriptor is forgotten. The saved bytes stay under the inode, because closing a
    // file does not sync it.
    open_.erase(fd);
    return FailingDisk::Close(fd);
}

ssize_t PowerCutDisk::Write(int fd, const char* data, size_t size) {
    if (Faulted(FileWrites)) return -1;
    BytesChanging(fd);
    return RealDisk::Write(fd, data, Piece(size));
}

ssize_t PowerCutDisk::Pwrite(int fd, const char* data, size_t size, off_t offset) {
    if (Faulted(FileWrites)) return -1;
    BytesChanging(fd);
    return RealDisk::Pwrite(fd, data, Piece(size), offset);
}

int PowerCutDisk::Ftruncate(int fd, off_t size) {
    if (Faulted(FileCuts)) return -1;
    BytesChanging(fd);
    return RealDisk::Ftruncate(fd, size);
}

int PowerCutDisk::Fsync(int fd) {
    int result = FailingDisk::Fsync(fd);
    // A failed sync keeps the saved state, so the changes can still be lost.
    if (result == 0) Synced(fd, true);
    return result;
}

int PowerCutDisk::Fdatasync(int fd) {
    int result = FailingDisk::Fdatasync(fd);
    if (result == 0) Synced(fd, false);
    return result;
}

int PowerCutDisk::Rename(const char* from, const char* to) {
    if (Faulted(FileNameChanges)) return -1;
    // Both directories are listed before the move; if they are the same one, the second call finds
    // it already listed.
    NamesChanging(from);
    NamesChanging(to);
    int result = RealDisk::Rename(from, to);
    if (result == 0 && losses_.splitMoves) MoveSplit(from, to);
    return result;
}

int PowerCutDisk::RenameNoReplace(const char* from, const char* to) {
    if (Faulted(FileNameChanges)) return -1;
    NamesChanging(from);
    NamesChanging(to);
    int result = RealDisk::RenameNoReplace(from, to);
    if (result == 0 && losses_.splitMoves) MoveSplit(from, to);
    return result;
}

int PowerCutDisk::Fchmod(int fd, mode_t mode) {
    if (Faulted(FileAttributeChanges)) return -1;
    auto it = open_.find(fd);
    struct stat st;
    // The mode is saved before it is changed, and only the first time since a full sync.
    if (it != open_.end() && !syncedModes_.count(it->second.first) && ::fstat(fd, &st) == 0)
        syncedModes_[it->second.first] = st.st_mode & 07777;
    return RealDisk::Fchmod(fd, mode);
}

int PowerCutDisk::Unlink(const char* path) {
    if (Faulted(FileNameChanges)) return -1;
    NamesChanging(path);
    return RealDisk::Unlink(path);
}

int PowerCutDisk::Mkdir(const char* path, mode_t mode) {
    if (Faulted(FileNameChanges)) return -1;
    NamesChanging(path);
    return RealDisk::Mkdir(path, mode);
}

void PowerCutDisk::Stopping() {
    // What each file holds after the cut, learnt before any name is put back.
    std::map<Inode, std::string> bytes;
    for (const auto& [inode, synced] : syncedBytes_) bytes[inode] = BytesKept(inode, synced);
    // A held file with no saved bytes has nothing unsynced, so its present contents are what it
    // keeps.
    for (const auto& [inode, fd] : held_)
        if (!bytes.count(inode)) bytes[inode] = ReadAll(fd);
    // Each directory gets its names back as at its last sync.
    for (const auto& [dirInode, names] : syncedNames_) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(names.path, ignored)) continue;
        for (const auto& e : std::filesystem::directory_iterator(names.path, ignored)) {
            struct stat st;
            if (::lstat(e.path().c_str(), &st) != 0) continue;
            Inode inode{st.st_dev, st.st_ino};
            bool kept = false;
            // Name and inode must both match. After "a.tmp" is renamed over "a", the name "a"
            // leads to another inode, so it is removed here and the old "a" is written back below.
            for (const Entry& entry : names.entries)
                kept = kept || (entry.name == e.path().filename().string() && entry.inode == inode);
            if (!kept) std::filesystem::remove_all(e.path(), ignored);
        }
        for (const Entry& entry : names.entries) {
            std::string path = names.path + "/" + entry.name;
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0) continue;
            if (entry.directory) {
                ::mkdir(path.c_str(), 0755);
                continue;
            }
            auto held = held_.find(entry.inode);
            if (held == held_.end()) continue;
            // The file comes back as a new inode filled from the bytes gathered above; the held
            // descriptor still refers to the old one.
            WriteWhole(held->second, path, bytes[entry.inode], ModeKept(entry.inode));
        }
    }
    // A file that still has a name holds what it held at its last sync, with the
    // attributes it had then.
    for (const auto& [inode, fd] : held_) {
        struct stat st;
        // An inode without names is out of reach, and if its name was restored, that was done
        // above as a new file.
        if (::fstat(fd, &st) != 0 || st.st_nlink == 0) continue;
        if (syncedBytes_.count(inode)) WriteWhole(fd, "", bytes[inode], ModeKept(inode));
        // Needed for files whose mode changed but whose bytes did not, which the line above skips.
        if (syncedModes_.count(inode)) ::fchmod(fd, ModeKept(inode));
    }
}

// Both disks stop before the same change, so a test can compare a kill, which keeps unsynced
// writes, with a power cut. Moves are not split here, as splitMoves stays false.
std::unique_ptr<FailingDisk> CutAtChange(long long n, bool powerCut) {
    if (powerCut)
        return std::make_unique<PowerCutDisk>(PowerCutAtChange(n),
                                              PowerCutLosses{.tornTails = true});
    return std::make_unique<FailingDisk>(StopAtChange(n));
}
