// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/failing_disk.h"
#include "support/station.h"

// A terminal that shows nothing; it types its keys, then answers every key wait with
// Enter at once.
class SilentTerminal : public Terminal {
  public:
    void Present(const Screen&) override {}
    Key ReadKey() override {
        if (next_ < keys_.size()) return CharKey(static_cast<unsigned char>(keys_[next_++]));
        return CharKey(keys::Enter);
    }
    bool KeyWaiting() override { return false; }
    void Bell() override {}
    // The keys of the next command, typed from the start.
    void Script(std::string keys) {
        keys_ = std::move(keys);
        next_ = 0;
    }

  private:
    std::string keys_;
    size_t next_ = 0;
};

// A station directory from the test fixture, run with the silent terminal; the
// virtual clock makes the pauses and tones free.
struct BenchStation {
    TestStation st;
    SilentTerminal terminal;
    Context ctx{terminal, st.speaker, st.printer, st.clock};

    BenchStation() {
        ctx.workingDirectory = st.dir;
        ctx.config = st.ctx.config;
        ctx.months = st.ctx.months;
        ctx.currentMonth = st.ctx.currentMonth;
    }
};

// The 67 destination names of a full station, ahead of the fixed tail of three.
inline std::vector<std::string> FullStationNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 67; ++i) names.push_back("D" + std::to_string(100 + i));
    return names;
}

// The address, text and signature of a message of 29 groups, between its header
// lines and its end.
inline std::vector<std::string> MessageBody() {
    return {"TO JOHN SMITH",
            "123 MAIN STREET",
            "NEWINGTON CT 06111 860 555 1212",
            "GR 29",
            "BT",
            "HAPPY BIRTHDAY TO YOU AND MANY MORE FROM ALL OF US",
            "HERE AT THE CLUB STOP HOPE TO SEE YOU AT THE",
            "NEXT MEETING \"FIELD DAY\" PLANS X 73",
            "BT",
            "BILL AND MARY"};
}

// The middle one of the times of the runs paired in one iteration.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Each log record's date-time group, one of its own; a message L logs carries its record's.
inline std::string DateTimeGroup(int i) {
    char dtg[16];
    std::snprintf(dtg, sizeof dtg, "%02d%02d%02dZ DEC 26", 1 + i % 28, i / 60 % 24, i % 60);
    return dtg;
}

// Reads a file through in blocks, the floor a command that reads it is measured against;
// what it holds is added to kept when asked.
inline size_t PlainRead(const std::string& path, std::string* kept = nullptr) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    char buffer[65536];
    size_t total = 0, n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        benchmark::DoNotOptimize(buffer);
        if (kept) kept->append(buffer, n);
        total += n;
    }
    std::fclose(f);
    return total;
}

// The syncs a piece of work makes, counted on a run of it: a floor makes as many.
template <class Work>
long long SyncsOf(Work work) {
    FileFault counting;
    counting.kinds = FileSyncs;
    FailingDisk disk(counting);
    work();
    return disk.Counted();
}

// The syncs a floor makes beyond its own, up to those of the work, as a journal or a
// plan makes them: a record beside the files, a line written to it and synced for each
// step, the directory synced once it is made and once it is removed.
inline void SyncsLike(const std::string& directory, long long work, long long own) {
    if (work - own < 3) return;
    std::string record = directory + "/FLOOR.JNL";
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::fsync(dir);
    const std::string line = "STEP DONE                               \r\n";
    for (long long made = own + 2; made < work; ++made) {
        if (::write(fd, line.data(), line.size()) < 0) break;
        ::fsync(fd);
    }
    ::close(fd);
    ::unlink(record.c_str());
    ::fsync(dir);
    ::close(dir);
}

// A piece of work and its floor timed in turn in every iteration of the one run, each
// after its own untimed preparation: the counters program_s and floor_s.
template <class Prepare, class Work, class Floor>
void InTurn(benchmark::State& state, Prepare prepare, Work work, Floor floor) {
    std::chrono::steady_clock::duration workTime{}, floorTime{};
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        work();
        workTime += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        floor();
        floorTime += std::chrono::steady_clock::now() - start;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["program_s"] = std::chrono::duration<double>(workTime).count() / n;
    state.counters["floor_s"] = std::chrono::duration<double>(floorTime).count() / n;
}
