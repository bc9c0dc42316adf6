// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/message_register.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/log_summary.h"
#include "formats/traffic_message.h"
#include "station/context.h"
#include "station/log_index.h"
#include "store/message_log.h"

namespace {

// Both limits count register lines alone, without the headings. A printed page is 8 heading lines
// and 50 records, 58 lines in all. On the screen the headings end at row 8, so 12 records fill
// rows 9 to 20 and leave room below for the prompt of GoOn.
constexpr int PrinterLinesPerPage = 50;
constexpr int ScreenLinesPerPage = 12;
// Serial numbers of the longest handling time stand in print zones of 14 columns,
// as many to a line as fit 80 columns.
constexpr size_t ZoneWidth = 14;
constexpr size_t ZonesPerLine = 5;

constexpr std::string_view Heading1 =
    "STA.  STA.      DATE-TIME            TIME OF LOG  TIME OF  HNDL  FIL";
constexpr std::string_view Heading2 =
    "S.N.  ORIG.       GROUP      PR GRPS FILING  SGN   XMSN    TIME  SGN  REMARKS";
// The groups of dashes mark the columns that RegisterLine fills, so a change to one needs the same
// change in the other and in both heading lines.
constexpr std::string_view Underline =
    "---- ------- -------------- --- ---- ------- ---- ------- ------ --- ---------";

// The value cut or blank-padded to its columns of the register line.
void Place(std::string& line, size_t column, size_t width, std::string_view value) {
    // Columns count from 1, hence the less one. A short value leaves the blanks already in the
    // line. Nothing checks the line's own length: column + width - 1 must not pass its end.
    std::copy_n(value.begin(), std::min(width, value.size()), line.begin() + (column - 1));
}

// The last field sets the length: 8 characters from column 71 end at column 78.
std::string RegisterLine(const LogRecord& r) {
    std::string line(78, ' ');
    Place(line, 1, 4, r.serialNumber);
    Place(line, 6, 7, r.stationOfOrigin);
    Place(line, 14, 14, r.dateTimeGroup);
    Place(line, 30, 2, r.precedence);
    // Blanks around the stored count are dropped first, so that its first digit stands in column
    // 33.
    Place(line, 33, 4, Trim(r.groupCount));
    Place(line, 38, 7, r.timeReceived);
    Place(line, 46, 4, r.receivedBy);
    Place(line, 51, 7, r.timeTransmitted);
    Place(line, 60, 5, r.handlingTime);
    Place(line, 66, 3, r.transmittedBy);
    Place(line, 71, 8, r.transmittedTo);
    return line;
}

// Centred on the page: from column 42 less half the text's length.
size_t CentredColumn(std::string_view text) {
    // A title of 54 characters has half 27 and starts at column 15. From 82 characters on the text
    // starts at column 1; without that case the unsigned subtraction would reach 0 and then wrap
    // to a huge column.
    size_t half = text.size() / 2;
    return half < 41 ? 42 - half : 1;
}

std::string Centred(std::string_view text) {
    return std::string(CentredColumn(text) - 1, ' ') + std::string(text);
}

// The serial numbers in their zones, one text per line.
std::vector<std::string> ZoneLines(const std::vector<long>& serials) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < serials.size(); ++i) {
        // Every fifth number opens a line; the others first pad the line to the start of their
        // zone. Index 6 gives 6 % 5 = 1, so the second line is widened to 14 columns before its
        // second number. An empty list gives no lines at all.
        if (i % ZonesPerLine == 0)
            lines.emplace_back();
        else
            lines.back().resize(ZoneWidth * (i % ZonesPerLine), ' ');
        lines.back() += SerialText(static_cast<int>(serials[i]));
    }
    return lines;
}

// What the register is made for, as the dialogue asked it.
struct Request {
    // In capitals, and never empty once AskRequest has returned it.
    std::string period;
    bool toPrinter = false;
    // Asked for the screen only; it stays false for the printer.
    bool pauseWhenFull = false;
};

