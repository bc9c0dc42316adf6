// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/zip_codes.h"

#include <deque>
#include <string>
#include <string_view>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/traffic_message.h"
#include "formats/zip_address.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "store/station_directories.h"

namespace {

// The report lines scroll above the progress line; a page ends at this row.
constexpr int PageEndRow = 18;
constexpr int ProgressRow = 19;

void ShowProgress(Context& ctx) {
    ShowWaitNotice(ctx,
                   {.row = ProgressRow, .column = 20, .lead = "VERIFYING ZIP CODES... PLEASE "});
    ctx.screen.Locate(1, 1);
}

void EraseProgress(Context& ctx) {
    Screen& s = ctx.screen;
    int row = s.Row(), column = s.Column();
    s.Locate(ProgressRow, 20);
    s.Print(std::string(40, ' '));
    s.Locate(row, column);
}

// Opens the traffic file the operator names; false after Esc or a file that does not
// open. path is its DOS path.
bool AskForTrafficFile(Context& ctx, TextFileReader& lines, std::string& path) {
    Screen& s = ctx.screen;
    std::string name;
    while (name.empty()) {
        s.Clear();
        SetPromptColours(ctx);
        s.Print("INPUT NAME OF TRAFFIC FILE ");
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return false;
        name = ApplyBackspaces(Upper(value));
    }
    const std::string& directory = TrafficFileDirectory(ctx.config, name);
    path = DosPath(directory, name);
    std::string hostPath;
    DosError dosError = TypedFilePath(ctx.workingDirectory, directory, name, hostPath);
    if (dosError == DosError::None) dosError = lines.Open(hostPath);
    if (dosError == DosError::None) return true;
    if (dosError == DosError::ReadFault) {
        ReportFileNotRead(ctx, path, dosError);
    } else {
        ReportTrafficFileNotFound(ctx);
        s.PrintLine();
        WaitAnyKey(ctx);
    }
    return false;
}

// A text cut or blank-padded to its field.
std::string Field(std::string_view text, size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

void ShowReport(Context& ctx, const ZipAddress& a) {
    Screen& s = ctx.screen;
    SetTextColours(ctx);
    s.Print(a.identification);
    // The fields start at column 17, on the next row when the identification reaches past it.
    if (s.Column() > 17) s.EndLine();
    s.Locate(s.Row(), 17);
    SetPromptColours(ctx);
    s.Print(Field(a.city, 17) + " " + Field(a.state, 5) + " " + Field(a.zipText, 9));
    SetBlinkingPromptColours(ctx);
    s.Print("<===");
    ZipExplanation e = ExplainZip(a);
    SetTextColours(ctx);
    s.Print(e.text);
    SetPromptColours(ctx);
    s.PrintLine(e.highlighted);
    SetTextColours(ctx);
}

void ShowEndOfFile(Context& ctx, bool reported) {
    Screen& s = ctx.screen;
    EraseProgress(ctx);
    if (ctx.settings.soundOn != 0) ConsoleBell(ctx);
    if (!reported) {
        s.PrintLine();
        SetPromptColours(ctx);
        s.PrintLine("    NO ERRORS FOUND IN ZIP CODES");
        SetTextColours(ctx);
    }
    s.PrintLine();
    WaitAnyKey(ctx);
}

// Judges every message of the file; a message cut off by the end of the file inside
// its header is not judged.
void CheckZipCodes(Context& ctx, TextFileReader& lines, const std::string& path) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowForm(ctx, Form::ZipNote);
    s.SetWindow(1, ProgressRow);
    ShowProgress(ctx);
    ctx.terminal.Present(s);
    bool reported = false;
    std::string_view line, rest;
    ZipHeader header;
    // The header's lines outlive the reader's line: they are kept until the message ends.
    std::deque<std::string> headerLines;
    // A read that fails ends the check with its report, never as the end of the file.
    auto atEnd = [&] {
        if (lines.Error() != DosError::None) return ReportFileNotRead(ctx, path, lines.Error());
        ShowEndOfFile(ctx, reported);
    };
    for (;;) {
        ClearHeader(header);
        headerLines.clear();
        do {
            if (!lines.NextLine(line)) return atEnd();
        } while (!AddHeaderLine(header, headerLines.emplace_back(line)));
        ZipAddress address = ReadZipAddress(header);
        bool whole = lines.NextUpTo("NNNN", rest);
        if (lines.Error() != DosError::None) return atEnd();
        if (ZipDisagrees(address)) {
            ShowReport(ctx, address);
            reported = true;
        }
        if (!whole) return atEnd();
        if (s.Row() < PageEndRow) continue;
        EraseProgress(ctx);
        if (ctx.settings.soundOn != 0) ConsoleBell(ctx);
        s.PrintLine();
        if (WaitAnyKey(ctx) == keys::Esc) return;
        s.Clear();
        ShowProgress(ctx);
    }
}

}  // namespace

void ZipCodeCommand(Context& ctx) {
    Screen& s = ctx.screen;
    TextFileReader lines;
    std::string path;
    if (AskForTrafficFile(ctx, lines, path)) CheckZipCodes(ctx, lines, path);
    s.ResetWindow();
    s.Clear();
    ShowForm(ctx, Form::StatusLine);
    s.SetWindow(1, 22);
}
