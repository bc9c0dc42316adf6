// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/spooler_printer.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

extern char** environ;

namespace {

// The calls of libcups that ask after the default destination; the jobs go through lp.
struct Cups {
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
};

Cups LoadCups() {
    Cups cups;
    void* library = ::dlopen(TFC_CUPS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) return cups;
    cups.cupsGetNamedDest =
        reinterpret_cast<decltype(&::cupsGetNamedDest)>(::dlsym(library, "cupsGetNamedDest"));
    cups.cupsGetOption =
        reinterpret_cast<decltype(&::cupsGetOption)>(::dlsym(library, "cupsGetOption"));
    cups.cupsFreeDests =
        reinterpret_cast<decltype(&::cupsFreeDests)>(::dlsym(library, "cupsFreeDests"));
    if (cups.cupsGetNamedDest && cups.cupsGetOption && cups.cupsFreeDests) return cups;
    ::dlclose(library);
    return Cups{};
}

// libcups, opened the first time the spooler is asked after and kept; nullptr when the
// system has none, which is a spooler that is not there.
const Cups* SpoolerLibrary() {
    static const Cups cups = LoadCups();
    return cups.cupsGetNamedDest ? &cups : nullptr;
}

// Whether the spooler has a default destination, and whether that takes jobs.
bool DefaultDestination(bool& accepting) {
    const Cups* cups = SpoolerLibrary();
    if (!cups) return false;
    cups_dest_t* dest = cups->cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return false;
    const char* value =
        cups->cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    accepting = !value || std::strcmp(value, "true") == 0;
    cups->cupsFreeDests(1, dest);
    return true;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string JobText(const PrintJob& job) {
    std::string text;
    for (std::string_view line : job.lines) {
        // The form feed goes as the control itself: the spooler starts a page on it.
        if (line == "\f")
            text += '\f';
        else
            text += Cp437ToUtf8(line) + '\n';
    }
    return text;
}

// The job's title: the report's name in plain characters.
std::string Title(const std::string& report) {
    std::string title;
    for (char c : report) title += c > ' ' && c < 127 ? c : ' ';
    return title;
}

// What lp said, its first line.
std::string FirstLine(std::FILE* f) {
    std::rewind(f);
    char line[256] = "";
    if (!std::fgets(line, sizeof line, f)) return "";
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The printer and job of lp's "request id is PRINTER-12 (1 file(s))"; empty when lp
// said no such thing. A printer's name may hold a dash itself: the job's number is
// after the last one.
std::string JobPlace(std::FILE* f) {
    std::string said = FirstLine(f);
    constexpr std::string_view Lead = "request id is ";
    if (!said.starts_with(Lead)) return "";
    std::string id = said.substr(Lead.size(), said.find(' ', Lead.size()) - Lead.size());
    size_t dash = id.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == id.size()) return "";
    return "PRINTER " + id.substr(0, dash) + " AS JOB " + id.substr(dash + 1);
}

// The environment lp runs in: the program's own, with the C locale's messages, so that
// what lp says is in the words read back from it, and UTF-8 text, as the job is.
std::vector<char*> LpEnvironment(std::vector<std::string>& kept) {
    kept = {"LC_ALL=C.UTF-8"};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("LC_ALL=")) kept.emplace_back(*e);
    std::vector<char*> pointers;
    for (std::string& entry : kept) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int SpoolerPrinter::Status() {
    bool accepting = false;
    bool ready = ::access(lp_.c_str(), X_OK) == 0 && DefaultDestination(accepting) && accepting;
    return ready ? PrinterReady : PrinterFailed;
}

std::string SpoolerPrinter::Deliver(const PrintJob& job, std::string& place) {
    // lp reads the job from a file that is gone from the directory already, and says
    // what went wrong into another: no pipe to break, nothing left behind.
    File input(std::tmpfile(), std::fclose), output(std::tmpfile(), std::fclose);
    std::string text = JobText(job);
    if (!input || !output || std::fwrite(text.data(), 1, text.size(), input.get()) != text.size() ||
        std::fflush(input.get()) != 0)
        return std::string("THE JOB CANNOT BE HANDED TO THE SPOOLER: ") + std::strerror(errno);
    std::rewind(input.get());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(input.get()), 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(output.get()), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(output.get()), 2);
    // Fixed arguments, no shell: the report's title is the only thing that varies.
    std::string title = Title(job.report);
    char lp[] = "lp", titleOption[] = "-t";
    char* argv[] = {lp, titleOption, title.data(), nullptr};
    std::vector<std::string> environment;
    std::vector<char*> envp = LpEnvironment(environment);
    pid_t pid = 0;
    int error = posix_spawn(&pid, lp_.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return "THE SPOOLER CANNOT BE STARTED: " + lp_ + ": " + std::strerror(error);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::string("THE SPOOLER WAS LOST: ") + std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        place = JobPlace(output.get());
        return "";
    }
    std::string said = FirstLine(output.get());
    if (!said.empty()) return "THE SPOOLER REFUSED THE JOB: " + said;
    if (WIFEXITED(status))
        return "THE SPOOLER REFUSED THE JOB: lp ended with status " +
               std::to_string(WEXITSTATUS(status));
    return "THE SPOOLER REFUSED THE JOB: lp was ended by signal " +
           std::to_string(WTERMSIG(status));
}

bool SpoolerPresent() {
    bool accepting = false;
    return ::access(SystemLp, X_OK) == 0 && DefaultDestination(accepting);
}
