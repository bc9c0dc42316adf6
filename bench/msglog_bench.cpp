// The message log's slow step, the full read into the index, against a plain
// sequential read of the same bytes, and the serial look-ups that follow it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/context.h"
#include "msglog/log_index.h"
#include "msglog/message_log.h"
#include "support/devices.h"

namespace {

constexpr int LogRecords = 8000;

// A terminal that presents nothing, so that only the read and the screen buffer count.
struct QuietTerminal : Terminal {
    void Present(const Screen&) override {}
    Key ReadKey() override { return CharKey(' '); }
    bool KeyWaiting() override { return false; }
    void Bell() override {}
};

struct BenchStation {
    BenchStation() {
        char pattern[] = "/tmp/tfcbench.XXXXXX";
        dir = ::mkdtemp(pattern);
        ctx.workingDirectory = dir;
        ctx.config.programDirectory = ".";
        std::string bytes;
        for (int i = 1; i <= LogRecords; ++i) {
            LogRecord r = BlankLogRecord();
            char serial[8];
            std::snprintf(serial, sizeof serial, "%04d", i);
            r.serialNumber = serial;
            r.stationOfOrigin = "AAX1AA";
            r.dateTimeGroup = "121530Z DEC 26";
            r.precedence = "R";
            r.groupCount = "25";
            r.timeReceived = "121545Z";
            r.receivedBy = "ABC";
            if (i % 2 == 0) r.transmittedTo = "MAILED";
            bytes += LogRecordBytes(r);
        }
        path = dir + "/MSGLOG.DTA";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~BenchStation() { std::filesystem::remove_all(dir); }

    std::string dir, path;
    QuietTerminal terminal;
    VirtualClock clock;
    RecordingSpeaker speaker{clock};
    CapturingPrinter printer;
    Context ctx{terminal, speaker, printer, clock};
};

BenchStation& Station() {
    static BenchStation station;
    return station;
}

void BM_SequentialReadFloor(benchmark::State& state) {
    BenchStation& st = Station();
    std::string buffer(64 * 1024, '\0');
    for (auto _ : state) {
        int fd = ::open(st.path.c_str(), O_RDONLY);
        long total = 0;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += buffer[0] + n;
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * LogRecords * LogRecordLength);
}

void BM_LoadIndex(benchmark::State& state) {
    BenchStation& st = Station();
    for (auto _ : state) {
        MessageLog log;
        OpenMessageLog(st.ctx, log);
        LoadIndex(st.ctx, log);
        benchmark::DoNotOptimize(st.ctx.logIndex.trafficCount);
    }
    if (st.ctx.logIndex.trafficCount != LogRecords + LogRecords / 2)
        state.SkipWithError("wrong traffic count");
    state.SetBytesProcessed(state.iterations() * LogRecords * LogRecordLength);
}

void BM_FindBySerial8000(benchmark::State& state) {
    BenchStation& st = Station();
    {
        MessageLog log;
        OpenMessageLog(st.ctx, log);
        LoadIndex(st.ctx, log);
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

BENCHMARK(BM_SequentialReadFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBySerial8000)->Unit(benchmark::kMicrosecond);
