// The group count check and the traffic-on-hand scan, each beside a plain read of the
// same bytes: the checks should cost little more than reading the files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_station.h"
#include "checks/group_count.h"
#include "checks/traffic_on_hand.h"

namespace {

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
        for (const std::string& line : Message(i, i % 7 == 0 ? "P" : "R")) lines.push_back(line);
    }
    return CrLf(lines);
}

void GroupCountStation(BenchStation& b) {
    b.st.WriteFile("TRAFFIC/MSGS", File(100, true));
}

void TrafficOnHandStation(BenchStation& b) {
    b.ctx.config.destinations = TestStation::StandardConfig(FullStationNames()).destinations;
    std::string contents = File(100, false);
    for (const Destination& d : b.ctx.config.destinations)
        b.st.WriteFile("TRAFFIC/&" + d.name, contents);
}

void BM_GroupCountCheck(benchmark::State& state) {
    BenchStation b;
    GroupCountStation(b);
    for (auto _ : state) benchmark::DoNotOptimize(CheckGroupCount(b.ctx, "MSGS", "S"));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(PlainRead(b.st.Path("TRAFFIC/MSGS"))));
}

void BM_GroupCountPlainRead(benchmark::State& state) {
    BenchStation b;
    GroupCountStation(b);
    std::string path = b.st.Path("TRAFFIC/MSGS");
    size_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = PlainRead(path));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_TrafficOnHandScan(benchmark::State& state) {
    BenchStation b;
    TrafficOnHandStation(b);
    int pending = 0;
    for (auto _ : state) {
        pending = ScanTrafficOnHand(b.ctx, ScanMode::Quiet).pendingCount;
        benchmark::DoNotOptimize(pending);
    }
    if (pending != 7000) state.SkipWithError("wrong pending count");
}

void BM_TrafficOnHandPlainRead(benchmark::State& state) {
    BenchStation b;
    TrafficOnHandStation(b);
    std::vector<std::string> paths;
    for (const Destination& d : b.ctx.config.destinations)
        paths.push_back(b.st.Path("TRAFFIC/&" + d.name));
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& p : paths) bytes += PlainRead(p);
        benchmark::DoNotOptimize(bytes);
    }
}

}  // namespace

BENCHMARK(BM_GroupCountPlainRead);
BENCHMARK(BM_GroupCountCheck);
BENCHMARK(BM_TrafficOnHandPlainRead);
BENCHMARK(BM_TrafficOnHandScan);
