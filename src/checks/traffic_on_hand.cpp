// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/traffic_on_hand.h"

#include <string.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

// Counts the messages waiting in the destination files by precedence and lists them on the screen
// or the printer. TrafficOnHandCommand runs ScanTrafficOnHand, which opens one file per configured
// destination and has ScanFile fill that destination's entry and the shared pending total. The two
// listing functions both take their lines from ListingLine, so screen and paper carry the same
// text. A scan result is to be listed only after its dosError has been checked, because a scan
// that stopped early holds partial counts.
constexpr std::string_view ListingTitle = "LIST OF TRAFFIC ON HAND AND READY FOR TRANSMISSION:";

// Reports a file that ended inside a message and ends the program, so ScanFile never carries on
// with a count it cannot finish.
[[noreturn]] void StopAtInputPastEnd(Context& ctx, const std::string& dosPath) {
    ctx.screen.Clear();
    ShowForm(ctx, Form::InputPastEnd);
    // The form's first row holds 25 characters of text; column 27 leaves one blank between them
    // and the path.
    ctx.screen.Locate(1, 27);
    // The key wait goes on the form's empty second row.
    ctx.screen.PrintLine(dosPath);
    AlarmTone(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx, 1);
}

// The count of the precedence a line decides, or null when the line decides nothing.
int* PrecedenceCount(TrafficOnHand& entry, std::string_view line) {
    // The blank is part of the match: "R " and "RR " count as routine, but a line starting
    // "ROUTINE" does not.
    if (StartsWith(line, "R ") || StartsWith(line, "RR ")) return &entry.routineCount;
    if (StartsWith(line, "P ") || StartsWith(line, "PP ")) return &entry.priorityCount;
    if (StartsWith(line, "O ") || StartsWith(line, "OO ")) return &entry.immediateCount;
    if (StartsWith(line, "Z ") || StartsWith(line, "ZZ ")) return &entry.flashCount;
    return nullptr;
}

// Counts the messages of one destination file. No line is kept: the first line that
// decides a message is all the scan needs of it, however long the message.
void ScanFile(Context& ctx, TrafficOnHand& entry, int& pendingCount, TextFileReader& lines,
              const std::string& dosPath) {
    std::string_view line;
    for (;;) {
        bool decided = false;
        while (!decided) {
            // Lines running out before a message is decided is a normal end of the file. A failed
            // read leaves here too, and the caller tells the two apart by lines.Error().
            if (!lines.NextLine(line)) return;
            if (line.size() < 2) continue;
            if (int* count = PrecedenceCount(entry, line)) {
                ++*count;
                ++pendingCount;
                decided = true;
            } else if (StartsWith(line, "FM ")) {
                // A sender line reached before any precedence line settles the message as
                // uncounted; the rest of it is still skipped up to NNNN.
                decided = true;
            } else if (StartsWith(line, "NNNN")) {
                // The end mark came before anything was decided. Leaving with decided still false
                // starts the next message at once; searching for NNNN from here would swallow that
                // message.
                break;
            }
        }
        if (!decided) continue;
        // The rest of the message up to its end mark: the next line that begins NNNN.
        std::string_view message;
        if (!lines.NextUpTo("NNNN", message)) {
            // A decided message must have an end mark. Without one the program ends, unless the
            // reader stopped on a read error, which the caller reports.
            if (lines.Error() == DosError::None) StopAtInputPastEnd(ctx, dosPath);
            return;
        }
    }
}

// One piece of a listing line; the group letters stand out on the screen.
struct ListingPiece {
    std::string text;
    bool letters = false;
};

std::string Count3(int count) {
    char buffer[16];
    // Pads to three places plus a blank, so 5 gives "  5 "; a count of 1000 or more widens the
    // line instead of being cut.
    std::snprintf(buffer, sizeof buffer, "%3d ", count);
    return buffer;
}

// Builds the line from the highest precedence down, leaving out groups with no messages. Flash 2,
// priority 5 and routine 0 give "  2 ZZ,  5 PP" followed by two blanks; with routine 12 the end is
// "PP, 12 R".
std::vector<ListingPiece> ListingLine(const TrafficOnHand& e) {
    std::vector<ListingPiece> pieces{{std::string(11, ' ') + e.name + ": "}};
    const std::pair<int, const char*> groups[] = {
        {e.flashCount, "ZZ"}, {e.immediateCount, "OO"}, {e.priorityCount, "PP"}};
    for (auto [count, letters] : groups) {
        if (count <= 0) continue;
        pieces.push_back({Count3(count)});
        pieces.push_back({std::string(letters) + ",", true});
    }
    if (e.routineCount > 0) {
        // The R shares a piece with its count, so on the screen it takes the text colour and not
        // that of the other letters.
        pieces.push_back({Count3(e.routineCount) + "R"});
    } else {
        // The last group's comma gives way to a blank.
        pieces.back().text.back() = ' ';
        pieces.push_back({" "});
    }
    return pieces;
}

bool HasTraffic(const TrafficOnHand& e) {
    return e.flashCount + e.immediateCount + e.priorityCount + e.routineCount > 0;
}

