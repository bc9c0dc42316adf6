// SPDX-License-Identifier: GPL-3.0-or-later
// tfcdesk itself on a pseudo-terminal, at the main menu of a full station (7,000 log
// records, below the size warning; 70 destinations): its start-up and a key at the menu
// against a plain ncurses program showing the same screens, timed in turn in every
// iteration; what the menu costs in shared objects and peak resident memory; G and T on
// files of 50 MB; and screen-heavy commands against floors writing the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_station.h"
#include "console/forms.h"
#include "console/kit.h"
#include "platform/cp437.h"
#include "pty_program.h"
#include "shell/next_message.h"
#include "support/log_files.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int QuietMs = 400;

// A terminal that keeps the screen it shows when a key is asked for, and answers Enter.
struct ScreenAtKey : Terminal {
    void Present(const Screen& shown) override { last = shown; }
    Key ReadKey() override {
        screen = last;
        return CharKey(keys::Enter);
    }
    bool KeyWaiting() override { return false; }
    void Bell() override {}
    Screen last, screen;
};

struct FullStation {
    FullStation() {
        b.st.WriteConfig(TestStation::ConfigLines(FullStationNames()));
        std::vector<int> serials;
        for (int i = 1; i <= 7000; ++i) serials.push_back(i);
        b.st.WriteFile("MSGLOG.DTA", LogBytes(serials));
        b.ctx.config = TestStation::StandardConfig(FullStationNames());
        // The screens of the floor: the menu, and the answer to N, in their colours.
        SetTextColours(b.ctx);
        ShowForm(b.ctx, Form::StatusLine);
        ShowForm(b.ctx, Form::MainMenu);
        b.st.WriteFile("MENU.TXT", Cells(b.ctx.screen));
        ScreenAtKey atKey;
        Context ctx(atKey, b.st.speaker, b.st.printer, b.st.clock);
        ctx.workingDirectory = b.ctx.workingDirectory;
        ctx.config = b.ctx.config;
        SetTextColours(ctx);
        ShowNextMessageNumber(ctx);
        b.st.WriteFile("NEXT.TXT", Cells(atKey.screen));
    }
    // The screen as the floor reads it: each cell its attribute and its glyph.
    static std::string Cells(const Screen& screen) {
        std::string text;
        for (int r = 1; r <= ScreenRows; ++r) {
            for (int c = 1; c <= ScreenColumns; ++c) {
                text += static_cast<char>(screen.At(r, c).attr);
                text += Cp437ToUtf8(std::string(1, static_cast<char>(screen.At(r, c).ch)));
            }
            text += '\n';
        }
        return text;
    }
    std::vector<std::string> Desk() const { return {TFC_DESK_PROGRAM}; }
    std::vector<std::string> Floor() const {
        return {TFC_MENU_FLOOR_PROGRAM, b.st.Path("MENU.TXT"), b.st.Path("NEXT.TXT")};
    }
    BenchStation b;
};

// The bytes each step writes, learnt from a run that waits for the quiet after it.
struct Steps {
    size_t start = 0, key = 0, back = 0;
};

