// SPDX-License-Identifier: GPL-3.0-or-later
// The message log's slow step, the full read into the index, timed in turn with a plain
// sequential read of the same bytes, and the serial look-ups that follow it.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_station.h"
#include "station/log_index.h"
#include "store/message_log.h"
#include "support/log_files.h"

namespace {

// Sets the size of the log, the look-up keys and the expected traffic count together; the keys are
// padded to four digits.
constexpr int LogRecords = 8000;

// A full log in a station of its own: every record received, every other one mailed.
struct LogStation {
    LogStation() {
        std::string bytes;
        for (int i = 1; i <= LogRecords; ++i)
            bytes += LogRecordBytes(TestRecord(i, "121545Z", i % 2 == 0 ? "MAILED" : ""));
        b.st.WriteFile("MSGLOG.DTA", bytes);
        path = b.st.Path("MSGLOG.DTA");
    }
    BenchStation b;
    // Bound to the station above, so b must stay declared before it.
    Context& ctx = b.ctx;
    std::string path;
};

// Built at the first call and shared by the benchmarks below, so the log is written once. Each
// benchmark that needs the index loads it itself and can run alone.
LogStation& Station() {
    static LogStation station;
    return station;
}

// The floor: the log's bytes read through, not looked at.
void SequentialRead(const std::string& path, std::string& buffer) {
    int fd = ::open(path.c_str(), O_RDONLY);
    long total = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += buffer[0] + n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
}

void BM_LoadIndex(benchmark::State& state) {
    LogStation& st = Station();
    std::string buffer(64 * 1024, '\0');
    InTurn(
        state, [] {},
        [&] {
            MessageLog log;
            if (OpenMessageLog(st.ctx, log) != DosError::None ||
                LoadIndex(st.ctx, log) != DosError::None)
                state.SkipWithError("log not read");
            benchmark::DoNotOptimize(st.ctx.logIndex.trafficCount);
        },
        [&] { SequentialRead(st.path, buffer); });
    if (st.ctx.logIndex.trafficCount != LogRecords + LogRecords / 2)
        state.SkipWithError("wrong traffic count");
}

void BM_FindBySerial8000(benchmark::State& state) {
    LogStation& st = Station();
    {
        MessageLog log;
        if (OpenMessageLog(st.ctx, log) != DosError::None ||
            LoadIndex(st.ctx, log) != DosError::None)
            state.SkipWithError("log not read");
    }
    std::vector<std::string> keys;
    for (int i = 1; i <= LogRecords; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%04d", i);
        keys.push_back(key);
    }
    for (auto _ : state) {
        long found = 0;
        for (const std::string& key : keys) found += FindBySerial(st.ctx.logIndex, key).value_or(0);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * LogRecords);
}

}  // namespace

BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBySerial8000)->Unit(benchmark::kMicrosecond);
