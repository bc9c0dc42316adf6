// SPDX-License-Identifier: GPL-3.0-or-later
// The close of a full station: a log of 8000 records, 70 destinations, 40 keep files of
// 100 KB. The floor does the same copy and renames, and as many syncs as the close.
#include <sys/stat.h>

#include <optional>
#include <stdexcept>

#include "bench_station.h"
#include "console/kit.h"
#include "formats/close_plan.h"
#include "formats/station_config.h"
#include "monthend/monthend.h"
#include "platform/files.h"
#include "support/log_files.h"

namespace {

// BM_Monthend looks for MAR_TFC.040 as the last file renamed, so that name has to follow any
// change here.
constexpr int KeepFiles = 40;

// Pads to three digits: 7 gives #KEEPTFC.007. The number may have three digits at most, since the
// padding count is unsigned and would wrap.
std::string KeepName(int n) {
    std::string number = std::to_string(n);
    return "#KEEPTFC." + std::string(3 - number.size(), '0') + number;
}

// A full station at the end of the month, as tfcdesk leaves it.
void MakeFullStation(TestStation& st, const std::string& log, const std::string& keep) {
    std::vector<std::string> names;
    for (int i = 0; i < MaxDestinations - DestinationTailSize; ++i)
        names.push_back("DEST" + std::to_string(100 + i));
    st.WriteConfig(TestStation::ConfigLines(names));
    st.WriteFile("MSGLOG.DTA", log);
    st.WriteFile("MSGLOG.OLD", log);
    for (int n = 1; n <= KeepFiles; ++n) st.WriteFile(KeepName(n), keep);
    // Done last, because an ordinary user can't write to a file once it is read-only. The floor
    // therefore makes TFC.CFN writable before replacing it, while renaming MSGLOG.DTA depends on
    // the directory's permissions, not the file's.
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA"}) ::chmod(st.Path(name).c_str(), 0444);
}

std::string FullLog() {
    std::vector<int> serials;
    for (int i = 1; i <= 8000; ++i) serials.push_back(i);
    return LogBytes(serials);
}

// The close's copy and renames, and as many syncs as the close makes with its plan.
void CloseByHand(TestStation& st) {
    bool failed = CopyFileVerified(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.OLD")) != DosError::None;
    for (int n = 1; n <= KeepFiles; ++n)
        failed |= RenameFile(st.Path(KeepName(n)), st.Path("MAR_TFC" + KeepName(n).substr(8))) !=
                  DosError::None;
    failed |= RenameFile(st.Path("MSGLOG.DTA"), st.Path("MSGLOG.MAR")) != DosError::None;
    std::string config = st.ReadFile("TFC.CFN");
    ::chmod(st.Path("TFC.CFN").c_str(), 0644);
    failed |= ReplaceFile(st.Path("TFC.CFN"), config) != DosError::None;
    if (failed) throw std::runtime_error("the plain close failed");
}

// The close, and in turn the floor on a station of its own.
void BM_Monthend(benchmark::State& state) {
    std::string log = FullLog(), keep(100000, 'x');
    long long work = 0, own = 0;
    {
        BenchStation b;
        MakeFullStation(b.st, log, keep);
        b.terminal.Script("MAR\ry Y\r ");
        work = SyncsOf([&] {
            try {
                RunMonthend(b.ctx);
            } catch (const ProgramEnd&) {
            }
        });
        TestStation st;
        MakeFullStation(st, log, keep);
        own = SyncsOf([&] { CloseByHand(st); });
    }
    state.counters["syncs"] = static_cast<double>(work);
    std::optional<BenchStation> b;
    std::optional<TestStation> plain;
    bool closed = true;
    long turn = 0;
    // The preparations alternate: a station for the close, then one for the floor.
    InTurn(
        state,
        [&] {
            if (turn++ % 2 == 0) {
                b.reset();
                b.emplace();
                MakeFullStation(b->st, log, keep);
                b->terminal.Script("MAR\ry Y\r ");
            } else {
                if (!b->st.Exists("MAR_TFC.040") || b->st.Exists(ClosePlanFileName)) closed = false;
                plain.reset();
                plain.emplace();
                MakeFullStation(*plain, log, keep);
            }
        },
        [&] {
            try {
                RunMonthend(b->ctx);
            } catch (const ProgramEnd&) {
            }
        },
        [&] {
            CloseByHand(*plain);
            SyncsLike(plain->dir, work, own);
        });
    if (!closed) state.SkipWithError("the close did not complete");
}

}  // namespace

BENCHMARK(BM_Monthend)->Unit(benchmark::kMillisecond);
