// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// A program running on a pseudo-terminal of 80 x 25, as an operator's terminal runs it:
// what it writes is read off as a terminal would take it, and keys are typed to it.
class PtyProgram {
  public:
    PtyProgram(const std::string& directory, const std::vector<std::string>& argv) {
        struct winsize size = {25, 80, 0, 0};
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(directory.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            ::unsetenv("LINES");
            ::unsetenv("COLUMNS");
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool Running() const { return pid_ > 0; }
    // Waits up to a few seconds for the program to end by itself, taking what it writes.
    bool Ended() {
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
                pid_ = -1;
            else
                Read(0, 30);
        }
        return pid_ <= 0;
    }
    void Type(const std::string& keys) {
        if (::write(master_, keys.data(), keys.size()) < 0) return;
    }
    // Reads what the program writes until `bytes` have come (0: any number) and then
    // until it has been quiet for quietMs; the count read.
    size_t Read(size_t bytes, int quietMs) {
        size_t got = 0;
        char buffer[65536];
        for (;;) {
            struct pollfd p = {master_, POLLIN, 0};
            int wait = got >= bytes && bytes > 0 ? 0 : quietMs;
            if (::poll(&p, 1, wait) <= 0) return got;
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return got;
            got += static_cast<size_t>(n);
            lastOutput_ = std::chrono::steady_clock::now();
            if (keep_) output_.append(buffer, static_cast<size_t>(n));
        }
    }
    // Keeps what is read from here on, for a floor to write the same bytes.
    void Keep(bool keep) {
        keep_ = keep;
        output_.clear();
    }
    const std::string& Output() const { return output_; }
    // When the last byte was read.
    std::chrono::steady_clock::time_point LastOutput() const { return lastOutput_; }

    // The shared objects the program has mapped, and its peak resident memory in kB.
    std::set<std::string> SharedObjects() const {
        std::set<std::string> objects;
        std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            size_t slash = line.find('/');
            if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
                objects.insert(line.substr(slash));
        }
        return objects;
    }
    long PeakKilobytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
    bool keep_ = false;
    std::string output_;
    std::chrono::steady_clock::time_point lastOutput_;
};
