// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of traffic files, each timed in turn with a plain read of the same bytes:
// the checks should cost little more than reading the files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_station.h"
#include "checks/duplicate_check.h"
#include "checks/find_message.h"
#include "checks/group_count.h"
#include "checks/traffic_on_hand.h"
#include "checks/zip_codes.h"
#include "support/log_files.h"

namespace {

// Fills test stations with made-up traffic and times five checks on them, each in turn with a
// plain read of the files it goes through. A benchmark first writes its files, then hands their
// paths and the command to AgainstPlainRead, whose loop leaves the counters program_s and floor_s.
// The commands type their answers from a script that has to be set again for each pass. Two
// benchmarks also look at what the last pass reported and fail the run when it is wrong, so a
// command that skips its work gives no figure.
std::vector<std::string> Message(int number, const std::string& precedence) {
    std::vector<std::string> lines = {"DE W1AW " + std::to_string(number),
                                      precedence + " 221530Z DEC 26", "FM W1AW"};
    for (const std::string& line : MessageBody()) lines.push_back(line);
    lines.push_back("NNNN");
    return lines;
}

std::string File(int messages, bool withFlags) {
    std::vector<std::string> lines;
    for (int i = 1; i <= messages; ++i) {
        if (withFlags) lines.push_back("*** FILED");
        // Every seventh message has the precedence P and the rest R: of 100 messages 14 are P,
        // from number 7 to number 98.
        for (const std::string& line : Message(i, i % 7 == 0 ? "P" : "R")) lines.push_back(line);
    }
    return CrLf(lines);
}

void GroupCountStation(BenchStation& b) {
    b.st.WriteFile("TRAFFIC/MSGS", File(100, true));
}

void TrafficOnHandStation(BenchStation& b) {
    // The destinations have to be set before the files are written, since the loop below and
    // DestinationPaths both take the file names from them.
    b.ctx.config.destinations = TestStation::StandardConfig(FullStationNames()).destinations;
    std::string contents = File(100, false);
    for (const Destination& d : b.ctx.config.destinations)
        b.st.WriteFile("TRAFFIC/&" + d.name, contents);
}

std::vector<std::string> DestinationPaths(BenchStation& b) {
    std::vector<std::string> paths;
    for (const Destination& d : b.ctx.config.destinations)
        paths.push_back(b.st.Path("TRAFFIC/&" + d.name));
    return paths;
}

// The floor of a check: a plain read of its files. The duplicate check joins the logs,
// every file but the last, into its scratch file, and removes it.
void PlainReads(const std::vector<std::string>& paths, const std::string& scratch) {
    size_t bytes = 0;
    std::string joined;
    // Only the duplicate check passes a scratch path. With two paths the first is kept for joining
    // and the last is just read; with no scratch path nothing is kept.
    for (size_t i = 0; i < paths.size(); ++i)
        bytes += PlainRead(paths[i], scratch.empty() || i + 1 == paths.size() ? nullptr : &joined);
    if (!scratch.empty()) {
        if (std::FILE* f = std::fopen(scratch.c_str(), "wb")) {
            bytes += std::fwrite(joined.data(), 1, joined.size(), f);
            std::fclose(f);
        }
        // Removed in each pass, so that the next one pays again for creating the file.
        std::remove(scratch.c_str());
    }
    benchmark::DoNotOptimize(bytes);
}

// The command and the plain read of its files, timed in turn in the same run.
template <class Command>
void AgainstPlainRead(benchmark::State& state, const std::vector<std::string>& paths,
                      Command command, const std::string& scratch = "") {
    // The preparation is empty, so a command must leave its files as it found them, or later
    // passes would time different work.
    InTurn(
        state, [] {}, command, [&] { PlainReads(paths, scratch); });
}

void BM_GroupCountCheck(benchmark::State& state) {
    BenchStation b;
    GroupCountStation(b);
    AgainstPlainRead(state, {b.st.Path("TRAFFIC/MSGS")},
                     [&] { benchmark::DoNotOptimize(CheckGroupCount(b.ctx, "MSGS", "S")); });
}

void BM_TrafficOnHandScan(benchmark::State& state) {
    BenchStation b;
    TrafficOnHandStation(b);
    int pending = 0;
    AgainstPlainRead(state, DestinationPaths(b), [&] {
        pending = ScanTrafficOnHand(b.ctx, ScanMode::Quiet).pendingCount;
        benchmark::DoNotOptimize(pending);
    });
    // 70 files of 100 messages, none with a FILED line, make 7000 pending. The figure tested is
    // that of the last pass.
    if (pending != 7000) state.SkipWithError("wrong pending count");
}

// The minute of the day comes from n and wraps after 1440: day 15 with n 6600 gives 110 hours, 14
// after the wrap, so 151400Z.
std::string DateTimeGroup(int day, int n) {
    char dtg[32];
    std::snprintf(dtg, sizeof dtg, "%02d%02d%02dZ DEC 26", day, n / 60 % 24, n % 60);
    return dtg;
}

// The 25th: a full log of 8000 entries, the last 1500 of them in the ten days, and a
// file of 100 messages, every fourth of them logged already.
void BM_DuplicateCheck(benchmark::State& state) {
    BenchStation b;
    b.st.clock.SetDate(2026, 12, 25);
    std::string log;
    for (int i = 1; i <= 8000; ++i) {
        // Entries up to 6500 fall on days 1 to 14, the rest on day 15, ten days before the clock's
        // 25th.
        LogRecord r = TestRecord(i, "121545Z", "", DateTimeGroup(i <= 6500 ? 1 + i % 14 : 15, i));
        r.stationOfOrigin = "AAZ0ZZ";
        log += LogRecordBytes(r);
    }
    b.st.WriteFile("MSGLOG.DTA", log);
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i) {
        // Message 100 takes the date-time group of log entry 6600. The others not divisible by
        // four are dated the 25th, a day no log entry has.
        lines.insert(lines.end(),
                     {"*** FILED", "DE AAX9ZZ NR " + std::to_string(i),
                      "R " + (i % 4 == 0 ? DateTimeGroup(15, 6500 + i) : DateTimeGroup(25, i)),
                      "FM AAZ0ZZ"});
        for (const std::string& line : MessageBody()) lines.push_back(line);
        lines.push_back("NNNN");
    }
    b.st.WriteFile("TRAFFIC/MSGS", CrLf(lines));
    AgainstPlainRead(
        state, {b.st.Path("MSGLOG.DTA"), b.st.Path("TRAFFIC/MSGS")},
        [&] {
            // Scripted in each pass: once the keys are used up the terminal answers only Enter,
            // and a second pass would name no file.
            b.terminal.Script("MSGS\r");
            DuplicateCheckCommand(b.ctx);
        },
        b.st.Path("MSGLOG.TMP"));
    // Message 99 must not be listed, and message 100 must point to entry 6600, the only one with
    // its group.
    std::string screen = b.ctx.screen.Text();
    if (screen.find("NR  99 IN FILE") != std::string::npos ||
        screen.find("NR 100 IN FILE  <=== DUPLICATE   SEE ENTRY NR 6600") == std::string::npos)
        state.SkipWithError("the duplicates were not reported");
}