Steps Learn(const FullStation& st, const std::vector<std::string>& argv, const std::string& key,
            const std::string& quit) {
    PtyProgram p(st.b.st.dir, argv);
    Steps s;
    s.start = p.Read(0, QuietMs * 3);
    p.Type(key);
    s.key = p.Read(0, QuietMs);
    p.Type("\r");
    s.back = p.Read(0, QuietMs);
    p.Type(quit);
    p.Read(0, QuietMs);
    return s;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One run: the time to the menu, and to the answer of a key and back at the menu.
struct Run {
    double start = 0, key = 0;
};

Run TimeOnce(const FullStation& st, const std::vector<std::string>& argv, const Steps& s,
             const std::string& key, const std::string& quit, long* peak = nullptr,
             size_t* objects = nullptr) {
    Run run;
    Clock::time_point t0 = Clock::now();
    PtyProgram p(st.b.st.dir, argv);
    p.Read(s.start, QuietMs);
    Clock::time_point t1 = Clock::now();
    if (peak) *peak = p.PeakKilobytes();
    if (objects) *objects = p.SharedObjects().size();
    p.Type(key);
    p.Read(s.key, QuietMs);
    p.Type("\r");
    p.Read(s.back, QuietMs);
    Clock::time_point t2 = Clock::now();
    p.Type(quit);
    p.Read(0, QuietMs);
    run.start = Seconds(t1 - t0);
    run.key = Seconds(t2 - t1);
    return run;
}

void BM_DeskAtTheMenu(benchmark::State& state) {
    FullStation st;
    Steps desk = Learn(st, st.Desk(), "N", "Q"), floor = Learn(st, st.Floor(), "x", "q");
    Run deskTotal, floorTotal;
    long peak = 0;
    size_t objects = 0;
    for (auto _ : state) {
        Run d = TimeOnce(st, st.Desk(), desk, "N", "Q", &peak, &objects);
        Run f = TimeOnce(st, st.Floor(), floor, "x", "q");
        deskTotal.start += d.start;
        deskTotal.key += d.key;
        floorTotal.start += f.start;
        floorTotal.key += f.key;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["start_program_s"] = deskTotal.start / n;
    state.counters["start_floor_s"] = floorTotal.start / n;
    state.counters["key_program_s"] = deskTotal.key / n;
    state.counters["key_floor_s"] = floorTotal.key / n;
    state.counters["shared_objects"] = static_cast<double>(objects);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    if (objects > 10 || peak > 6 * 1024) state.SkipWithError("the menu maps too much");
}

}  // namespace

BENCHMARK(BM_DeskAtTheMenu)->Iterations(5)->Unit(benchmark::kMillisecond);

namespace {

// A destination or edited file of about `megabytes` MB of 29-group messages.
std::string LargeFile(int megabytes) {
    std::string message;
    for (const std::string& line : MessageBody()) message += line + "\r\n";
    std::string text;
    for (int i = 1; text.size() < static_cast<size_t>(megabytes) << 20; ++i)
        text += "*** FILED\r\nDE W1AW " + std::to_string(i % 10000) + "\r\nR 221530Z DEC 26\r\n" +
                "FM W1AW\r\n" + message + "NNNN\r\n";
    return text;
}

// tfcdesk at its menu, given the keys of a command on a large file: the time from the
// last key to the last byte of the command's screen, and the process's peak resident
// memory then, read from /proc.
void OnALargeFile(benchmark::State& state, int megabytes, const std::string& file,
                  const std::string& keys, const std::string& lastKey) {
    FullStation st;
    st.b.st.WriteFile(file, LargeFile(megabytes));
    double seconds = 0;
    long peak = 0;
    for (auto _ : state) {
        PtyProgram p(st.b.st.dir, st.Desk());
        p.Read(0, QuietMs);
        p.Type(keys);
        p.Read(0, QuietMs);
        Clock::time_point typed = Clock::now();
        p.Type(lastKey);
        p.Read(0, QuietMs);
        seconds += Seconds(p.LastOutput() - typed);
        peak = std::max(peak, p.PeakKilobytes());
        p.Type("\r\rQ");
        p.Read(0, QuietMs);
    }
    state.counters["time_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["time_s10"] = 10 * seconds / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    state.counters["bound_MB"] = 16;
    if (peak > 16 * 1024) state.SkipWithError("the file was held whole");
}

void BM_GroupCount50MB(benchmark::State& state) {
    OnALargeFile(state, 50, "TRAFFIC/MSGS", "GMSGS\r", "S");
}
void BM_GroupCount5MB(benchmark::State& state) {
    OnALargeFile(state, 5, "TRAFFIC/MSGS", "GMSGS\r", "S");
}
void BM_TrafficOnHand50MB(benchmark::State& state) {
    OnALargeFile(state, 50, "TRAFFIC/&D101", "", "T");
}

}  // namespace

BENCHMARK(BM_GroupCount5MB)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCount50MB)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficOnHand50MB)->Iterations(2)->Unit(benchmark::kMillisecond);

namespace {

// The program's path for execv, looked up on PATH; empty when it is not there.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t colon = std::min(dirs.find(':', start), dirs.size());
        std::string candidate = dirs.substr(start, colon - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = colon + 1;
    }
    return {};
}

// One run of a program on the terminal at its first screen, typed the command's keys at
// once and timed to the last byte it writes before it is back at the menu; then Q.
struct TerminalRun {
    double seconds = 0;
    size_t bytes = 0;
    long peakKilobytes = 0;
};

TerminalRun TimeCommand(PtyProgram& p, const std::string& keys, int quietMs = QuietMs) {
    TerminalRun run;
    p.Read(0, quietMs);
    Clock::time_point typed = Clock::now();
    p.Type(keys);
    run.bytes = p.Read(0, quietMs);
    run.seconds = Seconds(p.LastOutput() - typed);
    run.peakKilobytes = p.PeakKilobytes();
    p.Type("Q");
    p.Read(0, quietMs);
    return run;
}

