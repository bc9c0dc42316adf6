// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"
#include "platform/devices.h"

// The clock of a test: nothing really sleeps; pauses and tones move it on.
class VirtualClock : public Clock {
  public:
    void SetDate(int year, int month, int day) { date_ = {year, month, day}; }
    void SetTime(double secondsSinceMidnight) { seconds_ = secondsSinceMidnight; }
    Date Today() override { return date_; }
    double SecondsSinceMidnight() override { return seconds_; }
    void Sleep(double seconds) override;
    // Seconds slept since the test began, across midnight.
    double Elapsed() const { return elapsed_; }

  private:
    Date date_{2026, 12, 22};
    double seconds_ = 12 * 3600;
    double elapsed_ = 0;
};

// A keyboard that types a script, and a console that keeps the last screen shown.
// A key asked for past the end of the script fails the test with the screen.
class ScriptedTerminal : public Terminal {
  public:
    explicit ScriptedTerminal(VirtualClock& clock) : clock_(clock) {}

    // Each character is one key ('\r' is Enter, '\x1b' Esc, '\b' Backspace).
    ScriptedTerminal& Type(std::string_view text);
    ScriptedTerminal& Press(Key key);
    ScriptedTerminal& Press(int extendedCode) { return Press(ExtendedKey(extendedCode)); }
    // The operator does nothing for a while before the next key.
    ScriptedTerminal& Idle(double seconds);
    // A signal asks the program to end when it next waits for a key (EndingSignal).
    ScriptedTerminal& Signal(int signal);

    void Present(const Screen& screen) override;
    Key ReadKey() override;
    bool KeyWaiting() override;
    void Bell() override { ++bells_; }

    bool ScriptDone() const { return script_.empty(); }
    int Bells() const { return bells_; }
    const Screen& Shown() const { return shown_; }
    // The screen shown when the script's key number n (from 0) was taken.
    const Screen& ShownAtKey(size_t n) const { return asked_.at(n).screen; }
    // The screen shown when the program first asked for a key with this text on a row
    // (a prompt, or the heading of the screen it asks on). Fails when it never did.
    const Screen& ShownAtPrompt(std::string_view text) const;

    // What the operator saw each time the program asked for a key, and when.
    struct Asked {
        Screen screen;
        double elapsed = 0;
    };
    const std::vector<Asked>& AskedScreens() const { return asked_; }
    // Every screen shown that differs from the one before it, and when it was first shown.
    const std::vector<Asked>& ShownScreens() const { return changes_; }

  private:
    struct Entry {
        Key key;
        double idle = 0;  // > 0: a pause, not a key
        double deadline = -1;
        int signal = 0;  // > 0: an ending signal, not a key
    };
    void DropElapsedIdles();

    VirtualClock& clock_;
    std::deque<Entry> script_;
    Screen shown_;
    std::vector<Asked> asked_;
    std::vector<Asked> changes_;
    int bells_ = 0;
};

// Records every tone; each takes its time on the virtual clock.
class RecordingSpeaker : public Speaker {
  public:
    explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
    void Play(const std::vector<Tone>& tones) override;

    std::vector<Tone> tones;
    std::vector<std::vector<Tone>> sequences;

  private:
    VirtualClock& clock_;
};

// Keeps what was printed: one string per line, "\f" for a form feed, and the jobs.
class CapturingPrinter : public Printer {
  public:
    int Status() override { return status; }
    void BeginJob(std::string_view report) override;
    void PrintLine(std::string_view text) override;
    void FormFeed() override { PrintLine("\f"); }
    std::string EndJob() override;
    std::string LastJobPlace() override { return endError.empty() ? place : ""; }

    int status = 0x90;  // selected, not busy
    // Every line, inside a job or not.
    std::vector<std::string> lines;
    struct Job {
        std::string report;
        std::vector<std::string> lines;
        bool ended = false;
    };
    std::vector<Job> jobs;
    // What EndJob answers: empty, or why the job did not reach the paper.
    std::string endError;
    // Where a job that went is said to be.
    std::string place;
};
