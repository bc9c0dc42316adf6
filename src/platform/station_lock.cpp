// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/station_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/text.h"

namespace {

// Enough for any holder this program writes; a file grown past it is no holder's.
constexpr size_t LongestHolder = 4096;

std::string HolderText(const LockHolder& h) {
    return "PROGRAM " + h.program + "\r\nPROCESS " + h.processId + "\r\nTERMINAL " + h.terminal +
           "\r\nSINCE " + h.since + "\r\n";
}

LockHolder ParseHolder(std::string_view text) {
    LockHolder h;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::string_view rest;
        for (auto [key, field] : {std::pair{"PROGRAM", &h.program},
                                  {"PROCESS", &h.processId},
                                  {"TERMINAL", &h.terminal},
                                  {"SINCE", &h.since}})
            if (KeyedValue(line, key, rest)) *field = rest;
    }
    return h;
}

std::string ReadHolder(int fd) {
    std::string text(LongestHolder, '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return text;
}

}  // namespace

StationLock::~StationLock() {
    if (fd_ >= 0) ::close(fd_);
}

LockTaken StationLock::Take(const std::string& hostPath, const std::string& program,
                            const std::string& since) {
    LockTaken taken;
    auto inTheWay = [&](LockObstacle obstacle) {
        taken.result = LockResult::InTheWay;
        taken.obstacle = obstacle;
        return taken;
    };
    // A link in the lock's place is never followed: writing the holder would empty the
    // file it leads to. Nor does a pipe or a device in its place hold the start.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A lock file the program may not write (a station kept read-only) still locks.
    bool writable = fd >= 0;
    // The first refusal says why: the second open of a file not there says only that.
    int error = errno;
    if (fd < 0 && (error == EACCES || error == EROFS))
        fd = ::open(hostPath.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        struct stat st;
        if (::lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return inTheWay(LockObstacle::Link);
        if (error == EISDIR) return inTheWay(LockObstacle::Directory);
        taken.reason = std::strerror(error);
        return inTheWay(LockObstacle::NotOpened);
    }
    struct stat st;
    LockObstacle obstacle = LockObstacle::None;
    if (::fstat(fd, &st) != 0) {
        taken.reason = std::strerror(errno);
        obstacle = LockObstacle::NotOpened;
    } else if (S_ISDIR(st.st_mode)) {
        obstacle = LockObstacle::Directory;
    } else if (!S_ISREG(st.st_mode)) {
        obstacle = LockObstacle::NotPlainFile;
    } else if (st.st_nlink > 1) {
        obstacle = LockObstacle::SecondName;
    }
    if (obstacle != LockObstacle::None) {
        ::close(fd);
        return inTheWay(obstacle);
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = errno;
        if (error == EWOULDBLOCK) {
            taken.result = LockResult::InUse;
            taken.holder = ParseHolder(ReadHolder(fd));
        } else {
            taken.result = LockResult::NotHere;
            taken.reason = std::strerror(error);
        }
        ::close(fd);
        return taken;
    }
    fd_ = fd;
    taken.result = LockResult::Held;
    if (writable) {
        const char* terminal = ::ttyname(STDIN_FILENO);
        taken.holder = {program, std::to_string(::getpid()), terminal ? terminal : "NONE", since};
        std::string text = HolderText(taken.holder);
        // Who holds the station is only told: a holder that cannot be written leaves the
        // lock as it is.
        if (::ftruncate(fd, 0) == 0) {
            ssize_t ignored = ::pwrite(fd, text.data(), text.size(), 0);
            (void)ignored;
        }
    }
    return taken;
}
