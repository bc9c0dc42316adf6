// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A program running in a pane of 80 x 25 of a private tmux server. The command
// runs under sh in the given directory; when it ends, the pane shows
// "[exit N]" below what the program left on the terminal.
class TmuxPane {
  public:
    static bool Available();

    TmuxPane(const std::string& directory, const std::string& command);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // The 25 rows as text (UTF-8), trailing blanks removed; with colours as escapes.
    std::vector<std::string> Rows(bool withColours = false);
    std::string Row(int row) { return Rows()[row - 1]; }
    std::string Text();

    // One key by its tmux name ("F1", "M-F1", "Enter", "q").
    void Send(const std::string& key);
    // Characters as they stand, all at once, as a paste gives them.
    void Paste(const std::string& text);
    void Resize(int columns, int rows);
    // The process id of the program named so that runs in the pane, or -1.
    int ProgramPid(const std::string& name);

    // Polls until the text shows anywhere (or on the row); false after the timeout.
    bool WaitForText(const std::string& text, double seconds = 5);
    // The index of the first of the texts to show, or -1 after the timeout.
    int WaitForAny(const std::vector<std::string>& texts, double seconds = 5);
    bool WaitForRow(int row, const std::string& text, double seconds = 5);

  private:
    std::string Tmux(const std::vector<std::string>& args);

    std::string dir_;
    std::string socket_;
};

// Single quotes for sh.
std::string ShellQuoted(const std::string& text);

// A program as the terminal tests run it: in the C locale, on tmux's own terminal type.
std::string PaneCommand(const std::string& program);
// The command, then COOKED on a line of its own when it left the line discipline cooked
// again; the pane's exit status stays the command's.
std::string ThenTerminalState(const std::string& command);
