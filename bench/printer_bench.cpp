// SPDX-License-Identifier: GPL-3.0-or-later
// P prints the register of a full station (8,000 records, each sent) as the operator
// prints it: to LPT1.PRN and to a PDF file, through the real printers. Each run of the
// program is paired with its floors in the same iteration: a plain program doing the
// same file work (the log read, the printout written and synced as the printer writes
// it, the font read), and for the PDF libharu drawing the same pages, line by line with
// the same font, and writing them out the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_station.h"
#include "msglog/message_register.h"
#include "platform/cp437.h"
#include "platform/haru.h"
#include "platform/lpt_printer.h"
#include "platform/pdf_printer.h"
#include "support/log_files.h"

namespace {

constexpr int LogRecords = 8000;
constexpr int Pairs = 7;

std::string SentLog() {
    std::string bytes;
    for (int i = 1; i <= LogRecords; ++i) {
        LogRecord r = TestRecord(i, "121545Z", "DALLAS", DateTimeGroup(i));
        r.timeTransmitted = "131600Z";
        r.handlingTime = i % 7 == 0 ? "**:**" : "0" + std::to_string(i % 10) + ":15";
        r.transmittedBy = "JQD";
        bytes += LogRecordBytes(r);
    }
    return bytes;
}

// What the operator types for P to the printer; the silent terminal answers every
// later key wait with Enter.
void PrintRegister(BenchStation& b, Printer& printer) {
    Context ctx(b.terminal, b.st.speaker, printer, b.st.clock);
    ctx.workingDirectory = b.ctx.workingDirectory;
    ctx.config = b.ctx.config;
    b.terminal.Script("DEC 26\rP");
    PrintMessageRegister(ctx);
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    PlainRead(path, &bytes);
    return bytes;
}

// Writes the bytes in one piece and syncs them.
void WriteSynced(int fd, const std::string& bytes) {
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
}

void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(fd);
    ::close(fd);
}

// The file work of P to LPT1.PRN: the log read, the file opened for the ready test, the
// job appended whole and synced, and its directory.
void FileFloor(const std::string& log, const std::string& lpt, const std::string& printed) {
    benchmark::DoNotOptimize(PlainRead(log));
    ::close(::open(lpt.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644));
    WriteSynced(::open(lpt.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644), printed);
    SyncDirectory(std::filesystem::path(lpt).parent_path());
}

// A PDF written as the PDF printer writes one: a temporary file synced, renamed, the
// folder synced.
void ReplaceSynced(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::string path = folder + "/" + name, temp = path + ".$$$";
    WriteSynced(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), bytes);
    ::rename(temp.c_str(), path.c_str());
    SyncDirectory(folder);
}

// The file work of P to PDF: the log and the font read, the PDF written.
void PdfFileFloor(const std::string& log, const std::string& folder, const std::string& pdf) {
    benchmark::DoNotOptimize(PlainRead(log));
    benchmark::DoNotOptimize(PlainRead(PrintoutFont));
    ReplaceSynced(folder, "FLOOR.pdf", pdf);
}

// libharu on its own: a document as the printer makes one, the font embedded, each
// line of the pages one call, the file written the same way.
void HaruFloor(const Haru& h, const std::string& log, const std::string& folder,
               const std::vector<std::vector<std::string>>& pages) {
    benchmark::DoNotOptimize(PlainRead(log));
    HaruPdf document(h, "REGISTER");
    HPDF_Doc pdf = document.Doc();
    const char* name = h.HPDF_LoadTTFontFromFile(pdf, PrintoutFont, HPDF_TRUE);
    HPDF_Font font = h.HPDF_GetFont(pdf, name, "UTF-8");
    for (const std::vector<std::string>& lines : pages) {
        HPDF_Page page = h.HPDF_AddPage(pdf);
        h.HPDF_Page_SetWidth(page, 612);
        h.HPDF_Page_SetHeight(page, 792);
        h.HPDF_Page_BeginText(page);
        h.HPDF_Page_SetFontAndSize(page, font, 10);
        float y = 750;
        for (const std::string& line : lines) {
            if (!line.empty()) h.HPDF_Page_TextOut(page, 40, y, line.c_str());
            y -= 11;
        }
        h.HPDF_Page_EndText(page);
    }
    std::string bytes;
    if (!document.Save(bytes)) std::abort();
    ReplaceSynced(folder, "HARU.pdf", bytes);
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <class Work>
double Timed(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_RegisterPrintouts(benchmark::State& state) {
    BenchStation b;
    b.st.WriteFile("MSGLOG.DTA", SentLog());
    std::string log = b.st.Path("MSGLOG.DTA"), lpt = b.st.Path("LPT1.PRN");
    std::string folder = b.st.Path(PrintoutFolder);
    std::string reason;
    const Haru* haru = LoadHaru(reason);
    if (!haru) return state.SkipWithError(reason.c_str());

    // What P prints, once: the floors write the same bytes and draw the same pages.
    b.st.printer.lines.clear();
    PrintRegister(b, b.st.printer);
    const std::vector<std::string>& lines = b.st.printer.lines;
    std::vector<std::vector<std::string>> pages;
    for (const std::vector<std::string_view>& page : PrintedPages({lines.begin(), lines.end()})) {
        pages.emplace_back();
        for (std::string_view line : page)
            pages.back().push_back(
                line.find_first_not_of(' ') == std::string::npos ? "" : Cp437ToUtf8(line));
    }
    LptPrinter lptPrinter(b.st.dir);
    PrintRegister(b, lptPrinter);
    std::string printed = ReadWhole(lpt);
    PdfPrinter pdfPrinter(b.st.dir, b.st.clock);
    PrintRegister(b, pdfPrinter);
    std::string pdf = ReadWhole(b.st.Path(pdfPrinter.LastJobPlace()));
    state.counters["pdf_pages"] = static_cast<double>(pages.size());
    state.counters["pdf_MB"] = static_cast<double>(pdf.size()) / 1e6;

    std::vector<double> file, fileFloor, toPdf, pdfFloor, haruFloor;
    for (auto _ : state) {
        for (int pair = 0; pair < Pairs; ++pair) {
            std::filesystem::remove(lpt);
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
            ::sync();
            file.push_back(Timed([&] { PrintRegister(b, lptPrinter); }));
            std::filesystem::remove(lpt);
            fileFloor.push_back(Timed([&] { FileFloor(log, lpt, printed); }));
            toPdf.push_back(Timed([&] { PrintRegister(b, pdfPrinter); }));
            pdfFloor.push_back(Timed([&] { PdfFileFloor(log, folder, pdf); }));
            haruFloor.push_back(Timed([&] { HaruFloor(*haru, log, folder, pages); }));
        }
    }
    state.counters["file_program_s"] = Median(file);
    state.counters["file_floor_s"] = Median(fileFloor);
    state.counters["pdf_program_s"] = Median(toPdf);
    state.counters["pdf_file_floor_s"] = Median(pdfFloor);
    state.counters["pdf_haru_floor_s"] = Median(haruFloor);
}

}  // namespace

BENCHMARK(BM_RegisterPrintouts)->Iterations(1)->Unit(benchmark::kMillisecond);
