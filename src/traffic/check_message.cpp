#include "traffic/check_message.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "console/kit.h"
#include "formats/call_sign.h"

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr int MaxMessagesPerFile = 100;

using Colours = void (*)(Console&);

void Print(Context& ctx, Colours colours, std::string_view text) {
    colours(ctx);
    ctx.screen.Print(text);
}

void Line(Context& ctx, Colours colours, std::string_view text = {}) {
    colours(ctx);
    ctx.screen.PrintLine(text);
}

// The number line as the reports show it, from column 5.
void NumberLineAtColumn5(Context& ctx, std::string_view numberLine) {
    SetTextColours(ctx);
    ctx.screen.Locate(ctx.screen.Row(), 5);
    ctx.screen.PrintLine(numberLine);
}

std::string_view From(std::string_view text, size_t position) {
    return position > text.size() ? std::string_view{} : text.substr(position - 1);
}

std::string CollapseBlanks(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ') result += c;
    return result;
}

CheckResult Abandon(Context& ctx) {
    ShowPleaseWait(ctx);
    return CheckResult::Abandoned;
}

[[noreturn]] void ReportEndLineOnly(Context& ctx) {
    AlarmTone(ctx);
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "E R R O R");
    Line(ctx, SetPromptColours, "FIRST LINE IN FILE IS NOT A FLAG LINE");
    ctx.screen.PrintLine();
    Line(ctx, SetTextColours, "FILE MUST BE RE-EDITED");
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

bool HasInstructionsInNumberLine(std::string_view line) {
    return Contains(line, "ZOC") || Contains(line, " T ") || Contains(line, " F ") ||
           Contains(line, " G ");
}

[[noreturn]] void ReportInstructionsInNumberLine(Context& ctx, std::string_view line) {
    ctx.screen.Clear();
    Line(ctx, SetPromptColours, "ERROR IN NUMBER LINE OF MESSAGE IDENTIFIED AS:");
    Line(ctx, SetTextColours, line);
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "TRANSMISSION INSTRUCTIONS ARE NOT A PART OF THE NUMBER LINE.");
    ctx.screen.PrintLine();
    Print(ctx, SetBlinkingPromptColours, "EACH ");
    Print(ctx, SetPromptColours, "TRANSMISSION INSTRUCTION MUST APPEAR ON A ");
    Print(ctx, SetBlinkingPromptColours, "SEPARATE ");
    Line(ctx, SetPromptColours, "LINE ");
    Line(ctx, SetPromptColours, "FOLLOWING THE NUMBER LINE OF THE MESSAGE.  (SEE FM 11-490-7)");
    ctx.screen.PrintLine();
    Line(ctx, SetTextColours, "FILE MUST BE RE-EDITED.");
    AlarmTone(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

[[noreturn]] void ReportMissingGroupCount(Context& ctx, const TrafficMessage& m) {
    AlarmTone(ctx);
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "GROUP-COUNT ERROR");
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "IN MESSAGE IDENTIFIED:");
    Line(ctx, SetTextColours, m.numberLine);
    ctx.screen.PrintLine();
    Print(ctx, SetPromptColours, "GROUP-COUNT LINE: ");
    Line(ctx, SetTextColours,
         "LINE NO. " + NumberText(m.groupCountLineIndex) + ",  " + m.groupCountLine);
    Line(ctx, SetPromptColours, "SYNTAX ERROR IN GROUP COUNT LINE OR GROUP COUNT LINE NOT FOUND");
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("EDIT THE TRAFFIC FILE AND TRY AGAIN!");
    Line(ctx, SetBlinkingPromptColours, "PROGRAM TERMINATED");
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

