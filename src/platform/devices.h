// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/key.h"

class Screen;

// Thrown by a terminal's ReadKey and KeyWaiting once a signal (a hang-up, a kill) has
// asked the program to end, so that it ends as it would by its own choice.
struct EndingSignal {
    int signal = 0;
};

// The keyboard and the text console. The terminal only presents the screen
// buffer and decodes keys; nothing above it knows how.
struct Terminal {
    virtual ~Terminal() = default;
    // Shows the buffer as it is now.
    virtual void Present(const Screen& screen) = 0;
    // Blocks until a key arrives.
    virtual Key ReadKey() = 0;
    // True when a key is waiting; does not take it.
    virtual bool KeyWaiting() = 0;
    // Rings the console bell.
    virtual void Bell() = 0;
};

// One tone of a sequence: a frequency in hertz for a number of PC timer ticks.
struct Tone {
    int frequency = 0;
    double ticks = 0;
};

inline constexpr double TicksPerSecond = 18.2;

struct Speaker {
    virtual ~Speaker() = default;
    // Sounds a sequence of tones and returns when it has ended.
    virtual void Play(const std::vector<Tone>& tones) = 0;
};

// The station's printer. Each report is one job, begun before its first line and
// ended after its last, so that it reaches the paper whole and never mixed with another.
struct Printer {
    virtual ~Printer() = default;
    // The status byte: 16 selected, 8 I/O error, 32 out of paper.
    virtual int Status() = 0;
    // report names the job (the title of a spooled job, the name of a PDF file).
    virtual void BeginJob(std::string_view report) = 0;
    // One line of text; the printer ends it.
    virtual void PrintLine(std::string_view text) = 0;
    virtual void FormFeed() = 0;
    // Hands the job to the paper: empty when it went, else why it did not.
    [[nodiscard]] virtual std::string EndJob() = 0;
    // Where the last job that went was put, for the operator to find it: a file's name,
    // or the spooler's printer and job; empty when there is nothing to tell.
    virtual std::string LastJobPlace() = 0;
};

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct Clock {
    virtual ~Clock() = default;
    virtual Date Today() = 0;
    // Time of day, in seconds since midnight, with fractions.
    virtual double SecondsSinceMidnight() = 0;
    virtual void Sleep(double seconds) = 0;
};
