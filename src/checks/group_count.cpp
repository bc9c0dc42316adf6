// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/group_count.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/group_count.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "store/station_directories.h"

namespace {

// Checks the stated group counts in a traffic file: the groups between a message's two BT lines
// are counted and mismatches go out as a table. Control runs from GroupCountCommand, which asks
// for the file and the output, through CheckGroupCount, which opens the file, to ScanGroupCounts,
// and then to one of three reports. The scan records raw mismatches; CheckGroupCount drops the
// ones that are not reported and formats the rest. The reports write on a screen CheckGroupCount
// has just cleared, and GroupCountCommand sets the text window back afterwards.
constexpr int ScreenPageRows = 16;
constexpr int PrinterPageRows = 51;

}  // namespace

// The indicated count and the number line carry over from one message to the next: a
// message without a group-count line is compared with the count of the message before it.
GroupCountScan ScanGroupCounts(std::string_view data) {
    TextFileReader lines(data);
    return ScanGroupCounts(lines);
}

// Walks the file as alternating stretches: header lines up to the first BT line, then text lines
// up to the second. Running out of lines in either stretch returns what was gathered so far,
// leaving the unfinished message out of both the table and messageCount.
GroupCountScan ScanGroupCounts(TextFileReader& lines) {
    GroupCountScan scan;
    WordTokenizer tokenizer;
    // With no message before it, a first message without a count line is compared with 0. Its row
    // enters the table as " 0" and is dropped later by CheckGroupCount.
    int indicated = 0;
    std::string numberLine;
    std::string_view line;
    for (;;) {
        // Declared inside the loop so that an NC or SVC mark ends with its message, unlike the
        // count and the number line.
        std::string mark;
        do {
            if (!lines.NextLine(line)) return scan;
            ReadGroupCountHeader(line, indicated, mark, numberLine);
        } while (!BlankedStartsWith(line, "BT "));
        int actual = 0;
        for (;;) {
            if (!lines.NextLine(line)) return scan;
            if (BlankedStartsWith(line, "BT ")) break;
            actual += CountGroups(tokenizer, line);
        }
        if (actual != indicated) {
            std::string fixed = numberLine;
            fixed.resize(24, ' ');
            std::string text = mark;
            if (text.empty()) {
                // The leading blank stands where a minus sign would: 25 becomes " 25", while a
                // negative count brings its own sign.
                if (indicated >= 0) text.push_back(' ');
                text += std::to_string(indicated);
            }
            scan.table.push_back({fixed, actual, text});
        }
        ++scan.messageCount;
    }
}

namespace {

// Puts text into a line at a column, blanks filling the gap.
void PutAt(std::string& line, int column, std::string_view text) {
    // Columns count from 1, so text for column 50 needs 49 characters before it. A line already
    // past the column is not cut; the text simply follows it.
    if (static_cast<int>(line.size()) < column - 1) line.resize(column - 1, ' ');
    line += text;
}

std::vector<std::string> TableHeading(const std::string& fileName) {
    std::string columns = "     MESSAGE NUMBER LINE ";
    PutAt(columns, 50, "ACTUAL");
    PutAt(columns, 59, "INDICATED");
    std::string rule(45, '=');
    PutAt(rule, 50, "======");
    PutAt(rule, 59, "=========");
    return {"GROUP COUNT ERRORS FOUND IN FILE ===> " + fileName, "", columns, rule};
}

std::string TableRow(const GroupCountError& e) {
    std::string row = e.numberLine;
    PutAt(row, 52, NumberText(e.actualCount));
    PutAt(row, 62, e.indicated);
    return row;
}

void ShowTable(Context& ctx, const std::string& fileName, const std::vector<std::string>& rows) {
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    for (const std::string& line : TableHeading(fileName)) s.PrintLine(line);
    SetTextColours(ctx);
    // The four heading lines fill rows 1 to 4, so the window for the rows starts at 5. Its 18 rows
    // hold a page of 16, the blank line and the key prompt.
    s.SetWindow(5, 22);
    int sincePage = 0;
    for (const std::string& row : rows) {
        s.PrintLine(row);
        if (++sincePage == ScreenPageRows) {
            s.PrintLine();
            WaitAnyKey(ctx);
            s.Clear();
            sincePage = 0;
        }
    }
    // Shorter tables return without a wait; GroupCountCommand tests the same row 15 and waits in
    // that case, so the two limits must change together.
    if (s.Row() > 15) WaitAnyKey(ctx);
}

void PrintTable(Context& ctx, const std::string& fileName, const std::vector<std::string>& rows) {
    CheckPrinterReady(ctx);
    SetPromptColours(ctx);
    ctx.screen.PrintLine("ADJUST PRINTER TO TOP OF PAGE");
    WaitAnyKey(ctx);
    BeginPrintJob(ctx, "GROUP COUNT");
    for (const std::string& line : TableHeading(fileName)) ctx.printer.PrintLine(line);
    int sincePage = 0;
    for (const std::string& row : rows) {
        ctx.printer.PrintLine(row);
        // The heading is printed once, before the loop, so pages after a form feed carry rows
        // alone. A table of exactly 51 rows also ends with a form feed.
        if (++sincePage == PrinterPageRows) {
            ctx.printer.FormFeed();
            sincePage = 0;
        }
    }
    EndPrintJob(ctx, AfterReport::NoWait);
    ctx.screen.Clear();
}

void ShowNoErrors(Context& ctx, const std::string& fileName, int messageCount, bool toPrinter) {
    Screen& s = ctx.screen;
    s.PrintLine();
    SetTextColours(ctx);
    s.Print("NO GROUP COUNT ERRORS FOUND IN FILE ");
    SetPromptColours(ctx);
    s.PrintLine(fileName);
    SetTextColours(ctx);
    s.Print("NUMBER OF MESSAGES IN FILE: ");
    SetPromptColours(ctx);
    s.PrintLine(NumberText(messageCount));
    // The result is shown on the screen even when the printer was chosen; nothing is printed for a
    // file without errors.
    if (toPrinter) {
        SetTextColours(ctx);
        if (ctx.settings.soundOn != 0) ConsoleBell(ctx);
    } else {
        ShowWaitNotice(ctx, {.row = 12, .column = 33, .word = "PLEASE WAIT..."});
    }
    Pause(ctx, 3);
}

}  // namespace