// Returns nothing when the operator leaves at any of the questions, and the caller then ends
// without a report.
std::optional<Request> AskRequest(Context& ctx) {
    Screen& s = ctx.screen;
    Request request;
    s.Clear();
    ShowForm(ctx, Form::PrintLogTitle);
    s.Locate(8, 1);
    SetPromptColours(ctx);
    s.PrintLine("PERIOD COVERED BY THIS REPORT");
    s.Print("  Example Aug 90, or August 90 ");
    s.Locate(9, 32);
    SetTextColours(ctx);
    std::string value;
    EditLine(ctx, value);
    if (IsEscape(value)) return std::nullopt;
    request.period = Upper(ApplyBackspaces(value));
    if (request.period.empty()) request.period = "THIS LOGGING PERIOD";
    s.EndLine();

    char choice = AskOutputChoice(ctx);
    if (choice == 0) return std::nullopt;
    // Whatever choice is neither 0 nor 'P' means the screen.
    request.toPrinter = choice == 'P';
    if (request.toPrinter) return request;
    s.Locate(12, 24);
    s.PrintLine(" ");
    SetPromptColours(ctx);
    s.Print("Pause when Screen Full (Y/N)? ");
    SetBlinkingPromptColours(ctx);
    s.PrintLine("_");
    SetTextColours(ctx);
    Key key = ReadKey(ctx);
    if (IsEsc(key)) return std::nullopt;
    // Any key but Y or Esc lets the pages run on without waiting for the operator.
    request.pauseWhenFull = UpperChar(key) == 'Y';
    return request;
}

// The records of the log one after another; false, after telling the operator, when
// one could not be read.
template <typename Each>
bool ForEachRecord(Context& ctx, MessageLog& log, Each each) {
    for (int r = 1; r <= log.RecordCount(); ++r) {
        std::string_view bytes;
        if (DosError error = log.ReadRecordBytes(r, bytes); error != DosError::None) {
            // The error is told here, so callers need only stop.
            ReportLogReadError(ctx, error);
            return false;
        }
        // A callback that returns false ends the pass with the same result as a failed read, but
        // with nothing reported here.
        if (!each(LogRecordFromBytes(bytes))) return false;
    }
    return true;
}

// The number is raised before it is printed, so callers start it at 0 and the first page is 1.
void PrintPageHeading(Context& ctx, const Request& request, int& pageNumber) {
    Printer& p = ctx.printer;
    ++pageNumber;
    p.PrintLine(Centred("TELECOMMUNICATIONS CENTER ORIGINATING MESSAGE REGISTER"));
    p.PrintLine(Centred("VESK RADIO STATION - " + ctx.config.stationCall));
    p.PrintLine(Centred(request.period));
    p.PrintLine(std::string(70, ' ') + "PAGE " + NumberText(pageNumber));
    p.PrintLine(std::string(78, '='));
    p.PrintLine(std::string(Heading1) + "  ");
    p.PrintLine(Heading2);
    p.PrintLine(Underline);
}

// ToPrinter calls this only when timedCount is not 0. Times are held in minutes and split for
// print: 135 gives 2 hours and 15 minutes.
void PrintSummary(Context& ctx, const Request& request, const LogSummary& t) {
    Printer& p = ctx.printer;
    long average = AverageMinutes(t);
    p.FormFeed();
    p.PrintLine("FOR PARTICIPATION REPORTING PURPOSES:");
    p.PrintLine("   MESSAGES HANDLED DURING " + request.period + ": " +
                NumberText(t.messagesHandled));
    p.PrintLine("          AVERAGE HANDLING TIME: " + NumberText(average / 60) + " HOURS," +
                NumberText(average % 60) + " MINUTES");
    p.PrintLine("          MAXIMUM HANDLING TIME: " + NumberText(t.maxMinutes / 60) + " HOURS," +
                NumberText(t.maxMinutes % 60) + " MINUTES");
    p.PrintLine("");
    p.PrintLine("MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):");
    for (const std::string& line : ZoneLines(t.maxSerials)) p.PrintLine(line);
}

