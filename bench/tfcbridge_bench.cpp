// SPDX-License-Identifier: GPL-3.0-or-later
// tfcbridge importing 1,000 Winlink messages, as Pat keeps them, into one edited file,
// beside a plain program that reads the same files and writes the same bytes with the
// same syncs: the edited file and the journal each through a synced temporary, the
// rename, the list appended and synced, the journal removed, each directory synced.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_station.h"
#include "bridge/imported_list.h"
#include "bridge/tfcbridge.h"
#include "bridge/winlink_message.h"

namespace {

constexpr int Mails = 1000;

void SyncDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(fd);
    ::close(fd);
}

void WriteSynced(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
}

// A station whose directory mail/ holds the mails, each of one message.
void MakeStation(TestStation& st) {
    st.WriteConfig(TestStation::ConfigLines({"AAX9YY", "DALLAS"}));
    for (int i = 0; i < Mails; ++i) {
        std::string body =
            "DE AAX9ZZ NR " + std::to_string(1000 + i) + "\r\nR 211530Z DEC 26\r\nFM AAZ0ZZ\r\n";
        for (const std::string& line : MessageBody()) body += line + "\r\n";
        body += "\r\nNNNN\r\n";
        char mid[16];
        std::snprintf(mid, sizeof mid, "MID%09d", i);
        st.WriteFile(
            "mail/" + std::string(mid) + ".b2f",
            FormatWinlinkMessage({mid, "2026/12/21 15:31", "AAX9ZZ", "AAX1AA", "TRAFFIC", body}));
    }
}

void Reset(TestStation& st) {
    std::filesystem::remove(st.Path("TRAFFIC/IMPORT.001"));
    std::filesystem::remove(st.Path(ImportedListName));
    ::sync();
}

// What tfcbridge writes, made once by tfcbridge itself.
struct Written {
    std::string edited, list, journal;
};

Written WhatTheImportWrites(TestStation& st) {
    Reset(st);
    RunTfcbridge({"import", "mail"}, st.dir, 0, {});
    Written w{st.ReadFile("TRAFFIC/IMPORT.001"), st.ReadFile(ImportedListName), ""};
    w.journal = "FILE IMPORT.001\r\nSIZE 0\r\n" + w.list + "END\r\n";
    return w;
}

size_t PlainImport(TestStation& st, const Written& w) {
    std::string program = st.dir, traffic = st.Path("TRAFFIC");
    int lock = ::open(st.Path(ImportedLockName).c_str(), O_RDWR | O_CREAT, 0644);
    ::flock(lock, LOCK_EX | LOCK_NB);
    size_t bytes = PlainRead(st.Path("TFC.CFN"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(st.Path("mail")))
        names.push_back(entry.path().string());
    for (const std::string& name : names) bytes += PlainRead(name);
    std::string temporary = traffic + "/" + ImportTemporaryName;
    WriteSynced(temporary + ".$$$", w.edited);
    ::rename((temporary + ".$$$").c_str(), temporary.c_str());
    SyncDirectory(traffic);
    std::string journal = st.Path(ImportJournalName);
    WriteSynced(journal + ".$$$", w.journal);
    ::rename((journal + ".$$$").c_str(), journal.c_str());
    SyncDirectory(program);
    ::rename(temporary.c_str(), (traffic + "/IMPORT.001").c_str());
    SyncDirectory(traffic);
    int list = ::open(st.Path(ImportedListName).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    bytes += static_cast<size_t>(::write(list, w.list.data(), w.list.size()));
    ::fsync(list);
    ::close(list);
    ::unlink(journal.c_str());
    SyncDirectory(program);
    ::close(lock);
    return bytes;
}

// program_s and floor_s: the import's time and the floor's, each run in turn on the same
// station; x_plain_program the one over the other.
void BM_TfcbridgeImport(benchmark::State& state) {
    TestStation st;
    MakeStation(st);
    Written w = WhatTheImportWrites(st);
    using Clock = std::chrono::steady_clock;
    Clock::duration importTime{}, plainTime{};
    for (auto _ : state) {
        state.PauseTiming();
        Reset(st);
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        TfcbridgeRun run = RunTfcbridge({"import", "mail"}, st.dir, 0, {});
        importTime += Clock::now() - start;
        state.PauseTiming();
        if (run.exitCode != 0 || st.ReadFile("TRAFFIC/IMPORT.001") != w.edited)
            state.SkipWithError("the import did not write the file");
        Reset(st);
        start = Clock::now();
        benchmark::DoNotOptimize(PlainImport(st, w));
        plainTime += Clock::now() - start;
        state.ResumeTiming();
    }
    double iterations = static_cast<double>(state.iterations());
    state.counters["program_s"] = std::chrono::duration<double>(importTime).count() / iterations;
    state.counters["floor_s"] = std::chrono::duration<double>(plainTime).count() / iterations;
    state.counters["x_plain_program"] =
        std::chrono::duration<double>(importTime) / std::chrono::duration<double>(plainTime);
}

}  // namespace

BENCHMARK(BM_TfcbridgeImport)->Unit(benchmark::kMillisecond);
