// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks, then shows one table: each piece of work, the program's cost,
// its floor's, timed in turn in the same benchmark, the ratio, and the program's peak
// resident memory, all from this one run. A row above the aim of 1.5x says where the
// time goes, as a profile found it; a row whose benchmark did not run says so.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A cost: a benchmark's time per iteration, or one of its counters; and its peak
// resident memory, a counter in MB (a program on the terminal), else the peak of this
// process while the benchmark ran.
struct Cost {
    const char* benchmark;
    const char* counter = nullptr;
    const char* memory = nullptr;
};

struct Row {
    const char* work;
    Cost program, floor;
    const char* unit;  // "s", or the counters' own unit
    const char* why;   // shown when the ratio is above the aim
};

const Row Rows[] = {
    {"start-up to the menu (pty)",
     {"BM_DeskAtTheMenu", "start_program_s", "peak_MB"},
     {"BM_DeskAtTheMenu", "start_floor_s"},
     "s",
     "takes the station's lock, reads DEVICES.CFG, TFC.CFN and the log's last record, and sets the "
     "files' protection; the floor only reads its two screen files"},
    {"a key at the menu, N and back (pty)",
     {"BM_DeskAtTheMenu", "key_program_s", "peak_MB"},
     {"BM_DeskAtTheMenu", "key_floor_s"},
     "s",
     "N reads the log's last record, and both screens are drawn in colour; the floor draws "
     "their text plain"},
    {"menu: shared objects mapped (at most 10)",
     {"BM_DeskAtTheMenu", "shared_objects"},
     {nullptr},
     "",
     ""},
    {"menu: peak resident memory (at most 6)",
     {"BM_DeskAtTheMenu", "peak_MB"},
     {nullptr},
     "MB",
     ""},
    {"R refile of 100 messages",
     {"BM_Refile", "program_s"},
     {"BM_Refile", "floor_s"},
     "s",
     "checks every message (layout, count, date-time group, station of origin) before it "
     "numbers it; the floor copies checked bytes"},
    {"monthend close",
     {"BM_Monthend", "program_s"},
     {"BM_Monthend", "floor_s"},
     "s",
     "reads and checks TFC.CFN and the log before the close, and writes its plan"},
    {"L whole file of 100 messages",
     {"BM_LogSentWholeFile", "program_s"},
     {"BM_LogSentWholeFile", "floor_s"},
     "s",
     "reads each record before it writes it, and checks every message of the file"},
    {"G group count, 100 messages (pty)",
     {"BM_GroupCountOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_GroupCountOnTheTerminal", "floor_s"},
     "s",
     "curses composes each screen's escape sequences, a parametrised one per colour change; the "
     "floor writes the finished bytes"},
    {"G group count, file work only",
     {"BM_GroupCountCheck", "program_s"},
     {"BM_GroupCountCheck", "floor_s"},
     "s",
     "counts every word of every line with the tokenizer; the floor copies the bytes"},
    {"G on a 50 MB file: peak (pty)",
     {"BM_GroupCount50MB", "peak_MB"},
     {"BM_GroupCount50MB", "bound_MB"},
     "MB",
     "above the bound"},
    {"G: 50 MB against 10 x 5 MB (pty)",
     {"BM_GroupCount50MB", "time_s", "peak_MB"},
     {"BM_GroupCount5MB", "time_s10"},
     "s",
     "not linear"},
    {"T traffic on hand, 70 files (pty)",
     {"BM_TrafficOnHandOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_TrafficOnHandOnTheTerminal", "floor_s"},
     "s",
     "opens 70 files and looks at the head of every message; the list is drawn in colour"},
    {"T traffic on hand, file work only",
     {"BM_TrafficOnHandScan", "program_s"},
     {"BM_TrafficOnHandScan", "floor_s"},
     "s",
     "looks at the head of every message for its precedence"},
    {"T on a 50 MB file: peak (pty)",
     {"BM_TrafficOnHand50MB", "peak_MB"},
     {"BM_TrafficOnHand50MB", "bound_MB"},
     "MB",
     "above the bound"},
    {"C duplicate check (pty)",
     {"BM_DuplicateCheckOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_DuplicateCheckOnTheTerminal", "floor_s"},
     "s",
     "builds its table of the file and looks the keys of 14,000 log records up in it"},
    {"Z ZIP code check (pty)",
     {"BM_ZipCodeOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_ZipCodeOnTheTerminal", "floor_s"},
     "s",
     "tokenizes every header and keeps its lines"},
    {"F find, 70 files and 10 keep files (pty)",
     {"BM_FindMessageOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_FindMessageOnTheTerminal", "floor_s"},
     "s",
     "lists the keep files, and curses composes the searching notice of each of 80 files"},
    {"C duplicate check, file work only",
     {"BM_DuplicateCheck", "program_s"},
     {"BM_DuplicateCheck", "floor_s"},
     "s",
     "builds its table of the file and looks every log record up in it"},
    {"Z ZIP code check, file work only",
     {"BM_ZipCodeCheck", "program_s"},
     {"BM_ZipCodeCheck", "floor_s"},
     "s",
     "tokenizes every header and keeps its lines"},
    {"F find, 70 files and the keep files, file work only",
     {"BM_FindMessage", "program_s"},
     {"BM_FindMessage", "floor_s"},
     "s",
     "opens every file and looks for the end line and the key in every message"},
    {"E entry: the index load",
     {"BM_LoadIndex", "program_s"},
     {"BM_LoadIndex", "floor_s"},
     "s",
     "looks at four fields of each of 8,000 records after the read and keeps two; the floor "
     "copies the bytes without looking at them"},
    {"E 100 finds by number",
     {"BM_FindByNumber", "program_s"},
     {"BM_FindByNumber", "floor_s"},
     "s",
     "each find draws its prompt and record screens; the floor draws none"},
    {"E 100 finds by date-time group",
     {"BM_FindByDateTimeGroup", "program_s"},
     {"BM_FindByDateTimeGroup", "floor_s"},
     "s",
     "each find draws its prompt and record screens; the keys are sorted by the first find "
     "after the entry, once, outside the row; the floor draws none"},
    {"E entry and display of the whole log (pty)",
     {"BM_DisplayWholeLogOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_DisplayWholeLogOnTheTerminal", "floor_s"},
     "s",
     "412 pages, each one key and one screen whose escape sequences curses composes (most of "
     "the time is curses, its terminfo calls and the kernel's terminal); the floor writes the "
     "finished bytes"},
    {"E display of the whole log, drawn in memory",
     {"BM_DisplayWholeLog", "program_s"},
     {"BM_DisplayWholeLog", "floor_s"},
     "s",
     "draws 471 pages into the screen; the floor only reads the log"},
    {"P register to a file",
     {"BM_PrintRegister"},
     {"BM_RegisterPlainIO"},
     "s",
     "formats every record's line and the page headings"},
    {"P register to PDF",
     {"BM_PdfOfAFullRegister"},
     {"BM_PdfFloor"},
     "s",
     "lays each line out on the sheet's scale"},
};

