// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/find_message.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/log_record.h"
#include "formats/traffic_message.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "store/station_directories.h"

namespace {

// The statement shown when a file does not open: the open of the file searched.
constexpr long OpenStatementNumber = 300;

constexpr std::string_view ContinuePrompt =
    "PRESS [ESC] TO RETURN TO MAIN MENU, ANY OTHER KEY TO CONTINUE";

struct Search {
    bool allFiles = false;
    bool toPrinter = false;
    bool byNumber = false;
    std::string key;  // the date-time group, or the number of at least four characters
};

// A file to search: its name as shown and where it lies.
struct SearchFile {
    std::string name;
    std::string hostPath;
    // FileNotFound for a typed name that names no file of the station.
    DosError lookup = DosError::None;
};

enum class Outcome { Found, NotFound, Stopped };

// One of the letters chosen on a form drawn on a cleared screen, or 0 for Esc.
char ChooseOnForm(Context& ctx, Form form, std::string_view letters) {
    ctx.screen.Clear();
    ShowForm(ctx, form);
    return ReadChoice(ctx, form, letters, PromptCursor::OnMark);
}

// 'Y' or 'N', or 0 for Esc.
char AskIncludeOld(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    for (;;) {
        s.Locate(12, 10);
        SetTextColours(ctx);
        s.Print("SEARCH TO INCLUDE ");
        SetPromptColours(ctx);
        s.Print("OLD ");
        SetTextColours(ctx);
        s.Print("TRAFFIC FILES (Y/N)? ");
        SetBlinkingTextColours(ctx);
        s.PrintLine(" _");
        SetTextColours(ctx);
        Key key = ReadKey(ctx);
        if (IsEsc(key)) return 0;
        char answer = UpperChar(key);
        if (answer == 'Y' || answer == 'N') return answer;
        AlarmTone(ctx);
    }
}

// The destination files of the traffic directory and, when asked, the keep files of
// the program directory, each opened where it lies; in byte order of their names, so
// that the keep files (#) come before the destination files (&). False when a directory
// could not be listed, which is reported: a search of part of it would miss messages.
bool ListSearchFiles(Context& ctx, bool withKeepFiles, std::vector<SearchFile>& files) {
    auto add = [&](const std::string& dosDirectory, std::string_view prefix) {
        std::string directory = HostPath(ctx.workingDirectory, dosDirectory);
        std::vector<std::string> names;
        DosError error = ListFileNames(directory, names);
        // A directory that is not there holds no file to search.
        if (error != DosError::None && error != DosError::PathNotFound) {
            ReportFileNotRead(ctx, dosDirectory, error);
            return false;
        }
        for (const std::string& name : names)
            if (Upper(name).starts_with(prefix))
                files.push_back({Upper(name), directory + "/" + name});
        return true;
    };
    if (!add(ctx.config.trafficDirectory, "&")) return false;
    if (withKeepFiles && !add(ctx.config.programDirectory, "#KEEP")) return false;
    std::sort(files.begin(), files.end(),
              [](const SearchFile& a, const SearchFile& b) { return a.name < b.name; });
    return true;
}

void ReportNoFiles(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.PrintLine("NO TRAFFIC FILES TO SEARCH");
    s.PrintLine();
    WaitAnyKey(ctx);
}

void ShowImproperDateTimeGroup(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine("ERROR");
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("IMPROPER DATE-TIME-GROUP");
    s.PrintLine("        OR");
    s.PrintLine("ENTRY CONTAINED A NON-NUMERIC CHARACTER");
    SetBlinkingPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("  Try Again!");
    s.PrintLine();
    SetPromptColours(ctx);
    s.Print("  Press any key...");
    ReadKey(ctx);
    SetTextColours(ctx);
}

std::string AskDateTimeGroup(Context& ctx) {
    for (;;) {
        ctx.screen.Clear();
        SetPromptColours(ctx);
        std::string answer = Upper(AskLine(ctx, "DATE-TIME GROUP TO FIND"));
        SetTextColours(ctx);
        if (IsValidTimeOfReceipt(answer, 31)) return answer;
        ShowImproperDateTimeGroup(ctx);
    }
}

std::string AskNumber(Context& ctx) {
    ctx.screen.Clear();
    SetPromptColours(ctx);
    std::string answer = AskLine(ctx, "MESSAGE NUMBER TO FIND");
    SetTextColours(ctx);
    // 12 is looked for as 0012, which 00123 holds as well.
    return SerialKey(answer);
}

// A name found as typed (in the working directory, which holds TFC.CFN) is taken so; a
// name not there is looked for where the other checks look for it.
SearchFile TypedFile(Context& ctx) {
    SetPromptColours(ctx);
    std::string name = AskLine(ctx, "NAME OF FILE TO BE SEARCHED");
    SetTextColours(ctx);
    name = Upper(name.size() < 2 ? "XX" : name);
    SearchFile file{name, ""};
    if (TypedFilePath(ctx.workingDirectory, ".", name, file.hostPath) == DosError::None &&
        FileExists(file.hostPath))
        return file;
    file.lookup = TypedFilePath(ctx.workingDirectory, TrafficFileDirectory(ctx.config, name), name,
                                file.hostPath);
    return file;
}

// Whether to go on with another file.
bool AskSearchAnother(Context& ctx) {
    ctx.screen.Clear();
    SetPromptColours(ctx);
    ctx.screen.Print("SEARCH ANOTHER FILE (Y/N)");
    return UpperChar(ReadKey(ctx)) == 'Y';
}

// A file that does not exist lets the operator go on with another; any other failure
// ends the search.
bool ReportOpenFailure(Context& ctx, DosError error) {
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    s.PrintLine("ERROR IN LINE " + NumberText(OpenStatementNumber));
    SetTextColours(ctx);
    if (error != DosError::FileNotFound) {
        ReportDosError(ctx, error);
        WaitAnyKey(ctx);
        return false;
    }
    s.PrintLine("FILE NOT FOUND");
    WaitAnyKey(ctx);
    s.PrintLine();
    return AskSearchAnother(ctx);
}

void ShowSearching(Context& ctx) {
    ctx.screen.Clear();
    ShowWaitNotice(ctx, {.row = 12, .column = 30, .word = "SEARCHING "});
}

bool Matches(const Search& search, const std::vector<std::string_view>& lines) {
    return std::any_of(lines.begin(), lines.end(), [&](std::string_view line) {
        // By number only the flag line and the number line count.
        if (search.byNumber && !line.starts_with("***") && !line.starts_with("DE ")) return false;
        return Contains(line, search.key);
    });
}

// False when the operator pressed Esc.
bool ShowFound(Context& ctx, const std::string& name, const std::vector<std::string_view>& lines) {
    Screen& s = ctx.screen;
    s.Clear();
    if (ctx.settings.displayMode == "C")
        s.SetColour(14, 6);
    else
        s.SetColour(ctx.settings.promptColour, ctx.settings.textColour);
    s.Locate(1, 1);
    s.Print(std::string(24, ' ') + "FOUND IN " + name);
    while (s.Row() == 1 && s.Column() <= 78) s.Print(" ");
    SetTextColours(ctx);
    s.EndLine();
    for (std::string_view line : lines) {
        if (line.size() < 2) continue;
        if (!MakeRoomForReportLine(ctx, RowsOf(line))) return false;
        s.PrintLine(line);
    }
    SetPromptColours(ctx);
    s.Print(ContinuePrompt);
    SetBlinkingTextColours(ctx);
    s.Print(" _");
    Key key = ReadKey(ctx);
    SetTextColours(ctx);
    return !IsEsc(key);
}

// False when the operator pressed Esc.
bool PrintFound(Context& ctx, const std::string& name, const std::vector<std::string_view>& lines) {
    Screen& s = ctx.screen;
    s.Clear();
    s.Locate(12, 30);
    SetTextColours(ctx);
    s.Print("Please ");
    SetBlinkingTextColours(ctx);
    s.Print("Wait");
    SetTextColours(ctx);
    s.Print("...");
    BeginPrintJob(ctx, "FOUND MESSAGE");
    ctx.printer.PrintLine(std::string(24, ' ') + "FOUND IN " + name);
    for (std::string_view line : lines) {
        if (line.size() < 2) continue;
        if (line.starts_with("NNNN")) ctx.printer.PrintLine("");
        ctx.printer.PrintLine(line);
    }
    for (int i = 0; i < 3; ++i) ctx.printer.PrintLine("");
    EndPrintJob(ctx, AfterReport::CommandWaits);
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine(ContinuePrompt);
    return WaitAnyKey(ctx) != keys::Esc;
}

// Reads the file message by message (a message ends with its line beginning "NNNN")
// and shows or prints every one that matches. A message can only match where the key
// stands in it, so a message without it is passed over whole.
Outcome SearchOneFile(Context& ctx, const Search& search, const std::string& name,
                      TextFileReader& reader) {
    auto showSearching = [&] {
        ShowSearching(ctx);
        ctx.screen.Locate(12, 40);
        ctx.screen.Print(name);
        ctx.terminal.Present(ctx.screen);
    };
    showSearching();
    bool found = false;
    std::vector<std::string_view> lines;
    std::string_view message;
    while (reader.NextUpTo("NNNN", message)) {
        if (message.find(search.key) == std::string_view::npos) continue;
        lines.clear();
        std::string_view line;
        for (size_t pos = 0; NextTextLine(message, pos, line);) lines.push_back(line);
        if (!Matches(search, lines)) continue;
        found = true;
        bool goOn = search.toPrinter ? PrintFound(ctx, name, lines) : ShowFound(ctx, name, lines);
        if (!goOn) return Outcome::Stopped;
        showSearching();
    }
    return found ? Outcome::Found : Outcome::NotFound;
}

void ShowNotFound(Context& ctx) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("MESSAGE NOT FOUND");
    SetTextColours(ctx);
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
}

