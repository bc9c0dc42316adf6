// SPDX-License-Identifier: GPL-3.0-or-later
// The register of a full station (8,000 log lines, pages of 50 under their heading) made
// into one PDF file: the job a report leaves behind should not keep the operator waiting.
// The floor makes the same pages with the same library and font, with no layout of its
// own, and writes the file as the printer does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_station.h"
#include "platform/files.h"
#include "platform/haru.h"
#include "platform/pdf_printer.h"

namespace {

const std::string Line =
    "0045 AAX9ZZ  221530Z DEC 26   PP  25  221600Z ABC  221700Z  01:00 JQD  DALLAS";
const std::string Heading = "TELECOMMUNICATIONS CENTER HEADING";
constexpr int Lines = 8000;
constexpr int PageLines = 50;
constexpr int HeadingLines = 8;

void BM_PdfOfAFullRegister(benchmark::State& state) {
    BenchStation b;
    PdfPrinter printer(b.st.dir, b.st.clock);
    for (auto _ : state) {
        printer.BeginJob("REGISTER");
        for (int i = 0; i < Lines; ++i) {
            if (i % PageLines == 0) {
                if (i > 0) printer.FormFeed();
                for (int h = 0; h < HeadingLines; ++h) printer.PrintLine(Heading);
            }
            printer.PrintLine(Line);
        }
        if (!printer.EndJob().empty()) state.SkipWithError("the PDF was not written");
    }
}

void BM_PdfFloor(benchmark::State& state) {
    BenchStation b;
    std::string reason;
    const Haru* haru = LoadHaru(reason);
    if (!haru) return state.SkipWithError(reason.c_str());
    const Haru& h = *haru;
    std::string path = b.st.Path("FLOOR.pdf");
    for (auto _ : state) {
        HPDF_Doc pdf = h.HPDF_New(nullptr, nullptr);
        h.HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
        h.HPDF_UseUTFEncodings(pdf);
        h.HPDF_SetCurrentEncoder(pdf, "UTF-8");
        const char* name = h.HPDF_LoadTTFontFromFile(pdf, PrintoutFont, HPDF_TRUE);
        HPDF_Font font = h.HPDF_GetFont(pdf, name, "UTF-8");
        for (int i = 0; i < Lines; i += PageLines) {
            HPDF_Page page = h.HPDF_AddPage(pdf);
            h.HPDF_Page_BeginText(page);
            h.HPDF_Page_SetFontAndSize(page, font, 10);
            float y = 760;
            for (int l = 0; l < HeadingLines; ++l, y -= 11)
                h.HPDF_Page_TextOut(page, 40, y, Heading.c_str());
            for (int l = 0; l < PageLines; ++l, y -= 11)
                h.HPDF_Page_TextOut(page, 40, y, Line.c_str());
            h.HPDF_Page_EndText(page);
        }
        h.HPDF_SaveToStream(pdf);
        std::string bytes(h.HPDF_GetStreamSize(pdf), '\0');
        h.HPDF_ResetStream(pdf);
        HPDF_UINT32 got = static_cast<HPDF_UINT32>(bytes.size());
        h.HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &got);
        h.HPDF_Free(pdf);
        if (ReplaceFile(path, bytes) != DosError::None)
            state.SkipWithError("the PDF was not written");
    }
}

}  // namespace

BENCHMARK(BM_PdfOfAFullRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFloor)->Unit(benchmark::kMillisecond);