void ShowNoTraffic(Context& ctx) {
    if (ctx.settings.soundOn != 0) ConsoleBell(ctx);
    Screen& s = ctx.screen;
    s.Clear();
    s.Locate(11, 20);
    SetBlinkingPromptColours(ctx);
    s.Print("NO TRAFFIC ");
    SetTextColours(ctx);
    s.PrintLine("ON DISK READY FOR TRANSMISSION");
    s.PrintLine();
    WaitAnyKey(ctx);
}

}  // namespace

// Fills paths in the order of the destinations, because ScanTrafficOnHand pairs path i with
// destination i.
DosError DestinationHostPaths(const Context& ctx, std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const Destination& d : ctx.config.destinations) names.push_back("&" + d.name);
    return HostPaths(ctx.workingDirectory, ctx.config.trafficDirectory, names, paths);
}

TrafficOnHandScan ScanTrafficOnHand(Context& ctx, ScanMode mode) {
    SetTextColours(ctx);
    TrafficOnHandScan scan;
    std::vector<std::string> hostPaths;
    if (DosError error = DestinationHostPaths(ctx, hostPaths); error != DosError::None) {
        ReportFileNotRead(ctx, ctx.config.trafficDirectory, error);
        scan.dosError = error;
        return scan;
    }
    for (size_t i = 0; i < ctx.config.destinations.size(); ++i) {
        const Destination& d = ctx.config.destinations[i];
        // This reference is good until the next emplace_back, which may move the entries; it is
        // not kept beyond one turn of the loop.
        TrafficOnHand& entry = scan.entries.emplace_back();
        entry.name = d.name;
        // Short names are padded and long ones cut to 8 for the listing alone; the file path is
        // built from the full name.
        entry.name.resize(8, ' ');
        std::string dosPath = DosPath(ctx.config.trafficDirectory, "&" + d.name);
        TextFileReader lines;
        DosError dosError = lines.Open(hostPaths[i]);
        if (dosError == DosError::None) {
            ScanFile(ctx, entry, scan.pendingCount, lines, dosPath);
            dosError = lines.Error();
        } else if (!FileExists(hostPaths[i])) {
            // A destination without a file has nothing on hand.
            continue;
        }
        // A file that cannot be read would hide what it holds.
        if (dosError != DosError::None) {
            ReportFileNotRead(ctx, dosPath, dosError);
            scan.dosError = dosError;
            return scan;
        }
    }
    // Quiet callers get the same counts but must look at pendingCount themselves.
    if (mode == ScanMode::Normal && scan.pendingCount == 0) ShowNoTraffic(ctx);
    return scan;
}

void ShowTrafficOnHand(Context& ctx, const TrafficOnHandScan& scan) {
    Screen& s = ctx.screen;
    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine(ListingTitle);
    SetTextColours(ctx);
    s.PrintLine();
    for (const TrafficOnHand& e : scan.entries) {
        if (!HasTraffic(e)) continue;
        for (const ListingPiece& piece : ListingLine(e)) {
            if (piece.letters)
                SetPromptColours(ctx);
            else
                SetTextColours(ctx);
            s.Print(piece.text);
        }
        s.EndLine();
    }
    SetTextColours(ctx);
}

void PrintTrafficOnHand(Context& ctx, const TrafficOnHandScan& scan) {
    CheckPrinterReady(ctx);
    SetPromptColours(ctx);
    ctx.screen.PrintLine("TURN ON PRINTER AND ALIGN TO TOP OF PAGE");
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
    ctx.screen.Clear();
    BeginPrintJob(ctx, "TRAFFIC ON HAND");
    ctx.printer.PrintLine(ListingTitle);
    ctx.printer.PrintLine("");
    for (const TrafficOnHand& e : scan.entries) {
        if (!HasTraffic(e)) continue;
        std::string line;
        // The printed line is the same pieces joined, with their colour marks ignored.
        for (const ListingPiece& piece : ListingLine(e)) line += piece.text;
        ctx.printer.PrintLine(line);
    }
    ctx.printer.PrintLine("");
    // The job ends without a wait of its own here; TrafficOnHandCommand asks for the key after
    // both kinds of output.
    EndPrintJob(ctx, AfterReport::CommandWaits);
}

void TrafficOnHandCommand(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    s.Locate(11, 20);
    SetPromptColours(ctx);
    s.Print("COMPILING LIST OF TRAFFIC ON HAND");
    ShowWaitNotice(ctx,
                   {.row = 12, .column = 30, .lead = "Please ", .word = "Wait", .tail = "..."});
    // The scan reads every destination file: the operator sees why it takes a moment.
    ctx.terminal.Present(s);

    TrafficOnHandScan scan = ScanTrafficOnHand(ctx, ScanMode::Normal);
    // Both cases have already been shown to the operator by the scan, so the command goes straight
    // back.
    if (scan.dosError != DosError::None || scan.pendingCount == 0) return;

    char choice = AskOutputChoice(ctx, PromptCursor::OnMark);
    if (choice == 0) return;
    s.Clear();
    if (choice == 'S') {
        ShowTrafficOnHand(ctx, scan);
        s.PrintLine();
    } else {
        PrintTrafficOnHand(ctx, scan);
    }
    WaitAnyKey(ctx);
}