// What a screen-heavy command costs as the operator has it, against its floor: a replay
// of the system calls of the program's own run (bench/terminal_floor), traced once with
// strace on the same station and the same keys. Both run on the same kind of terminal,
// in turn in every iteration; the floor opens, reads and writes the files the program
// did and writes the terminal the program's bytes in its pieces, reading each key where
// the program read it. A command that changes the station has it put back, untimed,
// before each run.
void OnTheTerminal(benchmark::State& state, const std::string& keys,
                   const std::function<void(FullStation&)>& make,
                   const std::function<void(FullStation&)>& reset = {}) {
    FullStation st;
    make(st);
    auto fresh = [&] {
        if (reset) reset(st);
    };
    fresh();
    std::string strace = OnPath("strace");
    if (strace.empty()) {
        state.SkipWithError("no strace to trace the program's run with");
        for (auto _ : state) {
        }
        return;
    }
    std::string trace = st.b.st.Path("RUN.TRC");
    TerminalRun traced;
    {
        PtyProgram p(st.b.st.dir,
                     {strace, "-o", trace, "-qq", "-xx", "-X", "raw", "-s", "67108864", "-e",
                      "trace=openat,close,read,write,pread64,pwrite64,fsync,"
                      "fdatasync,lseek,fstat,newfstatat,getdents64,rename,renameat,"
                      "renameat2,unlink,unlinkat,poll",
                      TFC_DESK_PROGRAM});
        p.Keep(true);
        // Traced, the program is slower: it is given longer to be quiet, and a Q that came
        // while the command still ran, and was taken by it, is typed again.
        traced = TimeCommand(p, keys, QuietMs * 3);
        for (int tries = 0; tries < 3 && !p.Ended(); ++tries) p.Type("Q");
        if (p.Output().find("INVALID ENTRY") != std::string::npos)
            state.SkipWithError("a key of the command was one too many");
        else if (p.Running())
            state.SkipWithError("the traced program did not end");
    }
    std::vector<double> program, floor;
    long programPeak = 0, floorPeak = 0;
    size_t programBytes = 0, floorBytes = 0;
    for (auto _ : state) {
        fresh();
        PtyProgram desk(st.b.st.dir, st.Desk());
        TerminalRun d = TimeCommand(desk, keys);
        fresh();
        PtyProgram replay(st.b.st.dir, {TFC_TERMINAL_FLOOR_PROGRAM, trace});
        TerminalRun f = TimeCommand(replay, keys);
        program.push_back(d.seconds);
        floor.push_back(f.seconds);
        programPeak = std::max(programPeak, d.peakKilobytes);
        floorPeak = std::max(floorPeak, f.peakKilobytes);
        programBytes = d.bytes;
        floorBytes = f.bytes;
    }
    // The floor writes what the traced run wrote. How much the program writes may vary
    // a little: curses leaves a screen unfinished when the next key is already there.
    if (floorBytes != traced.bytes)
        state.SkipWithError("the floor did not write what the program wrote");
    // The medians: one run the machine slowed does not move them.
    state.counters["program_s"] = Median(program);
    state.counters["floor_s"] = Median(floor);
    state.counters["program_peak_MB"] = static_cast<double>(programPeak) / 1024;
    state.counters["floor_peak_MB"] = static_cast<double>(floorPeak) / 1024;
    state.counters["bytes"] = static_cast<double>(programBytes);
}

// 100 messages of 29 groups, each counted right.
std::string TrafficFile() {
    std::string message;
    for (const std::string& line : MessageBody()) message += line + "\r\n";
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "*** FILED\r\nDE AAX9ZZ NR " + std::to_string(i) + "\r\n" + (i % 7 ? "R" : "P") +
                " 221530Z DEC 26\r\nFM AAZ0ZZ\r\n" + message + "NNNN\r\n";
    return text;
}

std::vector<std::string> DestinationFiles() {
    std::vector<std::string> files;
    for (const Destination& d : TestStation::StandardConfig(FullStationNames()).destinations)
        files.push_back("TRAFFIC/&" + d.name);
    return files;
}

void BM_GroupCountOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(state, "GMSGS\rS",
                  [](FullStation& st) { st.b.st.WriteFile("TRAFFIC/MSGS", TrafficFile()); });
}

void BM_TrafficOnHandOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(state, "TS\r", [](FullStation& st) {
        for (const std::string& f : DestinationFiles()) st.b.st.WriteFile(f, TrafficFile());
    });
}

