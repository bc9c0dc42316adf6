// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a command on the terminal: replays the system calls of a traced run of
// the program (strace -xx -X raw), run in the program's directory on the same kind of
// terminal. It opens, reads, writes, syncs, renames and removes what the program did,
// writes the terminal the same bytes in the same pieces, and reads the keys and polls
// for them where the program did; nothing else. The trace is read before the first call.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Call {
    std::string name;
    std::vector<std::string> args;
    long result = -1;
};

// A quoted argument's bytes: every byte is written \xNN.
std::string Bytes(const std::string& arg) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    for (size_t i = 0; i + 3 < arg.size(); ++i)
        if (arg[i] == '\\' && arg[i + 1] == 'x') {
            bytes.push_back(static_cast<char>(digit(arg[i + 2]) * 16 + digit(arg[i + 3])));
            i += 3;
        }
    return bytes;
}

long Number(const std::string& arg) {
    return std::strtol(arg.c_str(), nullptr, 0);
}

// "name(arg, arg, ...) = result": the arguments split at the commas outside quotes and
// brackets.
bool Parse(const std::string& line, Call& call) {
    size_t open = line.find('(');
    if (open == std::string::npos || open == 0 || line[0] == '-' || line[0] == '+') return false;
    call.name = line.substr(0, open);
    call.args.clear();
    int depth = 0;
    bool quoted = false;
    std::string arg;
    size_t i = open + 1;
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\') {
                arg += c;
                c = line[++i];
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (depth == 0 && (c == ',' || c == ')')) {
            size_t start = arg.find_first_not_of(' ');
            call.args.push_back(start == std::string::npos ? "" : arg.substr(start));
            arg.clear();
            if (c == ')') break;
            continue;
        }
        arg += c;
    }
    size_t equals = line.find("= ", i);
    if (equals == std::string::npos) return false;
    call.result = std::strtol(line.c_str() + equals + 2, nullptr, 0);
    // The bytes of paths and writes are made ready here, out of the replay's time; what
    // a read read is not needed.
    bool read = call.name == "read" || call.name == "pread64";
    for (std::string& given : call.args)
        if (!given.empty() && given[0] == '"') given = read ? std::string() : Bytes(given);
    return true;
}

std::map<long, int> fds = {{0, 0}, {1, 1}, {2, 2}};

int Fd(const std::string& arg) {
    long n = Number(arg);
    if (n == AT_FDCWD) return AT_FDCWD;
    auto found = fds.find(n);
    return found == fds.end() ? -1 : found->second;
}

std::vector<char> buffer(1 << 20);

char* Buffer(long size) {
    if (size > static_cast<long>(buffer.size())) buffer.resize(static_cast<size_t>(size));
    return buffer.data();
}

long Size(const std::string& arg) {
    return std::min(Number(arg), 1L << 26);
}

void Replay(const Call& c) {
    const std::vector<std::string>& a = c.args;
    const std::string& n = c.name;
    long r = 0;
    if (n == "openat" && a.size() >= 3) {
        if (c.result < 0) return;
        int fd = ::openat(Fd(a[0]), a[1].c_str(), static_cast<int>(Number(a[2])),
                          a.size() > 3 ? static_cast<mode_t>(Number(a[3])) : 0);
        fds[c.result] = fd;
    } else if (n == "close" && a.size() == 1) {
        auto found = fds.find(Number(a[0]));
        if (found != fds.end() && found->second > 2) ::close(found->second);
        if (found != fds.end()) fds.erase(found);
    } else if ((n == "read" || n == "write") && a.size() == 3) {
        if (c.result <= 0) return;
        int fd = Fd(a[0]);
        if (n == "read") {
            r = ::read(fd, Buffer(Size(a[2])), static_cast<size_t>(Size(a[2])));
        } else {
            r = ::write(fd, a[1].data(), a[1].size());
        }
    } else if ((n == "pread64" || n == "pwrite64") && a.size() == 4) {
        if (c.result < 0) return;
        int fd = Fd(a[0]);
        if (n == "pread64") {
            r = ::pread(fd, Buffer(Size(a[2])), static_cast<size_t>(Size(a[2])), Number(a[3]));
        } else {
            r = ::pwrite(fd, a[1].data(), a[1].size(), Number(a[3]));
        }
    } else if (n == "fsync" && a.size() == 1) {
        r = ::fsync(Fd(a[0]));
    } else if (n == "fdatasync" && a.size() == 1) {
        r = ::fdatasync(Fd(a[0]));
    } else if (n == "lseek" && a.size() == 3) {
        r = ::lseek(Fd(a[0]), Number(a[1]), static_cast<int>(Number(a[2])));
    } else if (n == "fstat" && a.size() == 2) {
        struct stat st;
        r = ::fstat(Fd(a[0]), &st);
    } else if (n == "newfstatat" && a.size() == 4) {
        struct stat st;
        r = ::fstatat(Fd(a[0]), a[1].c_str(), &st, static_cast<int>(Number(a[3])));
    } else if (n == "getdents64" && a.size() == 3) {
        r = ::syscall(SYS_getdents64, Fd(a[0]), Buffer(Size(a[2])), Size(a[2]));
    } else if (n == "rename" && a.size() == 2) {
        r = ::rename(a[0].c_str(), a[1].c_str());
    } else if (n.rfind("renameat", 0) == 0 && a.size() >= 4) {
        r = ::renameat(Fd(a[0]), a[1].c_str(), Fd(a[2]), a[3].c_str());
    } else if (n == "unlink" && a.size() == 1) {
        r = ::unlink(a[0].c_str());
    } else if (n == "unlinkat" && a.size() == 3) {
        r = ::unlinkat(Fd(a[0]), a[1].c_str(), static_cast<int>(Number(a[2])));
    } else if (n == "poll" && a.size() == 3) {
        // Only the terminal is polled: "[{fd=0, events=0x1}]".
        struct pollfd p = {0, POLLIN, 0};
        r = ::poll(&p, 1, static_cast<int>(Number(a[2])));
    }
    (void)r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<Call> calls;
    {
        std::ifstream trace(argv[1]);
        Call call;
        for (std::string line; std::getline(trace, line);)
            if (Parse(line, call)) calls.push_back(std::move(call));
    }
    // The terminal as curses sets it.
    struct termios saved, raw;
    bool terminal = ::tcgetattr(0, &saved) == 0;
    if (terminal) {
        raw = saved;
        ::cfmakeraw(&raw);
        ::tcsetattr(0, TCSANOW, &raw);
    }
    for (const Call& c : calls) Replay(c);
    if (terminal) ::tcsetattr(0, TCSANOW, &saved);
    return 0;
}