void BM_ZipCodeCheck(benchmark::State& state) {
    BenchStation b;
    GroupCountStation(b);
    AgainstPlainRead(state, {b.st.Path("TRAFFIC/MSGS")}, [&] {
        b.terminal.Script("MSGS\r");
        ZipCodeCommand(b.ctx);
    });
}

// Seventy destination files of 100 messages and the keep files of a month of 8000
// messages, searched through for a number none of them holds.
void BM_FindMessage(benchmark::State& state) {
    BenchStation b;
    TrafficOnHandStation(b);
    std::vector<std::string> paths = DestinationPaths(b);
    std::vector<std::string> names = FullStationNames();
    std::string keep;
    for (int i = 1, extension = 1; i <= 8000; ++i) {
        std::vector<std::string> lines = {
            "*** " + names[i % names.size()] + "     (TRANSMITTED AS: AAX1AA NR " +
                std::to_string(1000 + i) + ")",
            "DE AAX9ZZ NR " + std::to_string(i), "R 221530Z DEC 26", "FM W1AW"};
        for (const std::string& line : MessageBody()) lines.push_back(line);
        lines.insert(lines.end(), {"", "NNNN"});
        keep += CrLf(lines);
        // A keep file is closed once it passes 98,000 bytes, and the last message closes whatever
        // is left.
        if (keep.size() + 2000 > 100000 || i == 8000) {
            char name[32];
            std::snprintf(name, sizeof name, "#KEEPTFC.%03d", extension++);
            b.st.WriteFile(name, keep);
            paths.push_back(b.st.Path(name));
            keep.clear();
        }
    }
    AgainstPlainRead(state, paths, [&] {
        b.terminal.Script("AYSN0999\r");
        FindMessageCommand(b.ctx);
    });
    state.counters["files"] = static_cast<double>(paths.size());
}

}  // namespace

// The unit changes only the library's own console lines; the counters stay in seconds.
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZipCodeCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCountCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrafficOnHandScan)->Unit(benchmark::kMicrosecond);
