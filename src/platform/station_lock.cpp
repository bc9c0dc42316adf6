// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/station_lock.h"

#include <fcntl.h>
#include <sys/file.h>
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

LockResult StationLock::Take(const std::string& hostPath, const std::string& program,
                             const std::string& since, LockHolder& holder, std::string& reason) {
    // A link in the lock's place is never followed: writing the holder would empty the
    // file it leads to.
    int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A lock file the program may not write (a station kept read-only) still locks.
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return LockResult::NotHere;
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        int error = errno;
        LockResult held = error == EWOULDBLOCK ? LockResult::InUse : LockResult::NotHere;
        if (held == LockResult::InUse)
            holder = ParseHolder(ReadHolder(fd));
        else
            reason = std::strerror(error);
        ::close(fd);
        return held;
    }
    fd_ = fd;
    if (writable) {
        const char* terminal = ::ttyname(STDIN_FILENO);
        holder = {program, std::to_string(::getpid()), terminal ? terminal : "NONE", since};
        std::string text = HolderText(holder);
        // Who holds the station is only told: a holder that cannot be written leaves the
        // lock as it is.
        if (::ftruncate(fd, 0) == 0) {
            ssize_t ignored = ::pwrite(fd, text.data(), text.size(), 0);
            (void)ignored;
        }
    }
    return LockResult::Held;
}