// This process's peak resident memory in MB, and its reset to what it holds now.
double ProcessPeakMegabytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes < 0 ? -1 : static_cast<double>(kilobytes) / 1024;
}
void ResetProcessPeak() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

constexpr const char* ProcessPeak = "process peak MB";

class TableReporter : public benchmark::ConsoleReporter {
  public:
    bool ReportContext(const Context& context) override {
        ResetProcessPeak();
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        double peak = ProcessPeakMegabytes();
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            std::map<std::string, double>& values = results_[run.run_name.function_name];
            values[""] = run.real_accumulated_time / static_cast<double>(run.iterations);
            values[ProcessPeak] = peak;
            for (const auto& [name, counter] : run.counters) values[name] = counter.value;
        }
        ResetProcessPeak();
    }

    void PrintTable() const {
        std::printf("\n%-52s %12s %12s %7s %8s\n", "work", "program", "floor", "ratio", "peak");
        for (const Row& row : Rows) {
            double program = 0, floor = 0, peak = 0;
            bool haveProgram = Find(row.program.benchmark, row.program.counter, program);
            bool haveFloor =
                row.floor.benchmark && Find(row.floor.benchmark, row.floor.counter, floor);
            bool showPeak = row.program.memory || std::string(row.unit) == "s";
            bool havePeak =
                showPeak && Find(row.program.benchmark,
                                 row.program.memory ? row.program.memory : ProcessPeak, peak);
            std::printf("%-52s %12s %12s", row.work, Show(haveProgram, program, row.unit).c_str(),
                        row.floor.benchmark ? Show(haveFloor, floor, row.unit).c_str() : "");
            bool haveRatio = haveProgram && haveFloor && floor > 0;
            double ratio = haveRatio ? program / floor : 0;
            if (haveRatio)
                std::printf(" %6.2fx", ratio);
            else
                std::printf(" %7s", "");
            std::printf(" %8s", havePeak ? Show(true, peak, "MB").c_str() : "");
            if (haveRatio && ratio > 1.5)
                std::printf("  %s", row.why);
            else if (!haveProgram || (row.floor.benchmark && !haveFloor))
                std::printf("  not measured in this run");
            std::printf("\n");
        }
    }

  private:
    bool Find(const char* benchmark, const char* counter, double& value) const {
        auto bench = results_.find(benchmark);
        if (bench == results_.end()) return false;
        auto v = bench->second.find(counter ? counter : "");
        if (v == bench->second.end()) return false;
        value = v->second;
        return true;
    }
    static std::string Show(bool have, double value, const char* unit) {
        if (!have) return "-";
        char text[32];
        if (std::string(unit) != "s")
            std::snprintf(text, sizeof text, "%.1f %s", value, unit);
        else if (value < 1e-3)
            std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
        else
            std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
        return text;
    }

    std::map<std::string, std::map<std::string, double>> results_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
