// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/tmux_pane.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/run.h"

namespace {

// Runs a terminal program inside a detached tmux server and reads its screen back as text. The
// constructor starts the server on a socket in a new temporary directory, and the calls after that
// go through Tmux, which names the socket so that they reach this server and no other. Rows
// captures the pane and Text joins the rows; the waiting methods repeat that capture until a
// deadline. Sending a key does not wait for the program to react, so a test sends first and then
// waits for what it expects to see.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        // Steps over the newline, so text ending in one gives no extra line: "a\n\nb\n" becomes
        // "a", "" and "b".
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string PaneCommand(const std::string& program) {
    return "env -u LC_ALL LANG=C TERM=tmux-256color " + ShellQuoted(program);
}

std::string ThenTerminalState(const std::string& command) {
    // The parentheses make exit leave only a subshell, so the "[exit N]" line that follows in the
    // pane's script still runs. s saves the command's status before the later commands overwrite
    // $?.
    return "(" + command + "; s=$?; stty -a | grep -qw icanon && echo COOKED; exit $s)";
}

bool TmuxPane::Available() {
    int status = -1;
    RunProgram({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxPane::TmuxPane(const std::string& directory, const std::string& command) : dir_(directory) {
    // A test run from inside tmux still gets a server of its own.
    ::unsetenv("TMUX");
    // mkdtemp writes the real name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/tfctmux.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a directory for tmux");
    socket_ = std::string(pattern) + "/socket";
    // tmux closes a pane when its process ends, which would lose the last screen; the sleep keeps
    // it open for reading.
    std::string script = command + "; echo \"[exit $?]\"; exec sleep 600";
    int status = -1;
    RunProgram({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y",
                "25", "-c", directory, "sh", "-c", script},
               &status, false);
    if (status != 0) throw std::runtime_error("tmux did not start");
}

TmuxPane::~TmuxPane() {
    // The server has to stop first: its socket lies in the directory removed next, and without the
    // socket it could not be reached.
    Tmux({"kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(socket_).parent_path(), ignored);
}

std::string TmuxPane::Tmux(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"tmux", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

std::vector<std::string> TmuxPane::Rows(bool withColours) {
    std::vector<std::string> args = {"capture-pane", "-p"};
    if (withColours) args.push_back("-e");
    std::vector<std::string> rows = SplitLines(Tmux(args));
    // Short captures are filled up with empty rows, so Row(1) to Row(25) can index without a check
    // even when tmux prints nothing.
    rows.resize(25);
    return rows;
}

std::string TmuxPane::Text() {
    std::string text;
    for (const std::string& row : Rows()) text += row + "\n";
    return text;
}

void TmuxPane::Send(const std::string& key) {
    Tmux({"send-keys", key});
}

void TmuxPane::Paste(const std::string& text) {
    Tmux({"send-keys", "-l", text});
}

void TmuxPane::Resize(int columns, int rows) {
    Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

namespace {

// Searches depth first and tests the process itself before its children. A process that is already
// gone gives no name and no children, and the search goes on elsewhere.
int DescendantNamed(int pid, const std::string& name) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    // Linux cuts comm to 15 characters, so the name asked for must not be longer.
    if (std::getline(comm, command) && command == name) return pid;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ignored;
    // The kernel lists children by the thread that started them, so each thread of the process is
    // read.
    for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
        std::ifstream children(task.path() / "children");
        int child;
        while (children >> child)
            if (int found = DescendantNamed(child, name); found > 0) return found;
    }
    return -1;
}

}  // namespace

int TmuxPane::ProgramPid(const std::string& name) {
    std::string pid = Tmux({"display-message", "-p", "#{pane_pid}"});
    return pid.empty() ? -1 : DescendantNamed(std::stoi(pid), name);
}

bool TmuxPane::WaitForText(const std::string& text, double seconds) {
    return WaitForAny({text}, seconds) == 0;
}

int TmuxPane::WaitForAny(const std::vector<std::string>& texts, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::string screen = Text();
        // When one capture shows several of the texts, the lowest index wins, whatever their
        // places on the screen.
        for (size_t i = 0; i < texts.size(); ++i)
            if (screen.find(texts[i]) != std::string::npos) return static_cast<int>(i);
        // The deadline is tested after the search, so even a timeout of zero looks at the screen
        // once.
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxPane::WaitForRow(int row, const std::string& text, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The whole row must match, and since Rows strips trailing blanks, the expected text must
        // not end in one.
        if (Row(row) == text) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
