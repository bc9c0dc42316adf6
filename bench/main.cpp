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
    // The benchmark function's name, the key of its results. A null name in the floor means that
    // the row has no floor: its column stays blank and no ratio is worked out.
    const char* benchmark;
    // The name must match a counter the benchmark sets; null takes the real time per iteration.
    const char* counter = nullptr;
    // When null, the process's own peak is shown instead, but only in rows whose unit is "s".
    const char* memory = nullptr;
};

// Rows fills this by position, so a member moved or added in the middle shifts the meaning of
// every entry in the table.
struct Row {
    const char* work;
    Cost program, floor;
    const char* unit;  // "s", or the counters' own unit
    const char* why;   // shown when the ratio is above the aim
};

// Printed in this order. The names are matched as plain text when the table is printed, so a
// renamed benchmark or counter still compiles and its row then says it was not measured. The
// reasons are fixed text: their figures do not follow a new run and have to be kept up by hand.
// Rows without a floor leave the reason empty, since it is shown only beside a ratio.
const Row Rows[] = {
    {"start-up to the menu (pty)",
     {"BM_DeskAtTheMenu", "start_program_s", "peak_MB"},
     {"BM_DeskAtTheMenu", "start_floor_s"},
     "s",
     "takes the station's lock, reads DEVICES.CFG, TFC.CFN and the log's last record, and sets "
     "the files' protection; the floor only reads its two screen files"},
    {"a key at the menu, N and back (pty)",
     {"BM_DeskAtTheMenu", "key_program_s", "peak_MB"},
     {"BM_DeskAtTheMenu", "key_floor_s"},
     "s",
     "N reads the log's last record, and both screens are drawn in colour; the floor draws the "
     "same screens"},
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
    {"tfcbridge import of 1,000 Winlink messages",
     {"BM_TfcbridgeImport", "program_s"},
     {"BM_TfcbridgeImport", "floor_s"},
     "s",
     "finds each mail's messages in the station's layout, counts their groups and looks the "
     "list up; the floor writes the finished bytes"},
    {"monthend close",
     {"BM_Monthend", "program_s"},
     {"BM_Monthend", "floor_s"},
     "s",
     "strace of a close: its 144 fsyncs take 42 ms against the floor's 33 (files and "
     "directories renamed, against a one-line record), and it resolves every path: 610 stats, "
     "199 opens, 220 link reads and 98 directory reads, against the floor's 50 opens"},
    {"L whole file of 100 messages",
     {"BM_LogSentWholeFile", "program_s"},
     {"BM_LogSentWholeFile", "floor_s"},
     "s",
     "reads each record before it writes it, and checks every message of the file"},
    {"G group count, 100 messages (pty)",
     {"BM_GroupCountOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_GroupCountOnTheTerminal", "floor_s"},
     "s",
     "callgrind of G in tfcdesk: 85% of its instructions draw the screens (curses' doupdate "
     "56%, tparm 22%; the echo of the typed name 42%), the count's scan 13%; the floor writes "
     "the finished bytes"},
    {"G group count, file work only",
     {"BM_GroupCountCheck", "program_s"},
     {"BM_GroupCountCheck", "floor_s"},
     "s",
     "callgrind: the tokenizer's word count 46% and the reader's line split 36%; the floor "
     "copies the bytes without looking at them"},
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
     "callgrind of T in tfcdesk: the scan 78% (the search for each message's end 56%), the "
     "screens 19%; the floor only reads the files"},
    {"T traffic on hand, file work only",
     {"BM_TrafficOnHandScan", "program_s"},
     {"BM_TrafficOnHandScan", "floor_s"},
     "s",
     "callgrind: the search for each message's end line 80% (a look at every line end), the "
     "head of each message the rest; the floor copies the bytes"},
    {"T on a 50 MB file: peak (pty)",
     {"BM_TrafficOnHand50MB", "peak_MB"},
     {"BM_TrafficOnHand50MB", "bound_MB"},
     "MB",
     "above the bound"},
    {"C duplicate check (pty)",
     {"BM_DuplicateCheckOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_DuplicateCheckOnTheTerminal", "floor_s"},
     "s",
     "callgrind of C in tfcdesk: the screens 28%, the echo of the typed name 19%, clearing "
     "the room for the two logs read whole 17%, the keys of 14,000 records 12%"},
    {"Z ZIP code check (pty)",
     {"BM_ZipCodeOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_ZipCodeOnTheTerminal", "floor_s"},
     "s",
     "callgrind of Z in tfcdesk: 71% of its instructions draw the screens (curses' doupdate "
     "45%, tparm 13%), the headers' words 15%"},
    {"F find, 70 files and 10 keep files (pty)",
     {"BM_FindMessageOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_FindMessageOnTheTerminal", "floor_s"},
     "s",
     "callgrind of F in tfcdesk: the searching notice drawn for each of 80 files 49% (curses' "
     "doupdate 38%), the search for each message's end 36%"},
    {"F1 distribution of the traffic sent (pty)",
     {"BM_DistributionOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_DistributionOnTheTerminal", "floor_s"},
     "s",
     "callgrind of F1 in tfcdesk: all of its 1.2 million instructions draw its one screen "
     "(curses' doupdate 65%, tparm 24%); the floor writes the finished bytes"},
    {"A analysis of the traffic sent, to LPT1.PRN (pty)",
     {"BM_AnalysisOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_AnalysisOnTheTerminal", "floor_s"},
     "s",
     "callgrind of A in tfcdesk: 95% of its instructions draw the screens (curses' doupdate "
     "61%, tparm 14%; the prompt and the echo of the typed period 75%), the printout 5%"},
    {"L F whole file of 100 messages (pty)",
     {"BM_LogWholeFileOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_LogWholeFileOnTheTerminal", "floor_s"},
     "s",
     "callgrind of L F in tfcdesk: the screens 69% (curses' doupdate 49%, tparm 16%; the echo "
     "of the typed answers 32%), the file logged 16% (its journal written in hex 8%), its "
     "scan 13%"},
    {"C duplicate check, file work only",
     {"BM_DuplicateCheck", "program_s"},
     {"BM_DuplicateCheck", "floor_s"},
     "s",
     "builds its table of the file and looks every log record up in it"},
    {"Z ZIP code check, file work only",
     {"BM_ZipCodeCheck", "program_s"},
     {"BM_ZipCodeCheck", "floor_s"},
     "s",
     "callgrind: tokenizing every header line word by word 49%, the reader's lines 20%, the "
     "address read 12%; the floor copies the bytes"},
    {"F find, 70 files and the keep files, file work only",
     {"BM_FindMessage", "program_s"},
     {"BM_FindMessage", "floor_s"},
     "s",
     "callgrind: the search for each message's end line 76% (a look at every line end); the "
     "floor copies the bytes"},
    {"E entry: the index load",
     {"BM_LoadIndex", "program_s"},
     {"BM_LoadIndex", "floor_s"},
     "s",
     "callgrind: the look at four fields of each of 8,000 records after the read; the floor "
     "copies the bytes without looking at them"},
    {"E 100 finds by number",
     {"BM_FindByNumber", "program_s"},
     {"BM_FindByNumber", "floor_s"},
     "s",
     "callgrind: each find draws its prompt and record screens (clearing, forms and prints "
     "60%), the look-up 10%; the floor only reads the records"},
    {"E 100 finds by date-time group",
     {"BM_FindByDateTimeGroup", "program_s"},
     {"BM_FindByDateTimeGroup", "floor_s"},
     "s",
     "callgrind: each find draws its prompt and record screens (60%), the keys' sort by the "
     "first find 16% and the scans 15%; the floor only reads the records"},
    {"E entry and display of the whole log (pty)",
     {"BM_DisplayWholeLogOnTheTerminal", "program_s", "program_peak_MB"},
     {"BM_DisplayWholeLogOnTheTerminal", "floor_s"},
     "s",
     "callgrind of E in tfcdesk: 98% of its instructions draw the 412 pages, 88% in curses' "
     "doupdate, half of it tparm composing cursor moves (23% sprintf); the floor writes the "
     "finished bytes"},
    {"E display of the whole log, drawn in memory",
     {"BM_DisplayWholeLog", "program_s"},
     {"BM_DisplayWholeLog", "floor_s"},
     "s",
     "callgrind: printing the 471 pages into the screen 53% (each line scrolls the window), "
     "the records read 20%, the heading 12%; the floor only reads the log"},
    {"P register to LPT1.PRN",
     {"BM_RegisterPrintouts", "file_program_s"},
     {"BM_RegisterPrintouts", "file_floor_s"},
     "s",
     "callgrind: each record parsed into its twelve fields 40%, its line laid out 19%, the "
     "summary 14%, the job kept whole and joined 14%; the floor copies bytes"},
    {"P register to PDF, against its file work",
     {"BM_RegisterPrintouts", "pdf_program_s"},
     {"BM_RegisterPrintouts", "pdf_file_floor_s"},
     "s",
     "callgrind: libharu's deflate of the pages' text 61% (a zlib state for each of 164 "
     "pages 9%), its stream copies 12%, making and embedding the font 10% (the aim here is 10x)"},
    {"P register to PDF, against libharu drawing its pages",
     {"BM_RegisterPrintouts", "pdf_program_s"},
     {"BM_RegisterPrintouts", "pdf_haru_floor_s"},
     "s",
     "lays each line out on the sheet's scale"},
    {"tfclog CSV of 500,000 records (36 MB)",
     {"BM_TfclogCsv", "program_s", "peak_MB"},
     {"BM_TfclogCsv", "floor_s"},
     "s",
     "checks that each record is a log's before it writes it, and starts as a program of its "
     "own (about 1 ms); the floor does neither"},
    {"tfclog CSV: peak resident memory (at most 16)",
     {"BM_TfclogCsv", "peak_MB"},
     {nullptr},
     "MB",
     ""},
    {"tfclog JSON of 500,000 records (36 MB)",
     {"BM_TfclogJson", "program_s", "peak_MB"},
     {"BM_TfclogJson", "floor_s"},
     "s",
     "checks that each record is a log's before it writes it, and starts as a program of its "
     "own (about 1 ms); the floor does neither"},
    {"tfclog JSON: peak resident memory (at most 16)",
     {"BM_TfclogJson", "peak_MB"},
     {nullptr},
     "MB",
     ""},
    {"tfclog summary of 500,000 records (36 MB)",
     {"BM_TfclogSummary", "program_s", "peak_MB"},
     {"BM_TfclogSummary", "floor_s"},
     "s",
     "checks that each record is a log's before it counts it, and starts as a program of its "
     "own (about 1 ms); the floor does neither"},
    {"tfclog summary: peak resident memory (at most 16)",
     {"BM_TfclogSummary", "peak_MB"},
     {nullptr},
     "MB",
     ""},
    {"tfclog report of 500,000 records (36 MB)",
     {"BM_TfclogReport", "program_s", "peak_MB"},
     {"BM_TfclogReport", "floor_s"},
     "s",
     "checks that each record is a log's before it counts it, and starts as a program of its "
     "own (about 1 ms); the floor does neither"},
    {"tfclog report: peak resident memory (at most 16)",
     {"BM_TfclogReport", "peak_MB"},
     {nullptr},
     "MB",
     ""},
};

