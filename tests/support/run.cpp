// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

// Starts helper programs directly, without a shell, and collects their output through a pipe.
// RunProgram sets up the child's streams, reads until the pipe closes and only then reaps the
// child; HaveProgram searches PATH without starting anything.
extern char** environ;

std::string RunProgram(const std::vector<std::string>& argv, int* status, bool capture) {
    int fds[2];
    // Close-on-exec keeps the pipe from leaking into other children; the dup2 copy on standard
    // output does not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture)
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    if (rc == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    }
    ::close(fds[0]);
    int st = -1;
    // This is the raw wait status, not the exit code: exit 3 is stored as 768.
    if (rc == 0) ::waitpid(pid, &st, 0);
    if (status) *status = st;
    return out;
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}