CheckResult ReportRoutingLine(Context& ctx, const TrafficMessage& m) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    ctx.screen.PrintLine();
    Line(ctx, SetBlinkingPromptColours, "ROUTING LINE ERROR");
    Line(ctx, SetPromptColours);
    ctx.screen.PrintLine("IN THE MESSAGE IDENTIFIED:");
    NumberLineAtColumn5(ctx, m.numberLine);
    Line(ctx, SetPromptColours);
    ctx.screen.Print("ROUTING LINE: ");
    Line(ctx, SetTextColours, "NONE FOUND or CONTAINS SYNTAX ERROR");
    ctx.screen.PrintLine();
    SetPromptColours(ctx);
    for (std::string_view text : {"ONE OF THE FOLLOWING HAS OCCURRED:",
                                  "  1. FIRST LINE OF TRAFFIC FILE IS NOT THE FIRST ROUTING LINE.",
                                  "  2. ROUTING LINE CONTAINS AN ERROR.",
                                  "  3. ROUTING LINES HAVE NOT BEEN ADDED TO EACH MESSAGE.",
                                  "  4. EXTRA DATA OR BLANK LINE APPEARS BEFORE ROUTING LINE.", "",
                                  "NO EXTRA INFORMATION IS ALLOWED AHEAD OF FIRST ROUTING LINE.",
                                  "  CHECK EDITING OF TRAFFIC."})
        ctx.screen.PrintLine(text);
    SetTextColours(ctx);
    WaitAnyKey(ctx);
    return Abandon(ctx);
}

CheckResult ReportUnknownDestination(Context& ctx, const TrafficMessage& m,
                                     std::string_view flagLine) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    Line(ctx, SetBlinkingPromptColours, "ERROR IN ROUTING LINE");
    Line(ctx, SetPromptColours);
    ctx.screen.PrintLine("IN THE MESSAGE IDENTIFIED:");
    NumberLineAtColumn5(ctx, m.numberLine);
    ctx.screen.PrintLine();
    Print(ctx, SetPromptColours, "DESTINATION ");
    Print(ctx, SetBlinkingTextColours, "&" + std::string(From(flagLine, 5)));
    Line(ctx, SetPromptColours, " NOT FOUND IN SET-UP PARAMETERS");
    SetTextColours(ctx);
    WaitAnyKey(ctx);
    return Abandon(ctx);
}

CheckResult ReportNumberLine(Context& ctx, const TrafficMessage& m) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    Print(ctx, SetPromptColours, "MESSAGE IDENTIFIED AS: ");
    Line(ctx, SetTextColours, m.numberLine);
    ctx.screen.PrintLine();
    SetPromptColours(ctx);
    ctx.screen.PrintLine("HAS AN ERROR IN MSG NUMBER LINE");
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("'NR' MUST BE SPELLED CORRECTLY AND MUST BE SEPARATED");
    ctx.screen.PrintLine("FROM THE ACTUAL MESSAGE NUMBER BY A SPACE");
    Line(ctx, SetTextColours);
    ctx.screen.PrintLine("FILE MUST BE RE-EDITED");
    WaitAnyKey(ctx);
    return Abandon(ctx);
}

[[noreturn]] void ReportMissingBt(Context& ctx, const TrafficMessage& m) {
    AlarmTone(ctx);
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "E R R O R");
    Line(ctx, SetPromptColours);
    ctx.screen.Print("IN MESSAGE IDENTIFIED: ");
    ctx.screen.PrintLine(m.numberLine);
    ctx.screen.PrintLine();
    Line(ctx, SetTextColours, "MISSING 'BT' OR 'BT' IS NOT ON SEPARATE LINE AS REQUIRED");
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "FILE MUST BE RE-EDITED");
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

[[noreturn]] void ReportBadDateTimeGroup(Context& ctx, const TrafficMessage& m) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    ctx.screen.PrintLine("BAD DATE-TIME-GROUP IN MESSAGE:");
    ctx.screen.PrintLine(m.numberLine);
    WaitAnyKey(ctx);
    EndProgram(ctx);
}