void ToPrinter(Context& ctx, MessageLog& log, const Request& request) {
    Screen& s = ctx.screen;
    s.Clear();
    CheckPrinterReady(ctx);
    SetPromptColours(ctx);
    s.PrintLine("ALIGN PRINTER TO TOP OF PAGE");
    SetTextColours(ctx);
    // Esc leaves before the print job is begun, so there is none to end. After BeginPrintJob every
    // way out passes EndPrintJob.
    if (WaitAnyKey(ctx) == keys::Esc) return;
    s.Clear();
    LogSummary totals;
    int pageNumber = 0, onPage = 0;
    BeginPrintJob(ctx, "REGISTER");
    PrintPageHeading(ctx, request, pageNumber);
    // The totals are gathered while the lines are printed, so one pass over the log serves both.
    // This callback never stops the pass, so a false result here can only be a read error.
    bool read = ForEachRecord(ctx, log, [&](const LogRecord& record) {
        AddToSummary(totals, record);
        ctx.printer.PrintLine(RegisterLine(record));
        if (++onPage == PrinterLinesPerPage) {
            onPage = 0;
            ctx.printer.FormFeed();
            PrintPageHeading(ctx, request, pageNumber);
        }
        return true;
    });
    ctx.printer.FormFeed();
    // After a failed read the totals cover only part of the log, so no summary is printed, but the
    // job must still be closed.
    if (!read) {
        EndPrintJob(ctx, AfterReport::NoWait);
        return;
    }
    // This notice goes to the screen; the printed register then carries no summary.
    if (totals.timedCount == 0) {
        SetPromptColours(ctx);
        s.PrintLine("ALL TRAFFIC STILL IN STATION.");
        SetTextColours(ctx);
    } else {
        PrintSummary(ctx, request, totals);
    }
    ctx.printer.PrintLine("");
    ctx.printer.PrintLine("");
    EndPrintJob(ctx, AfterReport::CommandWaits);
    SetPromptColours(ctx);
    s.Print("Press any key to return to Main Menu ");
    SetBlinkingTextColours(ctx);
    s.PrintLine("_");
    ReadKey(ctx);
    ShowPleaseWait(ctx);
    SetTextColours(ctx);
}

void ShowPageHeading(Context& ctx, const Request& request, int& pageNumber) {
    Screen& s = ctx.screen;
    // The display mode chooses the colour of the fixed heading texts only; the station call,
    // period and page number are written afterwards in prompt colours.
    if (ctx.settings.displayMode == "C")
        SetPromptColours(ctx);
    else
        SetTextColours(ctx);
    s.Clear();
    s.Locate(1, 15);
    s.Print("TELECOMMUNICATIONS CENTER ORIGINATING MESSAGE REGISTER");
    s.Locate(2, 29);
    s.Print("VESK RADIO STATION - ");
    s.Locate(4, 70);
    s.Print("PAGE");
    s.Locate(5, 1);
    s.PrintLine(std::string(78, '='));
    s.PrintLine(Heading1);
    s.PrintLine(Heading2);
    s.PrintLine(Underline);
    SetPromptColours(ctx);
    // The fixed text before it is 21 characters from column 29, so the call follows at column 50.
    s.Locate(2, 50);
    s.Print(ctx.config.stationCall);
    ++pageNumber;
    s.Locate(3, static_cast<int>(CentredColumn(request.period)));
    s.Print(request.period);
    s.Locate(4, 75);
    s.Print(NumberText(pageNumber));
    SetTextColours(ctx);
    // Register lines are printed from the cursor, so it must be left on the row below the
    // underline.
    s.Locate(9, 1);
}

