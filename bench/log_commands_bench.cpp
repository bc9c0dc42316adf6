// SPDX-License-Identifier: GPL-3.0-or-later
// The log commands on a full station (8,000 records), each beside the plain I/O of the
// same bytes: logging a destination file of 100 messages as sent, paging through the
// whole log and finding records.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_station.h"
#include "msglog/log_edit.h"
#include "msglog/log_sent.h"
#include "station/log_index.h"
#include "store/message_log.h"
#include "support/log_files.h"

namespace {

constexpr int LogRecords = 8000;
constexpr int Messages = 100;
constexpr int FirstSent = LogRecords - Messages + 1;
constexpr int Finds = 100;

// Every record received, none sent.
std::string Log() {
    std::string bytes;
    for (int i = 1; i <= LogRecords; ++i)
        bytes += LogRecordBytes(TestRecord(i, "121545Z", "", DateTimeGroup(i)));
    return bytes;
}

// The last 100 messages of the log as refiling left them in one destination file, each
// with its record's date-time group.
std::string DestinationFile() {
    std::vector<std::string> lines;
    for (int i = FirstSent; i <= LogRecords; ++i) {
        lines.insert(lines.end(), {"DE AAX1AA NR " + std::to_string(i) + " ",
                                   "R " + DateTimeGroup(i) + " ", "FM AAX9ZZ "});
        for (const std::string& line : MessageBody()) lines.push_back(line + " ");
        lines.insert(lines.end(), {" ", "NNNN "});
    }
    return CrLf(lines);
}

struct LogStation {
    LogStation() {
        b.ctx.config.destinations = TestStation::StandardConfig(FullStationNames()).destinations;
        log = Log();
        file = DestinationFile();
        b.st.WriteFile("MSGLOG.DTA", log);
        logPath = b.st.Path("MSGLOG.DTA");
    }
    // The station before the logging: the file waiting, nothing of it logged.
    void Reset() {
        b.st.WriteFile("MSGLOG.DTA", log);
        b.st.WriteFile("TRAFFIC/&D101", file);
        std::filesystem::remove(b.st.Path("TRAFFIC/&D101.SNT"));
        ::sync();
    }
    BenchStation b;
    std::string log, file, logPath;
};

// The same bytes moved by hand: the log's serial keys read, the file read and appended
// to its archive, one record written in place per message, both made to reach the disk,
// the file removed; and as many syncs as the logging makes, its journal's among them.
void LogSentPlainIO(LogStation& st, long long syncs) {
    std::string record(LogRecordLength, ' ');
    size_t bytes = PlainRead(st.logPath) + PlainRead(st.b.st.Path("TRAFFIC/&D101"));
    int archive =
        ::open(st.b.st.Path("TRAFFIC/&D101.SNT").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    bytes += static_cast<size_t>(::write(archive, st.file.data(), st.file.size()));
    ::fsync(archive);
    ::close(archive);
    int log = ::open(st.logPath.c_str(), O_RDWR);
    for (int i = FirstSent; i <= LogRecords; ++i)
        bytes += static_cast<size_t>(::pwrite(log, record.data(), record.size(),
                                              static_cast<off_t>(i - 1) * LogRecordLength));
    ::fdatasync(log);
    ::close(log);
    ::unlink(st.b.st.Path("TRAFFIC/&D101").c_str());
    SyncsLike(st.b.st.dir, syncs, 2);
    benchmark::DoNotOptimize(bytes);
}

void BM_LogSentWholeFile(benchmark::State& state) {
    LogStation st;
    st.Reset();
    // F, the file, the station, the time; Enter after the list; R.
    const char* keys = "F&D101\rAAX9YY\r131600\r\rR";
    st.b.terminal.Script(keys);
    long long syncs = SyncsOf([&] { LogTrafficSent(st.b.ctx); });
    state.counters["syncs"] = static_cast<double>(syncs);
    InTurn(
        state,
        [&] {
            st.Reset();
            st.b.terminal.Script(keys);
        },
        [&] { LogTrafficSent(st.b.ctx); }, [&] { LogSentPlainIO(st, syncs); });
    st.Reset();
    st.b.terminal.Script(keys);
    LogTrafficSent(st.b.ctx);
    if (st.b.st.Exists("TRAFFIC/&D101")) state.SkipWithError("the file was not logged");
}

// The edit menu with its index built, and the keys of one command in it.
void RunEditMenu(LogStation& st, const std::string& keys) {
    st.b.terminal.Script(keys + "R");
    EditLogMenu(st.b.ctx);
}

void BM_DisplayWholeLog(benchmark::State& state) {
    LogStation st;
    RunEditMenu(st, "");
    // One key for each of the 471 pages; the floor only reads the log.
    std::string keys = "D\r" + std::string((LogRecords + 16) / 17, ' ');
    InTurn(
        state, [] {}, [&] { RunEditMenu(st, keys); },
        [&] { benchmark::DoNotOptimize(PlainRead(st.logPath)); });
}

// The records a hundred finds show, read one by one.
void FindPlainReads(LogStation& st) {
    char record[LogRecordLength];
    int fd = ::open(st.logPath.c_str(), O_RDONLY);
    for (int i = 0; i < Finds; ++i)
        benchmark::DoNotOptimize(
            ::pread(fd, record, sizeof record, static_cast<off_t>(i * 79) * LogRecordLength));
    ::close(fd);
}

// A hundred finds by number, spread over the log.
void BM_FindByNumber(benchmark::State& state) {
    LogStation st;
    RunEditMenu(st, "");
    std::string keys;
    for (int i = 0; i < Finds; ++i) keys += "FN" + std::to_string(1 + i * 79) + "\r ";
    InTurn(
        state, [] {}, [&] { RunEditMenu(st, keys); }, [&] { FindPlainReads(st); });
}

// A hundred finds by date-time group, each a scan of the index.
void BM_FindByDateTimeGroup(benchmark::State& state) {
    LogStation st;
    RunEditMenu(st, "");
    std::string keys;
    for (int i = 0; i < Finds; ++i) {
        int n = 1 + i * 79;
        char dtg[16];
        std::snprintf(dtg, sizeof dtg, "%02d%02d%02dZ", 1 + n % 28, n / 60 % 24, n % 60);
        keys += std::string("FD") + dtg + "\r ";
    }
    InTurn(
        state, [] {}, [&] { RunEditMenu(st, keys); }, [&] { FindPlainReads(st); });
}

}  // namespace

BENCHMARK(BM_LogSentWholeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayWholeLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByDateTimeGroup)->Unit(benchmark::kMicrosecond);