[[noreturn]] void ReportFromLine(Context& ctx, std::string_view fromLine, std::string_view f,
                                 std::string_view message) {
    if (!f.starts_with("FM")) {
        ctx.screen.Clear();
        Print(ctx, SetPromptColours, "MESSAGE: ");
        Line(ctx, SetTextColours, message);
        Line(ctx, SetPromptColours, "'FROM' LINE READS:");
        Line(ctx, SetBlinkingPromptColours, fromLine);
        ctx.screen.PrintLine();
        Print(ctx, SetTextColours, "'FROM' LINE MUST BEGIN WITH THE PROSIGN ");
        Line(ctx, SetPromptColours, "'FM'");
        SetTextColours(ctx);
    } else if (Trim(f.substr(2)).empty() || (f.size() > 12 && !Contains(f, "/"))) {
        Line(ctx, SetBlinkingPromptColours, "NO STATION OF ORIGIN");
        Print(ctx, SetPromptColours, "MESSAGE: ");
        Line(ctx, SetTextColours, message);
        Line(ctx, SetPromptColours, "'FROM' LINE READS:");
        Line(ctx, SetTextColours, fromLine);
        ctx.screen.PrintLine();
        ctx.screen.PrintLine();
        Line(ctx, SetPromptColours,
             "STATION OF ORIGIN MUST APPEAR [WITH OPTIONAL GEOGRAPHIC LOCATION]");
        ctx.screen.Print("AS THE LAST ENTRY ON THE 'FM' LINE, AND MUST BE PRECEDED BY '");
        Print(ctx, SetBlinkingPromptColours, "/");
        Line(ctx, SetPromptColours, "'");
    } else {
        Line(ctx, SetBlinkingPromptColours, "ERROR IN STATION OF ORIGIN");
        Print(ctx, SetPromptColours, "MESSAGE: ");
        Line(ctx, SetTextColours, message);
        Line(ctx, SetPromptColours, "'FROM LINE' READS:");
        Line(ctx, SetTextColours, f);
        Line(ctx, SetPromptColours);
        AlarmTone(ctx);
        ctx.screen.PrintLine("FIRST TWO LETTERS IN CALLSIGN OF STATION OF ORIGIN MUST BE ONE");
        ctx.screen.PrintLine("OF THE FOLLOWING COMBINATIONS:");
        ctx.screen.PrintLine();
        Line(ctx, SetTextColours, "     AA, AB, AC, AE, AF, AG, AL, NN");
        ctx.screen.PrintLine();
        Line(ctx, SetPromptColours);
        ctx.screen.PrintLine("EDIT THE TRAFFIC AND RE-RUN 'TFCDESK'");
        ctx.screen.PrintLine();
        WaitAnyKey(ctx);
        TerminateProgram(ctx);
    }
    AlarmTone(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

[[noreturn]] void ReportInvalidStationOfOrigin(Context& ctx) {
    ctx.screen.Clear();
    SetPromptColours(ctx);
    AlarmTone(ctx);
    ctx.screen.PrintLine("STATION OF ORIGIN NOT A VALID VESK CALL SIGN");
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("RE-EDIT TRAFFIC FILE AND RE-RUN TFCDESK");
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

[[noreturn]] void ReportTooManyMessages(Context& ctx) {
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "TOO MANY MESSAGES IN FILE");
    Line(ctx, SetPromptColours);
    ctx.screen.PrintLine("SEPARATE THE FILE INTO SMALLER FILES, EACH WITH NO MORE THAN");
    ctx.screen.PrintLine("  100 MESSAGES");
    AlarmTone(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

void CountLine(Context& ctx, CheckingPass& pass, std::string_view line) {
    if (line.starts_with("*** ")) ++pass.routingLineCount;
    if (line.starts_with("NNNN") && ++pass.endLineCount > MaxMessagesPerFile)
        ReportTooManyMessages(ctx);
}

}  // namespace

CheckResult CheckMessage(Context& ctx, TrafficMessage& message) {
    const std::string first = message.lines.empty() ? std::string() : message.lines[0];
    if (!first.starts_with("*** ") && first.starts_with("NNNN")) ReportEndLineOnly(ctx);

    RecogniseLines(message);
    TrafficMessage& m = message;
    // Each line that became the number line on the way is checked, in order.
    for (int i = 1; i <= static_cast<int>(m.lines.size()); ++i) {
        if (m.precedenceLineIndex != 0 && i > m.precedenceLineIndex) break;
        const std::string& line = m.lines[i - 1];
        if (Contains(line, "DE ") && HasInstructionsInNumberLine(line))
            ReportInstructionsInNumberLine(ctx, line);
    }
    if (m.groupCountLineIndex == 0) ReportMissingGroupCount(ctx, m);
    const std::string secondLine = m.lines.size() > 1 ? m.lines[1] : std::string();
    if (m.fromLine.starts_with("FM"))
        m.stationOfOrigin = StationOfOrigin(ctx, m.fromLine, secondLine);
    MarkInstructions(m);

    if (!first.starts_with("*** ")) return ReportRoutingLine(ctx, m);
    std::string destination = Upper(m.destinationName);
    // A flag line without a name would otherwise match the first destination of all.
    bool known =
        !destination.empty() &&
        std::any_of(ctx.config.destinations.begin(), ctx.config.destinations.end(),
                    [&](const Destination& d) { return (d.name + " ").starts_with(destination); });
    if (!known) return ReportUnknownDestination(ctx, m, Trim(first));
    if (m.numberLine.starts_with("DE ") && !Contains(m.numberLine, " NR "))
        return ReportNumberLine(ctx, m);
    m.receivedNumber = ReceivedNumber(m.numberLine);
    m.receivedIdentification = ReceivedIdentification(m.numberLine);
    if (m.firstBtIndex == 0 || m.secondBtIndex == 0) ReportMissingBt(ctx, m);
    if (!IsValidDateTimeGroup(m.dateTimeGroup, ctx.months, ctx.clock.Today().year))
        ReportBadDateTimeGroup(ctx, m);
    m.stationOfOrigin = StationOfOrigin(ctx, m.fromLine, secondLine);
    return CheckResult::Passed;
}

std::string StationOfOrigin(Context& ctx, std::string_view fromLine, std::string_view numberLine) {
    std::string f = CollapseBlanks(fromLine);
    if (f.size() < 3 || !f.starts_with("FM ")) ReportFromLine(ctx, fromLine, f, numberLine);
    // A doubled slash ends a relay path; the station of origin follows the last slash.
    if (Contains(f, "//")) f = "FM " + f.substr(f.rfind('/') + 1);

    std::string candidate;
    if (f.find_last_not_of(' ') + 1 < 14) {
        size_t end = f.find_first_of("/ ", 3);
        candidate = f.substr(3, end == npos ? npos : end - 3);
    } else if (!Contains(f, "/")) {
        candidate = f.substr(3, 7);
    } else {
        size_t start = f.find_first_not_of("/ ", f.rfind('/') + 1);
        if (start != npos) candidate = f.substr(start);
    }
    if (!IsValidCallSign(candidate)) ReportInvalidStationOfOrigin(ctx);
    candidate = candidate.substr(0, candidate.find('/'));
    candidate = candidate.substr(0, candidate.find(' '));
    return candidate.substr(0, 7);
}

void ReportGroupCountDiscrepancies(Context& ctx) {
    ctx.screen.PrintLine();
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "MAKE CORRECTIONS IN TRAFFIC FILE AND RUN TFCDESK AGAIN");
    SetTextColours(ctx);
    AlarmTone(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

CheckResult RunCheckingPass(Context& ctx, const std::vector<std::string>& fileLines,
                            CheckingPass& pass) {
    TrafficFile file = SplitTrafficFile(fileLines);
    for (const std::vector<std::string>& lines : file.messages) {
        // Lines are counted as read, before normalising: "***" alone is no routing line.
        for (const std::string& line : lines) CountLine(ctx, pass, line);
        TrafficMessage message = LoadMessage(lines);
        if (CheckMessage(ctx, message) == CheckResult::Abandoned) return CheckResult::Abandoned;
        pass.messages.push_back(std::move(message));
    }
    for (const std::string& line : file.leftover) CountLine(ctx, pass, line);
    pass.linesAfterLastEnd = static_cast<int>(file.leftover.size());
    if (pass.routingLineCount != pass.endLineCount) {
        AlarmTone(ctx);
        ctx.screen.PrintLine("NUMBER OF ROUTING LINES NOT THE SAME AS NUMBER OF 'NNNN' LINES");
        WaitAnyKey(ctx);
    }
    return CheckResult::Passed;
}
