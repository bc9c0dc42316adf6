// The register of a full station (8,000 log lines, pages of 50 under their heading) made
// into one PDF file: the job a report leaves behind should not keep the operator waiting.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_station.h"
#include "platform/pdf_printer.h"

namespace {

void BM_PdfOfAFullRegister(benchmark::State& state) {
    BenchStation b;
    PdfPrinter printer(b.st.dir, b.st.clock);
    const std::string line =
        "0045 AAX9ZZ  221530Z DEC 26   PP  25  221600Z ABC  221700Z  01:00 JQD  DALLAS";
    for (auto _ : state) {
        printer.BeginJob("REGISTER");
        for (int i = 0; i < 8000; ++i) {
            if (i % 50 == 0) {
                if (i > 0) printer.FormFeed();
                for (int h = 0; h < 8; ++h) printer.PrintLine("TELECOMMUNICATIONS CENTER HEADING");
            }
            printer.PrintLine(line);
        }
        if (!printer.EndJob().empty()) state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_PdfOfAFullRegister)->Unit(benchmark::kMillisecond);

}  // namespace
