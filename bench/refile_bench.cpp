// Refiling a full edited traffic file into a full station, beside a plain copy of the
// same bytes: reading the file twice, appending its lines to two files and appending
// one log record per message.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_station.h"
#include "support/log_files.h"
#include "traffic/refile.h"

namespace {

constexpr int Messages = 100;
constexpr int LogRecords = 7000;

std::string EditedFile() {
    std::vector<std::string> names = FullStationNames();
    std::vector<std::string> lines;
    for (int i = 0; i < Messages; ++i) {
        std::vector<std::string> message = {"*** " + names[i % names.size()],
                                            "DE AAX9ZZ NR " + std::to_string(1000 + i),
                                            "R 211530Z DEC 26", "FM AAZ0ZZ"};
        for (const std::string& line : MessageBody()) message.push_back(line);
        message.insert(message.end(), {"", "NNNN"});
        lines.insert(lines.end(), message.begin(), message.end());
    }
    return CrLf(lines);
}

std::string Log() {
    std::vector<int> serials;
    for (int i = 1; i <= LogRecords; ++i) serials.push_back(i);
    return LogBytes(serials);
}

// The station as it stands before the refile: nothing waiting, the log nearly full.
void Reset(BenchStation& b, const std::string& edited, const std::string& log) {
    for (const Destination& d : b.ctx.config.destinations)
        std::filesystem::remove(b.st.Path("TRAFFIC/&" + d.name));
    std::filesystem::remove(b.st.Path("#KEEPTFC.001"));
    b.st.WriteFile("TRAFFIC/MSGS", edited);
    b.st.WriteFile("MSGLOG.DTA", log);
    b.ctx.config.keepFileExtension = "001";
    // What the station holds is on the disk already; only what the refile adds is not.
    ::sync();
}

// A station with 70 destinations, the keep file far from its limit.
void Configure(BenchStation& b) {
    b.ctx.config.destinations = TestStation::StandardConfig(FullStationNames()).destinations;
    b.ctx.config.maxKeepFileBytes = 10000000;
}

void BM_RefilePlainCopy(benchmark::State& state) {
    BenchStation b;
    Configure(b);
    std::string edited = EditedFile(), log = Log();
    std::string record(LogRecordLength, ' ');
    std::vector<std::string> names = FullStationNames();
    for (auto _ : state) {
        state.PauseTiming();
        Reset(b, edited, log);
        state.ResumeTiming();
        size_t bytes = PlainRead(b.st.Path("TRAFFIC/MSGS")) + PlainRead(b.st.Path("TRAFFIC/MSGS"));
        int keep = ::open(b.st.Path("#KEEPTFC.001").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int logFd = ::open(b.st.Path("MSGLOG.DTA").c_str(), O_WRONLY | O_APPEND);
        size_t messageBytes = edited.size() / Messages;
        for (int i = 0; i < Messages; ++i) {
            std::string destination = b.st.Path("TRAFFIC/&" + names[i % names.size()]);
            int d = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            bytes +=
                static_cast<size_t>(::write(keep, edited.data() + i * messageBytes, messageBytes));
            bytes +=
                static_cast<size_t>(::write(d, edited.data() + i * messageBytes, messageBytes));
            bytes += static_cast<size_t>(::write(logFd, record.data(), record.size()));
            ::close(d);
        }
        ::close(keep);
        ::close(logFd);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_Refile(benchmark::State& state) {
    BenchStation b;
    Configure(b);
    std::string edited = EditedFile(), log = Log();
    for (auto _ : state) {
        state.PauseTiming();
        Reset(b, edited, log);
        b.terminal.Script("MSGS\r211600\r");
        state.ResumeTiming();
        RefileFile(b.ctx);
    }
    if (b.st.Exists("TRAFFIC/MSGS")) state.SkipWithError("the refile did not complete");
}

}  // namespace

BENCHMARK(BM_RefilePlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refile)->Unit(benchmark::kMillisecond);
