// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>

#include "base/screen.h"
#include "platform/devices.h"

// The console of the terminal the program was started in, through curses. One
// object owns curses for the whole run; its end gives the terminal back and then
// writes the last screen's text to it, so that closing messages stay readable.
class NcursesTerminal : public Terminal {
  public:
    // Throws std::runtime_error when there is no usable terminal.
    NcursesTerminal();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void Present(const Screen& screen) override;
    Key ReadKey() override;
    bool KeyWaiting() override;
    void Bell() override;

    // Gives the terminal back and writes the last screen's text; the destructor
    // does it when it has not been done.
    void End();

  private:
    // Moves what the keyboard has sent into keys_; with wait, until there is a key.
    void TakeInput(bool wait);
    // Hands curses the cells that differ from the screen drawn last; all of them when
    // whole, or when curses holds something else.
    void Draw(bool whole);

    Screen shown_;
    // What curses was last given, when drawnValid_.
    Screen drawn_;
    bool drawnValid_ = false;
    std::deque<Key> keys_;
    bool ended_ = false;
};
