// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/traffic_analysis.h"

#include <string>

#include "console/kit.h"
#include "station/context.h"

namespace {

constexpr int PageLines = 66;
// The line at which the analysis leaves the rest of the page empty.
constexpr int PageBreakLine = 55;

// The count right-justified in its columns; one too wide for them is written in full
// behind "%".
std::string Count(long count, size_t width) {
    std::string digits = std::to_string(count);
    if (digits.size() > width) return "%" + digits;
    return std::string(width - digits.size(), ' ') + digits;
}

std::string Name(std::string name) {
    name.resize(8, ' ');
    return name;
}

std::string AnalysisLine(const std::string& name, long count) {
    return "  " + Name(name) + ". . . . . . " + Count(count, 4);
}

}  // namespace

void ShowTrafficDisposition(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine("TRAFFIC DISTRIBUTION DURING THIS LOGGING PERIOD:");
    s.PrintLine();
    SetTextColours(ctx);
    // Entries of 20 columns follow one another: four fill a line, the fifth wraps.
    for (const Destination& d : ctx.config.destinations)
        if (d.sentCount > 0)
            s.Print(Count(d.sentCount, 3) + " " + Name(d.name) + std::string(8, ' '));
    s.EndLine();
    s.PrintLine();
}

void PrintTrafficAnalysis(Context& ctx) {
    Screen& s = ctx.screen;
    std::string period;
    for (;;) {
        s.Clear();
        SetPromptColours(ctx);
        s.PrintLine("THE INFORMATION WILL BE OUTPUT TO THE PRINTER IN DRAFT FORM, ");
        s.PrintLine("FROM WHICH A FORMAL REPORT MAY BE GENERATED IN WHATEVER FORMAT ");
        s.PrintLine("IS REQUIRED. ");
        s.PrintLine();
        s.Print("ENTER LOGGING PERIOD COVERED (EXAMPLE: SEP 88, OR 1-15 SEP 88) ");
        SetTextColours(ctx);
        period = ReadPlainLine(ctx);
        CheckPrinterReady(ctx);
        s.PrintLine("PLACE PRINTER ON-LINE, ADJUST PRINTER TO TOP OF PAGE,");
        s.Print("    AND PRESS ");
        SetPromptColours(ctx);
        s.Print("ENTER");
        SetTextColours(ctx);
        Key key = ReadKey(ctx);
        if (key == CharKey(keys::Enter)) break;
        // Esc is the way out without a printout; any other key asks again.
        if (IsEsc(key)) return;
        AlarmTone(ctx);
    }
    Printer& p = ctx.printer;
    BeginPrintJob(ctx, "TRAFFIC ANALYSIS");
    p.PrintLine("ANALYSIS OF TRAFFIC DISTRIBUTION DURING " + period);
    p.PrintLine("     BY VESK RADIO STATION " + ctx.config.stationCall);
    p.PrintLine("");
    p.PrintLine("DESTINATION       MESSAGES SENT");
    p.PrintLine("-----------       -------------");
    int line = 6;
    long total = 0;
    for (const Destination& d : ctx.config.destinations) {
        if (d.sentCount == 0) continue;
        p.PrintLine(AnalysisLine(d.name, d.sentCount));
        total += d.sentCount;
        // Once only: the counter goes on from 66, past the line that breaks the page.
        if (++line == PageBreakLine)
            for (; line < PageLines; ++line) p.PrintLine("");
    }
    p.PrintLine("-----------       -------------");
    p.PrintLine(AnalysisLine("TOTAL", total));
    for (; line < PageLines; ++line) p.PrintLine("");
    EndPrintJob(ctx, AfterReport::NoWait);
}
