// SPDX-License-Identifier: GPL-3.0-or-later
// tfclog's CSV of a 50,000-record log, file to text, against a plain program that reads
// the same file and writes the same fields with commas between them, without quoting
// or code page conversion: the ratio beside the time is to be 1.5 at most.
#include <chrono>
#include <string>
#include <string_view>

#include "bench_station.h"
#include "platform/files.h"
#include "support/log_files.h"
#include "tfclog/tfclog.h"

namespace {

constexpr int LogRecords = 50000;

// Sent, mailed, waiting and now and then voided; an origin with a comma, another with
// a letter of code page 437.
std::string LongLog() {
    std::string bytes;
    for (int i = 1; i <= LogRecords; ++i) {
        LogRecord r = TestRecord(i, "121545Z", i % 3 == 0 ? "" : i % 3 == 1 ? "MAILED" : "AAX3CC");
        if (i % 3 != 0) {
            r.timeTransmitted = "131015Z";
            r.handlingTime = std::to_string(10 + i % 80) + ":30";
            r.transmittedBy = "DEF";
        }
        if (i % 97 == 0) r.stationOfOrigin = "AA,X1";
        if (i % 89 == 0) r.stationOfOrigin = "M\x81LLER";
        if (i % 101 == 0) {
            r = BlankLogRecord();
            r.serialNumber = std::to_string(i);
            r.stationOfOrigin = "VOID";
            r.dateTimeGroup = "ENT'D IN ERROR";
        }
        bytes += LogRecordBytes(r);
    }
    return bytes;
}

void AppendTrimmed(std::string& out, std::string_view field) {
    size_t end = field.find_last_not_of(' ');
    out.append(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
    out += ',';
}

// What a plain program would write: each field cut from the record and trimmed, the
// minutes read from the handling time, the void flag.
std::string PlainCsv(const std::string& path) {
    std::string bytes;
    if (ReadFileBytes(path, bytes) != DosError::None) return "";
    static constexpr size_t widths[] = {5, 8, 15, 1, 3, 4, 8, 4, 8, 6, 4, 7};
    std::string out =
        "serial,origin,date_time_group,precedence,groups,time_received,"
        "received_by,time_transmitted,handling_time,handling_minutes,"
        "transmitted_by,transmitted_to,void\r\n";
    out.reserve(bytes.size() * 5 / 4);
    for (size_t at = 0; at + 73 <= bytes.size(); at += 73) {
        std::string_view record(bytes.data() + at, 73);
        size_t start = 0;
        for (size_t f = 0; f < std::size(widths); ++f) {
            std::string_view field = record.substr(start, widths[f]);
            start += widths[f];
            if (f == 3) continue;
            AppendTrimmed(out, field);
            if (f == 9) {
                size_t colon = field.find(':');
                if (colon != std::string_view::npos && field[0] != '*') {
                    long hours = 0;
                    for (char c : field.substr(0, colon)) hours = hours * 10 + (c - '0');
                    out += std::to_string(hours * 60 + (field[colon + 1] - '0') * 10 +
                                          (field[colon + 2] - '0'));
                }
                out += ',';
            }
        }
        out += record.substr(5, 4) == "VOID" ? "true\r\n" : "false\r\n";
    }
    return out;
}

void BM_TfclogCsv50000(benchmark::State& state) {
    BenchStation b;
    b.st.WriteConfig(TestStation::ConfigLines());
    b.st.WriteFile("MSGLOG.DTA", LongLog());
    std::string path = b.st.Path("MSGLOG.DTA");
    using Clock = std::chrono::steady_clock;
    Clock::duration tfclogTime{}, plainTime{};
    for (auto _ : state) {
        // Each output goes before the other program starts, so that both begin with the
        // same memory to take from the system.
        Clock::time_point start = Clock::now(), done;
        {
            TfclogRun run = RunTfclog({}, b.st.dir, false);
            done = Clock::now();
            benchmark::DoNotOptimize(run.out);
            if (run.exitCode != 0) state.SkipWithError("the log was not read");
        }
        state.PauseTiming();
        Clock::time_point plainStart = Clock::now(), plainDone;
        {
            std::string plain = PlainCsv(path);
            plainDone = Clock::now();
            benchmark::DoNotOptimize(plain);
        }
        plainTime += plainDone - plainStart;
        tfclogTime += done - start;
        state.ResumeTiming();
    }
    state.counters["x_plain_program"] =
        std::chrono::duration<double>(tfclogTime) / std::chrono::duration<double>(plainTime);
    state.SetItemsProcessed(state.iterations() * LogRecords);
}

}  // namespace

BENCHMARK(BM_TfclogCsv50000)->Unit(benchmark::kMillisecond);
