// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/devices.h"

#include <stdexcept>

// Stands in for the clock, terminal, speaker and printer in tests and records what the program
// does to them. Script entries are queued at the back and consumed at the front by ReadKey, while
// KeyWaiting takes away only pauses that have run out. Terminal and speaker hold a reference to a
// VirtualClock, so a scripted pause or a tone moves its time on. Pauses are measured against
// Elapsed, which does not wrap at midnight or follow SetTime.
void VirtualClock::Sleep(double seconds) {
    if (seconds <= 0) return;
    elapsed_ += seconds;
    seconds_ += seconds;
    while (seconds_ >= 86400) {
        seconds_ -= 86400;
        static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int last = days[date_.month - 1];
        bool leap = (date_.year % 4 == 0 && date_.year % 100 != 0) || date_.year % 400 == 0;
        if (date_.month == 2 && leap) last = 29;
        // On 31 December the day becomes 32, so it goes back to 1, the month passes 12 and the
        // year moves on.
        if (++date_.day > last) {
            date_.day = 1;
            if (++date_.month > 12) {
                date_.month = 1;
                ++date_.year;
            }
        }
    }
}

ScriptedTerminal& ScriptedTerminal::Type(std::string_view text) {
    // The cast keeps a byte above 127 from turning negative where char is signed.
    for (char c : text) script_.push_back({CharKey(static_cast<unsigned char>(c))});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Press(Key key) {
    script_.push_back({key});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Idle(double seconds) {
    script_.push_back({Key{}, seconds});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Signal(int signal) {
    script_.push_back({Key{}, 0, -1, signal});
    return *this;
}

void ScriptedTerminal::DropElapsedIdles() {
    while (!script_.empty() && script_.front().idle > 0) {
        Entry& e = script_.front();
        double now = clock_.Elapsed();
        // A pause starts when it is first looked at: Idle(5) met at 10 seconds ends at 15, however
        // often KeyWaiting polls meanwhile.
        if (e.deadline < 0) e.deadline = now + e.idle;
        if (now < e.deadline) return;
        script_.pop_front();
    }
}

void ScriptedTerminal::Present(const Screen& screen) {
    bool same = !changes_.empty();
    for (int r = 1; same && r <= ScreenRows; ++r)
        for (int c = 1; same && c <= ScreenColumns; ++c)
            same = screen.At(r, c) == changes_.back().screen.At(r, c);
    if (!same) changes_.push_back({screen, clock_.Elapsed()});
    shown_ = screen;
}

Key ScriptedTerminal::ReadKey() {
    VirtualClock& clock = clock_;
    // Recorded before the script is looked at, so a request that ends in a throw is kept too, with
    // the time before any pause.
    asked_.push_back({shown_, clock.Elapsed()});
    for (;;) {
        DropElapsedIdles();
        if (script_.empty())
            throw std::runtime_error(
                "the program asked for a key past the end of the script; screen:\n" +
                shown_.Text());
        Entry& e = script_.front();
        if (e.idle > 0) {
            clock.Sleep(e.deadline - clock.Elapsed());
            continue;
        }
        // The entry stays in the script, so a later call throws again.
        if (e.signal > 0) throw EndingSignal{e.signal};
        Key key = e.key;
        script_.pop_front();
        return key;
    }
}

const Screen& ScriptedTerminal::ShownAtPrompt(std::string_view text) const {
    for (const Asked& a : asked_)
        for (int row = 1; row <= ScreenRows; ++row)
            if (a.screen.RowText(row).find(text) != std::string::npos) return a.screen;
    throw std::runtime_error("no key was asked for with \"" + std::string(text) +
                             "\" on the screen");
}

bool ScriptedTerminal::KeyWaiting() {
    DropElapsedIdles();
    if (!script_.empty() && script_.front().signal > 0) throw EndingSignal{script_.front().signal};
    return !script_.empty() && script_.front().idle <= 0;
}

void RecordingSpeaker::Play(const std::vector<Tone>& played) {
    sequences.push_back(played);
    for (const Tone& t : played) {
        tones.push_back(t);
        clock_.Sleep(t.ticks / TicksPerSecond);
    }
}

void CapturingPrinter::BeginJob(std::string_view report) {
    jobs.push_back({std::string(report), {}, false});
}

void CapturingPrinter::PrintLine(std::string_view text) {
    lines.emplace_back(text);
    // A line printed outside a job goes into the overall list only.
    if (!jobs.empty() && !jobs.back().ended) jobs.back().lines.emplace_back(text);
}

std::string CapturingPrinter::EndJob() {
    if (!jobs.empty()) jobs.back().ended = true;
    return endError;
}
