// SPDX-License-Identifier: GPL-3.0-or-later
// Refiling a full edited traffic file into a full station, with all its syncs, beside
// a plain program making the same opens, writes and syncs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_station.h"
#include "formats/station_config.h"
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
    // The refile saves TFC.CFN with the job.
    b.st.WriteFile("TFC.CFN", FormatStationConfig(b.ctx.config));
}

// The floor of the refile: a plain program making the refile's opens, writes and syncs
// without its rules. It reads the edited file twice and TFC.CFN; writes the journal
// through a synced temporary file; appends each message to the keep file and its
// destination file, each looked at for its last byte first, and its record to the log;
// syncs every file written and the directories of the files made; replaces TFC.CFN;
// removes the edited file, then the journal, each with its directory synced.
void SyncDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(fd);
    ::close(fd);
}

void ReplacePlainly(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".$$$";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
}

void LookAtLastByte(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    char c = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        benchmark::DoNotOptimize(::pread(fd, &c, 1, st.st_size - 1));
    ::close(fd);
}

// The floor's run on the station as Reset leaves it; config is what TFC.CFN holds.
size_t PlainRefile(BenchStation& b, const std::string& edited, const std::string& config) {
    std::string record(LogRecordLength, ' ');
    std::vector<std::string> names = FullStationNames();
    std::string program = b.st.Path("."), traffic = b.st.Path("TRAFFIC");
    // The journal names every file the refile writes; TFC.CFN is held in it whole.
    std::string journal(3000 + 2 * config.size(), 'J');
    size_t bytes = PlainRead(b.st.Path("TRAFFIC/MSGS")) + PlainRead(b.st.Path("TRAFFIC/MSGS")) +
                   PlainRead(b.st.Path("TFC.CFN"));
    int logFd = ::open(b.st.Path("MSGLOG.DTA").c_str(), O_RDWR);
    ReplacePlainly(b.st.Path("TFCWRITE.JNL"), journal);
    SyncDirectory(program);
    std::string keepPath = b.st.Path("#KEEPTFC.001");
    int keep = ::open(keepPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<int> destinations(names.size(), -1);
    size_t messageBytes = edited.size() / Messages;
    for (int i = 0; i < Messages; ++i) {
        size_t n = i % names.size();
        std::string destination = b.st.Path("TRAFFIC/&" + names[n]);
        LookAtLastByte(keepPath);
        bytes += static_cast<size_t>(::write(keep, edited.data() + i * messageBytes, messageBytes));
        if (destinations[n] < 0)
            destinations[n] = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        LookAtLastByte(destination);
        bytes += static_cast<size_t>(
            ::write(destinations[n], edited.data() + i * messageBytes, messageBytes));
        bytes += static_cast<size_t>(
            ::pwrite(logFd, record.data(), record.size(), (LogRecords + i) * LogRecordLength));
    }
    ::fsync(keep);
    ::close(keep);
    for (int fd : destinations) {
        ::fsync(fd);
        ::close(fd);
    }
    ::fdatasync(logFd);
    SyncDirectory(program);
    SyncDirectory(traffic);
    ReplacePlainly(b.st.Path("TFC.CFN"), config);
    SyncDirectory(program);
    ::unlink(b.st.Path("TRAFFIC/MSGS").c_str());
    SyncDirectory(traffic);
    ::unlink(b.st.Path("TFCWRITE.JNL").c_str());
    SyncDirectory(program);
    ::close(logFd);
    return bytes;
}

// The refile, and in turn the floor, on the same station.
void BM_Refile(benchmark::State& state) {
    BenchStation b;
    Configure(b);
    std::string edited = EditedFile(), log = Log(), config = b.st.ReadFile("TFC.CFN");
    bool refiled = true;
    long turn = 0;
    InTurn(
        state,
        [&] {
            if (turn++ % 2 == 1 && b.st.Exists("TRAFFIC/MSGS")) refiled = false;
            Reset(b, edited, log);
            b.terminal.Script("MSGS\r211600\r");
        },
        [&] { RefileFile(b.ctx); },
        [&] { benchmark::DoNotOptimize(PlainRefile(b, edited, config)); });
    if (!refiled) state.SkipWithError("the refile did not complete");
}

}  // namespace

BENCHMARK(BM_Refile)->Unit(benchmark::kMillisecond);