void SearchFiles(Context& ctx, const Search& search, const std::vector<SearchFile>& list) {
    for (size_t next = 0;;) {
        ctx.screen.Clear();
        SearchFile file = search.allFiles ? list[next++] : TypedFile(ctx);
        bool last = search.allFiles && next == list.size();
        TextFileReader reader;
        DosError dosError = file.lookup;
        if (dosError == DosError::None) dosError = reader.Open(file.hostPath);
        if (dosError != DosError::None) {
            // A file that opened but could not be read is no file that is not there.
            if (dosError == DosError::ReadFault) return ReportFileNotRead(ctx, file.name, dosError);
            if (!ReportOpenFailure(ctx, dosError) || last) return;
            continue;
        }
        Outcome outcome = SearchOneFile(ctx, search, file.name, reader);
        if (reader.Error() != DosError::None)
            return ReportFileNotRead(ctx, file.name, reader.Error());
        if (outcome == Outcome::Stopped || last) return;
        if (search.allFiles) continue;
        if (outcome == Outcome::Found) return;
        ShowNotFound(ctx);
        if (!AskSearchAnother(ctx)) return;
    }
}

}  // namespace

void FindMessageCommand(Context& ctx) {
    Search search;
    char scope = ChooseOnForm(ctx, Form::SearchScope, "AO");
    if (scope == 0) return;
    search.allFiles = scope == 'A';
    std::vector<SearchFile> list;
    if (search.allFiles) {
        char old = AskIncludeOld(ctx);
        if (old == 0) return;
        ShowPleaseWait(ctx);
        ctx.terminal.Present(ctx.screen);
        if (!ListSearchFiles(ctx, old == 'Y', list)) return;
        if (list.empty()) return ReportNoFiles(ctx);
    }
    char output = AskOutputChoice(ctx, PromptCursor::OnMark);
    if (output == 0) return;
    search.toPrinter = output == 'P';
    char kind = ChooseOnForm(ctx, Form::LocateBy, "DN");
    if (kind == 0) return;
    search.byNumber = kind == 'N';
    search.key = search.byNumber ? AskNumber(ctx) : AskDateTimeGroup(ctx);
    SearchFiles(ctx, search, list);
}