// E's entry loads the index, then D pages through the whole log, 17 records a page.
void BM_DisplayWholeLogOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(state, "ED\r" + std::string((7000 + 16) / 17, ' ') + "R", [](FullStation&) {});
}

void BM_ZipCodeOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(state, "ZMSGS\r\r",
                  [](FullStation& st) { st.b.st.WriteFile("TRAFFIC/MSGS", TrafficFile()); });
}

// The 7,000 records and MSGLOG.OLD joined into MSGLOG.TMP, and the file looked up in them.
void BM_DuplicateCheckOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(state, "CMSGS\r\r", [](FullStation& st) {
        st.b.st.WriteFile("TRAFFIC/MSGS", TrafficFile());
        st.b.st.WriteFile("MSGLOG.OLD", st.b.st.ReadFile("MSGLOG.DTA"));
    });
}

std::vector<std::string> KeepFiles() {
    std::vector<std::string> files;
    for (int n = 1; n <= 10; ++n) files.push_back("#KEEPTFC.00" + std::to_string(n % 10));
    return files;
}

// Every destination file and ten keep files searched for a number none of them holds.
void BM_FindMessageOnTheTerminal(benchmark::State& state) {
    std::vector<std::string> files = DestinationFiles();
    for (const std::string& f : KeepFiles()) files.push_back(f);
    OnTheTerminal(state, "FAYSN0999\r", [&](FullStation& st) {
        for (const std::string& f : files) st.b.st.WriteFile(f, TrafficFile());
    });
}

// TFC.CFN with a count of messages sent for every destination.
std::vector<std::string> ConfigWithSentCounts() {
    std::vector<std::string> lines = TestStation::ConfigLines(FullStationNames());
    for (size_t i = 16, n = 1; i < lines.size(); ++i, ++n)
        lines[i] = lines[i].substr(0, 14) + " " + std::to_string(n * 7 % 150) + " ";
    return lines;
}

// The distribution of the traffic sent, from the menu's F1 (xterm's key) and back.
void BM_DistributionOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(state, "\x1bOP\r",
                  [](FullStation& st) { st.b.st.WriteConfig(ConfigWithSentCounts()); });
}

// The analysis of the traffic sent, printed to LPT1.PRN: the period, Enter with the
// printer on line, and a key after the place it went to. Each run appends to an empty
// LPT1.PRN.
void BM_AnalysisOnTheTerminal(benchmark::State& state) {
    OnTheTerminal(
        state, "ASEP 26\r\r\r",
        [](FullStation& st) {
            st.b.st.WriteConfig(ConfigWithSentCounts());
            st.b.st.WriteFile("DEVICES.CFG", "printer = file\r\n");
        },
        [](FullStation& st) { std::filesystem::remove(st.b.st.Path("LPT1.PRN")); });
}

// The last 100 of the log's records, as refiling left them in one destination file, each
// message with its record's date-time group.
std::string SentFile() {
    std::string message;
    for (const std::string& line : MessageBody()) message += line + "\r\n";
    std::string text;
    for (int i = 6901; i <= 7000; ++i)
        text += "DE AAX1AA NR " + std::to_string(i) + "\r\nR " + DateTimeGroup(i) +
                "\r\nFM AAX9ZZ\r\n" + message + "\r\nNNNN\r\n";
    return text;
}

// L F: the whole of a destination file logged as sent, the station, the time, Enter after
// the list of what was logged, and R back to the menu. Each run starts with the file
// waiting and none of it logged.
void BM_LogWholeFileOnTheTerminal(benchmark::State& state) {
    std::string log, file = SentFile();
    for (int i = 1; i <= 7000; ++i)
        log += LogRecordBytes(TestRecord(i, "121545Z", "", DateTimeGroup(i)));
    OnTheTerminal(
        state, "LF&D101\rAAX9YY\r131600\r\rR", [](FullStation&) {},
        [&](FullStation& st) {
            st.b.st.WriteConfig(TestStation::ConfigLines(FullStationNames()));
            st.b.st.WriteFile("MSGLOG.DTA", log);
            st.b.st.WriteFile("TRAFFIC/&D101", file);
            std::filesystem::remove(st.b.st.Path("TRAFFIC/&D101.SNT"));
        });
}

}  // namespace

BENCHMARK(BM_DistributionOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogWholeFileOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipCodeOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateCheckOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMessageOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCountOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficOnHandOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayWholeLogOnTheTerminal)->Iterations(7)->Unit(benchmark::kMillisecond);