GroupCount CheckGroupCount(Context& ctx, const std::string& fileName,
                           const std::string& outputChoice) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowWaitNotice(
        ctx,
        {.row = 12, .column = 20, .lead = "CHECKING GROUP COUNT...PLEASE ", .blink = Blink::Text});
    // The notice is sent to the terminal now because the scan that follows does not return until
    // the whole file is read.
    ctx.terminal.Present(s);

    const std::string& directory = TrafficFileDirectory(ctx.config, fileName);
    std::string dosPath = DosPath(directory, fileName);
    TextFileReader lines;
    std::string hostPath;
    DosError dosError = TypedFilePath(ctx.workingDirectory, directory, fileName, hostPath);
    if (dosError == DosError::None) dosError = lines.Open(hostPath);
    if (dosError != DosError::None) {
        if (dosError == DosError::ReadFault) {
            ReportFileNotRead(ctx, dosPath, dosError);
        } else {
            ReportTrafficFileNotFound(ctx);
            WaitAnyKey(ctx);
        }
        return GroupCount::NotRead;
    }
    // The file is read as it is counted; a read that fails shows no table of part of it.
    GroupCountScan scan = ScanGroupCounts(lines);
    // The scan returns in the same way at the end of the file and on a failed read, so only the
    // reader's error tells a full count from a partial one.
    if (lines.Error() != DosError::None) {
        ReportFileNotRead(ctx, dosPath, lines.Error());
        return GroupCount::NotRead;
    }

    s.Clear();
    // Counts marked NC or SVC, and a stated count of 0, are not checked.
    std::vector<std::string> rows;
    for (const GroupCountError& e : scan.table)
        if (GroupCountValue(e.indicated) != 0) rows.push_back(TableRow(e));
    bool toPrinter = outputChoice == "P";
    if (rows.empty())
        ShowNoErrors(ctx, fileName, scan.messageCount, toPrinter);
    else if (toPrinter)
        PrintTable(ctx, fileName, rows);
    else
        ShowTable(ctx, fileName, rows);
    // Judged by the filtered rows, not by scan.table: a file whose mismatches are all against a
    // count of 0 or a mark returns Counted.
    return rows.empty() ? GroupCount::Counted : GroupCount::Discrepancies;
}

void GroupCountCommand(Context& ctx) {
    Screen& s = ctx.screen;
    std::string name;
    while (name.empty()) {
        s.Clear();
        s.Locate(12, 15);
        SetPromptColours(ctx);
        s.Print("INPUT NAME OF MESSAGE FILE TO CHECK ");
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return;
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Applying the backspaces can leave nothing of what was typed; the loop then asks again.
        name = ApplyBackspaces(value);
    }

    char choice = AskOutputChoice(ctx);
    if (choice == 0) {
        s.SetWindow(1, 22);
        return;
    }

    bool errorsFound =
        CheckGroupCount(ctx, name, std::string(1, choice)) == GroupCount::Discrepancies;
    // A short table returns without a wait; the redrawn menu would hide it at once.
    if (errorsFound && choice == 'S' && s.Row() <= 15) WaitAnyKey(ctx);
    s.PrintLine();
    // ShowTable leaves the window at rows 5 to 22; this gives the menu its rows from 1 again.
    s.SetWindow(1, 22);
}