// Waits for the operator at the end of a screen page; false when it is Esc.
bool GoOn(Context& ctx) {
    ctx.screen.PrintLine();
    SetPromptColours(ctx);
    ctx.screen.Print("Press [ESC] to quit, any other key to continue...");
    SetTextColours(ctx);
    return !IsEsc(ReadKey(ctx));
}

// A figure of the summary: the label and unit in prompt colours, the number in text.
void ShowFigure(Context& ctx, std::string_view label, long minutes) {
    // Leaves prompt colours set, and ToScreen relies on this for the line it prints after the two
    // figures.
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    s.Print(label);
    SetTextColours(ctx);
    s.Print(NumberText(minutes / 60));
    SetPromptColours(ctx);
    s.Print(" HOURS,");
    SetTextColours(ctx);
    s.Print(NumberText(minutes % 60));
    SetPromptColours(ctx);
    s.PrintLine(" MINUTES");
}

void ToScreen(Context& ctx, MessageLog& log, const Request& request) {
    Screen& s = ctx.screen;
    LogSummary totals;
    int pageNumber = 0, onPage = 0;
    ShowPageHeading(ctx, request, pageNumber);
    // Here false means either a read error or Esc at the end of a page; both end the report
    // without a summary.
    bool read = ForEachRecord(ctx, log, [&](const LogRecord& record) {
        AddToSummary(totals, record);
        s.PrintLine(RegisterLine(record));
        if (++onPage < ScreenLinesPerPage) return true;
        if (request.pauseWhenFull) {
            if (!GoOn(ctx)) return false;
        } else {
            Pause(ctx, 1);
            // KeyWaiting is asked first because ReadKey alone would hold up the run. A key other
            // than Esc is taken and ignored.
            if (KeyWaiting(ctx) && IsEsc(ReadKey(ctx))) return false;
        }
        ShowPageHeading(ctx, request, pageNumber);
        onPage = 0;
        return true;
    });
    // After a failed read GoOn is not called. Otherwise it holds the last page until a key is
    // pressed, since the summary clears the screen.
    if (!read || !GoOn(ctx)) return;

    s.Clear();
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("FOR PARTICIPATION REPORTING PURPOSES:");
    s.Print("  MESSAGES HANDLED DURING " + request.period + ": ");
    SetTextColours(ctx);
    s.PrintLine(NumberText(totals.messagesHandled));
    // The number of messages handled is shown even when none has a handling time; only the
    // average, the maximum and its serial numbers depend on timed messages.
    if (totals.timedCount == 0) {
        SetPromptColours(ctx);
        s.PrintLine("    (ALL RECEIVED MESSAGES STILL IN STATION)");
    } else {
        ShowFigure(ctx, "         AVERAGE HANDLING TIME: ", AverageMinutes(totals));
        ShowFigure(ctx, "         MAXIMUM HANDLING TIME: ", totals.maxMinutes);
        s.PrintLine();
        s.PrintLine("MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):");
        SetTextColours(ctx);
        for (const std::string& line : ZoneLines(totals.maxSerials)) s.PrintLine(line);
    }
    s.PrintLine();
    s.PrintLine();
    SetPromptColours(ctx);
    s.Print("Press any key to return to Main Menu ");
    SetBlinkingTextColours(ctx);
    s.PrintLine("_");
    ReadKey(ctx);
    SetTextColours(ctx);
}

}  // namespace

// The questions come before the log is opened, so leaving the dialogue touches no file. The index
// is marked as not loaded even then, because that is done first.
void PrintMessageRegister(Context& ctx) {
    // The register reads the log through; the edit menu builds its index anew.
    ctx.logIndex.indexLoaded = false;
    std::optional<Request> request = AskRequest(ctx);
    if (!request) return;
    MessageLog log;
    if (DosError error = OpenMessageLog(ctx, log); error != DosError::None) {
        ctx.screen.Clear();
        ReportLogReadError(ctx, error);
        return;
    }
    if (request->toPrinter)
        ToPrinter(ctx, log, *request);
    else
        ToScreen(ctx, log, *request);
}