// This process's peak resident memory in MB, and its reset to what it holds now.
double ProcessPeakMegabytes() {
    // Linux keeps the highest resident size as the VmHWM line of this file, in kilobytes. The
    // result is -1 when the file can't be opened or has no such line; 10240 kB gives 10 MB.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    // The line's place in the file is not assumed: each line is tried until one matches, and
    // kilobytes keeps its -1 if none does.
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes < 0 ? -1 : static_cast<double>(kilobytes) / 1024;
}
void ResetProcessPeak() {
    // Writing 5 to clear_refs makes Linux set the peak back to the present resident size. If the
    // file can't be opened nothing is reset, and the next reading still includes the earlier peak.
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// This key shares a map with the benchmark's own counters, which are stored after it, so a counter
// of the same name would replace the process's peak.
constexpr const char* ProcessPeak = "process peak MB";

// Prints the library's usual console lines and also keeps each result, so that PrintTable can pair
// a program's cost with its floor's after all benchmarks have run.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    // The library calls this once before the first benchmark, so the reset keeps the start-up's
    // memory out of that benchmark's peak. The base class still has to be called: it takes the
    // width of the name column from the context, and its result decides whether the benchmarks
    // run.
    bool ReportContext(const Context& context) override {
        ResetProcessPeak();
        return ConsoleReporter::ReportContext(context);
    }
    // Called as the benchmarks finish, with the runs of one batch. The peak is read once, so all
    // runs in the batch get the same figure, and it is reset at the end so that the next benchmark
    // starts from what the process holds then.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        double peak = ProcessPeakMegabytes();
        for (const Run& run : runs) {
            // A run that called SkipWithError stores nothing, so its row reads as not measured
            // rather than showing a wrong time. Means and other aggregates are left out too.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            // The key is the bare function name, without arguments or repetition suffixes. Runs
            // that share it overwrite each other, and the last one stays.
            std::map<std::string, double>& values = results_[run.run_name.function_name];
            // The accumulated time is in seconds for all iterations together, so the division
            // gives seconds per iteration. The empty key is the one Find uses for a null counter.
            values[""] = run.real_accumulated_time / static_cast<double>(run.iterations);
            values[ProcessPeak] = peak;
            for (const auto& [name, counter] : run.counters) values[name] = counter.value;
        }
        ResetProcessPeak();
    }

    // Call this after the benchmarks have run. For a program at 0.006 s and a floor at 0.003 s, a
    // row shows 6.00 ms, 3.00 ms and 2.00x, followed by its reason; with a program at 0.0042 s the
    // ratio is 1.40x and no reason follows.
    void PrintTable() const {
        std::printf("\n%-52s %12s %12s %7s %8s\n", "work", "program", "floor", "ratio", "peak");
        for (const Row& row : Rows) {
            double program = 0, floor = 0, peak = 0;
            bool haveProgram = Find(row.program.benchmark, row.program.counter, program);
            // The null test has to come first, because Find would otherwise build a string from a
            // null pointer.
            bool haveFloor =
                row.floor.benchmark && Find(row.floor.benchmark, row.floor.counter, floor);
            // Rows that already show a memory size or a plain count as their cost leave the peak
            // column blank, unless they name a memory counter.
            bool showPeak = row.program.memory || std::string(row.unit) == "s";
            bool havePeak =
                showPeak && Find(row.program.benchmark,
                                 row.program.memory ? row.program.memory : ProcessPeak, peak);
            // The strings returned by Show live until the end of this call, so their c_str
            // pointers stay valid while printf reads them.
            std::printf("%-52s %12s %12s", row.work, Show(haveProgram, program, row.unit).c_str(),
                        row.floor.benchmark ? Show(haveFloor, floor, row.unit).c_str() : "");
            // A floor of zero gives no ratio, which avoids a division by zero.
            bool haveRatio = haveProgram && haveFloor && floor > 0;
            double ratio = haveRatio ? program / floor : 0;
            // Both branches print eight characters, so the peak column stays aligned when there is
            // no ratio.
            if (haveRatio)
                std::printf(" %6.2fx", ratio);
            else
                std::printf(" %7s", "");
            std::printf(" %8s", havePeak ? Show(true, peak, "MB").c_str() : "");
            // The limit is strict: a ratio of exactly 1.5 prints no reason. The second branch
            // covers a missing program cost, or a missing floor where the row has one; a row
            // without a floor is complete with its program cost alone.
            if (haveRatio && ratio > 1.5)
                std::printf("  %s", row.why);
            else if (!haveProgram || (row.floor.benchmark && !haveFloor))
                std::printf("  not measured in this run");
            std::printf("\n");
        }
    }

  private:
    // Returns false and leaves value untouched when the benchmark did not run or has no such
    // counter. It searches with find because operator[] would add an empty entry and can't be used
    // in a const method.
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
        // The unit is compared as a string, since comparing the pointers would not compare the
        // text. Values in other units are printed unscaled with one decimal. Seconds below a
        // thousandth become microseconds, so 0.00042 gives 420.0 us, and larger ones milliseconds,
        // so 2.5 gives 2500.00 ms.
        if (std::string(unit) != "s")
            std::snprintf(text, sizeof text, "%.1f %s", value, unit);
        else if (value < 1e-3)
            std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
        else
            std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
        return text;
    }

    // From function name to counter name to value. An entry is made only by a run that succeeded,
    // which is how PrintTable tells a missing measurement from a zero.
    std::map<std::string, std::map<std::string, double>> results_;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own flags out of argv, so whatever remains is unknown to it
    // and ends the program with status 1 before anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    // The reporter is passed in place of the default one, and it must outlive the run because the
    // table is built from what it gathered. With a filter on the command line, the rows of the
    // benchmarks left out say they were not measured.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
