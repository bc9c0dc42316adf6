// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/private_cups.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/run.h"

// Stands up a throwaway CUPS scheduler for print tests and tears it down again. The constructor
// builds a private directory tree, writes the configuration and a file-writing backend, starts
// cupsd, and sets running_ only after the scheduler answers and the queue exists. Printed jobs
// then pass through the backend into the output folder, where WaitForJob polls for them. Stop ends
// the daemon, and the destructor calls it before it deletes the directory.
extern char** environ;

namespace {

constexpr const char* Cupsd = "/usr/sbin/cupsd";

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The condition is tested before the deadline, so it runs at least once. A slow condition is not
// interrupted and can carry the wait past the limit.
template <typename Done>
bool WaitUntil(Done done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

std::string PrivateCups::Missing() {
    if (::access(Cupsd, X_OK) != 0) return "cupsd (cups-daemon) is not installed";
    for (const char* tool : {"lp", "lpadmin", "lpstat", "cupsreject", "cupsaccept"})
        if (!HaveProgram(tool)) return std::string(tool) + " (cups-client) is not installed";
    if (!std::filesystem::exists("/usr/lib/cups/daemon/cups-exec"))
        return "cups-exec (cups-daemon) is not installed";
    return "";
}

PrivateCups::PrivateCups() {
    // An array and not a pointer to a literal, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/tfccups.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a directory for cupsd");
    dir_ = pattern;
    namespace fs = std::filesystem;
    // mkdtemp leaves the directory open to its owner only; processes running as another user must
    // be able to pass through it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "out", "bin/backend"})
        fs::create_directories(dir_ + "/" + sub);
    fs::permissions(dir_ + "/tmp", fs::perms::all);
    // ServerBin points at the private bin, so the system's helper programs have to be linked in
    // beside the test backend.
    fs::create_directory_symlink("/usr/lib/cups/daemon", dir_ + "/bin/daemon");
    Write(dir_ + "/cupsd.conf", "Listen " + Socket() +
                                    "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
    Write(dir_ + "/cups-files.conf",
          "ServerRoot " + dir_ + "\nRequestRoot " + dir_ + "/spool\nCacheDir " + dir_ +
              "/cache\nStateDir " + dir_ + "/state\nTempDir " + dir_ + "/tmp\nErrorLog " + dir_ +
              "/log/error_log\nAccessLog " + dir_ + "/log/access_log\nPageLog " + dir_ +
              "/log/page_log\nDataDir /usr/share/cups\nServerBin " + dir_ + "/bin\n");
    // The backend writes the job under a name of its own, then gives it the job's
    // number: a file that is there is whole. Owned by and open to its owner only, it
    // runs as the scheduler's user.
    std::string backend = dir_ + "/bin/backend/tfcfile";
    // Without arguments the script answers device discovery. For job 7 it fills job-7.part from
    // the file in the sixth argument, or from standard input when there is none, then renames it
    // to job-7.
    Write(backend,
          "#!/bin/sh\n"
          "[ $# -eq 0 ] && { echo 'direct tfcfile \"Unknown\" \"Test file\"'; exit 0; }\n"
          "out=" +
              OutFolder() +
              "/job-$1\n"
              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out.part\" && mv \"$out.part\" "
              "\"$out\"\n");
    fs::permissions(backend, fs::perms::owner_all);

    ::setenv("CUPS_SERVER", Socket().c_str(), 1);
    // The library in this process keeps the server it spoke to first.
    cupsSetServer(Socket().c_str());
    std::string conf = dir_ + "/cupsd.conf", files = dir_ + "/cups-files.conf";
    // With -f cupsd stays in the foreground, so the spawned pid is the daemon itself and Stop can
    // signal and reap it.
    std::vector<char*> argv = {const_cast<char*>(Cupsd),
                               const_cast<char*>("-f"),
                               const_cast<char*>("-c"),
                               conf.data(),
                               const_cast<char*>("-s"),
                               files.data(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawn(&pid, Cupsd, &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ < 0) return;
    // The order matters: lpadmin needs a scheduler that answers, and the default can only be set
    // once the queue exists. "scheduler is not running" does not contain "is running", so it keeps
    // the wait going.
    running_ = WaitUntil([&] {
                   return RunProgram({"lpstat", "-r"}).find("is running") != std::string::npos;
               }) &&
               Command({"lpadmin", "-p", "TFCTEST", "-E", "-v", "tfcfile:/out"}) &&
               Command({"lpadmin", "-d", "TFCTEST"});
}

PrivateCups::~PrivateCups() {
    Stop();
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

// May be called again: the guard also keeps kill from getting -1, which would signal every process
// it may reach.
void PrivateCups::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    running_ = false;
}

bool PrivateCups::Command(const std::vector<std::string>& argv) const {
    int status = -1;
    RunProgram(argv, &status);
    return status == 0;
}

std::string PrivateCups::WaitForJob(int number) const {
    std::string path = OutFolder() + "/job-" + std::to_string(number);
    // The backend's rename makes existence enough. An empty job and a timeout both give an empty
    // string.
    if (!WaitUntil([&] { return std::filesystem::exists(path); })) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
