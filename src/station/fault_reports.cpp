// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/fault_reports.h"

#include <algorithm>
#include <stdexcept>

#include "base/number_text.h"
#include "console/kit.h"

namespace {

using Colours = void (*)(Console&);

void Print(Context& ctx, Colours colours, std::string_view text) {
    colours(ctx);
    ctx.screen.Print(text);
}

// Without a text this prints an empty line, and the reports use it that way to switch colours for
// the plain lines that follow.
void Line(Context& ctx, Colours colours, std::string_view text = {}) {
    colours(ctx);
    ctx.screen.PrintLine(text);
}

// The number line as the reports show it, from column 5.
void NumberLineAtColumn5(Context& ctx, std::string_view numberLine) {
    SetTextColours(ctx);
    // Only the column changes: the row is the one the cursor is already in, so the caller must
    // have ended the line before. Text colours stay in force afterwards.
    ctx.screen.Locate(ctx.screen.Row(), 5);
    ctx.screen.PrintLine(numberLine);
}

// Positions count from 1: position 5 of "ABCDEFG" gives "EFG", and position 5 of a text of four
// characters gives an empty view. Position 0 must not be passed, as position - 1 would wrap round
// and substr would throw. The result points into the caller's text and must not outlive it.
std::string_view From(std::string_view text, size_t position) {
    return position > text.size() ? std::string_view{} : text.substr(position - 1);
}

// The fault is not used, but the parameter has to stay: all the report functions share the one
// signature that the table's function pointer calls.
void ShowEndLineOnly(Context& ctx, const Fault&) {
    AlarmTone(ctx);
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "E R R O R");
    Line(ctx, SetPromptColours, "FIRST LINE IN FILE IS NOT A FLAG LINE");
    ctx.screen.PrintLine();
    Line(ctx, SetTextColours, "FILE MUST BE RE-EDITED");
    ctx.screen.PrintLine();
}

void ShowInstructionsInNumberLine(Context& ctx, const Fault& f) {
    ctx.screen.Clear();
    Line(ctx, SetPromptColours, "ERROR IN NUMBER LINE OF MESSAGE IDENTIFIED AS:");
    // This report identifies the message by f.line, the faulty number line itself, where the
    // others that name a message show f.message.
    Line(ctx, SetTextColours, f.line);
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
}

// Uses both texts of the fault: f.message to identify the message and f.line as what stands for
// the group-count line.
void ShowNoGroupCountLine(Context& ctx, const Fault& f) {
    AlarmTone(ctx);
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "GROUP-COUNT ERROR");
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "IN MESSAGE IDENTIFIED:");
    Line(ctx, SetTextColours, f.message);
    ctx.screen.PrintLine();
    Print(ctx, SetPromptColours, "GROUP-COUNT LINE: ");
    // The position of a group-count line that was not found.
    Line(ctx, SetTextColours, "LINE NO. " + NumberText(0) + ",  " + f.line);
    Line(ctx, SetPromptColours, "SYNTAX ERROR IN GROUP COUNT LINE OR GROUP COUNT LINE NOT FOUND");
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("EDIT THE TRAFFIC FILE AND TRY AGAIN!");
    Line(ctx, SetBlinkingPromptColours, "PROGRAM TERMINATED");
}

void ShowFromLineWithoutFm(Context& ctx, const Fault& f) {
    ctx.screen.Clear();
    Print(ctx, SetPromptColours, "MESSAGE: ");
    Line(ctx, SetTextColours, f.message);
    Line(ctx, SetPromptColours, "'FROM' LINE READS:");
    Line(ctx, SetBlinkingPromptColours, f.line);
    ctx.screen.PrintLine();
    Print(ctx, SetTextColours, "'FROM' LINE MUST BEGIN WITH THE PROSIGN ");
    Line(ctx, SetPromptColours, "'FM'");
    // Resets the colours after the highlighted prosign, so that whatever is printed next is in
    // text colours.
    SetTextColours(ctx);
    AlarmTone(ctx);
}

// The heading of a report on the station of origin, the message and its FM line.
void ShowOriginHeading(Context& ctx, std::string_view heading, std::string_view reads,
                       const Fault& f) {
    // The screen is not cleared here or by the two reports that use this heading, so they appear
    // below what is already shown. Text colours are in force on return.
    Line(ctx, SetBlinkingPromptColours, heading);
    Print(ctx, SetPromptColours, "MESSAGE: ");
    Line(ctx, SetTextColours, f.message);
    Line(ctx, SetPromptColours, reads);
    Line(ctx, SetTextColours, f.line);
}

void ShowNoStationOfOrigin(Context& ctx, const Fault& f) {
    ShowOriginHeading(ctx, "NO STATION OF ORIGIN", "'FROM' LINE READS:", f);
    ctx.screen.PrintLine();
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours,
         "STATION OF ORIGIN MUST APPEAR [WITH OPTIONAL GEOGRAPHIC LOCATION]");
    // Printed in the prompt colours left by the line above; only the slash between the quotes
    // blinks.
    ctx.screen.Print("AS THE LAST ENTRY ON THE 'FM' LINE, AND MUST BE PRECEDED BY '");
    Print(ctx, SetBlinkingPromptColours, "/");
    Line(ctx, SetPromptColours, "'");
    AlarmTone(ctx);
}

void ShowBadFromLine(Context& ctx, const Fault& f) {
    ShowOriginHeading(ctx, "ERROR IN STATION OF ORIGIN", "'FROM LINE' READS:", f);
    // Ends the heading with an empty line and puts the two plain lines below in prompt colours;
    // the list of prefixes then stands out in text colours.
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
}

void ShowOriginNotACallSign(Context& ctx, const Fault&) {
    ctx.screen.Clear();
    SetPromptColours(ctx);
    AlarmTone(ctx);
    ctx.screen.PrintLine("STATION OF ORIGIN NOT A VALID VESK CALL SIGN");
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("RE-EDIT TRAFFIC FILE AND RE-RUN TFCDESK");
}

// The numbered causes are fixed text: the fault does not say which of them applies, and f.line is
// not shown. Only the message is named, from column 5.
void ShowNoRoutingLine(Context& ctx, const Fault& f) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    ctx.screen.PrintLine();
    Line(ctx, SetBlinkingPromptColours, "ROUTING LINE ERROR");
    Line(ctx, SetPromptColours);
    ctx.screen.PrintLine("IN THE MESSAGE IDENTIFIED:");
    NumberLineAtColumn5(ctx, f.message);
    // Needed because NumberLineAtColumn5 leaves text colours in force, and the label below is a
    // plain print.
    Line(ctx, SetPromptColours);
    ctx.screen.Print("ROUTING LINE: ");
    Line(ctx, SetTextColours, "NONE FOUND or CONTAINS SYNTAX ERROR");
    ctx.screen.PrintLine();
    SetPromptColours(ctx);
    // The empty entry in the list prints as a blank line before the closing advice.
    for (std::string_view text : {"ONE OF THE FOLLOWING HAS OCCURRED:",
                                  "  1. FIRST LINE OF TRAFFIC FILE IS NOT THE FIRST ROUTING LINE.",
                                  "  2. ROUTING LINE CONTAINS AN ERROR.",
                                  "  3. ROUTING LINES HAVE NOT BEEN ADDED TO EACH MESSAGE.",
                                  "  4. EXTRA DATA OR BLANK LINE APPEARS BEFORE ROUTING LINE.", "",
                                  "NO EXTRA INFORMATION IS ALLOWED AHEAD OF FIRST ROUTING LINE.",
                                  "  CHECK EDITING OF TRAFFIC."})
        ctx.screen.PrintLine(text);
    SetTextColours(ctx);
}

void ShowUnknownDestination(Context& ctx, const Fault& f) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    Line(ctx, SetBlinkingPromptColours, "ERROR IN ROUTING LINE");
    Line(ctx, SetPromptColours);
    ctx.screen.PrintLine("IN THE MESSAGE IDENTIFIED:");
    NumberLineAtColumn5(ctx, f.message);
    ctx.screen.PrintLine();
    Print(ctx, SetPromptColours, "DESTINATION ");
    // The destination is taken from the fifth character of the line to its end, with "&" put
    // before it: "1234NAME" shows as "&NAME". A line of four characters or fewer shows "&" alone.
    // The view is copied into a string because a string and a string_view cannot be joined with +.
    Print(ctx, SetBlinkingTextColours, "&" + std::string(From(f.line, 5)));
    Line(ctx, SetPromptColours, " NOT FOUND IN SET-UP PARAMETERS");
    SetTextColours(ctx);
}

void ShowNumberLineWithoutNr(Context& ctx, const Fault& f) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    Print(ctx, SetPromptColours, "MESSAGE IDENTIFIED AS: ");
    Line(ctx, SetTextColours, f.message);
    ctx.screen.PrintLine();
    SetPromptColours(ctx);
    ctx.screen.PrintLine("HAS AN ERROR IN MSG NUMBER LINE");
    ctx.screen.PrintLine();
    ctx.screen.PrintLine("'NR' MUST BE SPELLED CORRECTLY AND MUST BE SEPARATED");
    ctx.screen.PrintLine("FROM THE ACTUAL MESSAGE NUMBER BY A SPACE");
    // Prints the empty line and changes to text colours for the closing line.
    Line(ctx, SetTextColours);
    ctx.screen.PrintLine("FILE MUST BE RE-EDITED");
}

void ShowMissingBt(Context& ctx, const Fault& f) {
    AlarmTone(ctx);
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "E R R O R");
    Line(ctx, SetPromptColours);
    ctx.screen.Print("IN MESSAGE IDENTIFIED: ");
    ctx.screen.PrintLine(f.message);
    ctx.screen.PrintLine();
    Line(ctx, SetTextColours, "MISSING 'BT' OR 'BT' IS NOT ON SEPARATE LINE AS REQUIRED");
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "FILE MUST BE RE-EDITED");
    ctx.screen.PrintLine();
}

// Sets no colours of its own, so both lines appear in those in force when the fault was found.
void ShowBadDateTimeGroup(Context& ctx, const Fault& f) {
    ctx.screen.Clear();
    AlarmTone(ctx);
    ctx.screen.PrintLine("BAD DATE-TIME-GROUP IN MESSAGE:");
    ctx.screen.PrintLine(f.message);
}

void ShowTooManyMessages(Context& ctx, const Fault&) {
    ctx.screen.Clear();
    Line(ctx, SetBlinkingPromptColours, "TOO MANY MESSAGES IN FILE");
    Line(ctx, SetPromptColours);
    ctx.screen.PrintLine("SEPARATE THE FILE INTO SMALLER FILES, EACH WITH NO MORE THAN");
    ctx.screen.PrintLine("  100 MESSAGES");
    AlarmTone(ctx);
}

// Leaves the screen as it is and adds one line at the cursor. It is the only report whose outcome
// is GoOn, so the caller carries on after the key.
void ShowRoutingCountsDiffer(Context& ctx, const Fault&) {
    AlarmTone(ctx);
    ctx.screen.PrintLine("NUMBER OF ROUTING LINES NOT THE SAME AS NUMBER OF 'NNNN' LINES");
}

// Does not clear the screen: the closing advice goes two empty lines below the cursor, and
// anything shown before it can still be read while the key is awaited.
void ShowGroupCountDiscrepancies(Context& ctx, const Fault&) {
    ctx.screen.PrintLine();
    ctx.screen.PrintLine();
    Line(ctx, SetPromptColours, "MAKE CORRECTIONS IN TRAFFIC FILE AND RUN TFCDESK AGAIN");
    SetTextColours(ctx);
    AlarmTone(ctx);
}

// What follows a report's key wait.
enum class Outcome {
    Terminate,  // "PROGRAM TERMINATED"
    End,        // the program ends, the report stays on the screen
    Abandon,    // back to the main menu
    GoOn,       // a warning only
};

// One row of the table below: which fault it answers, the function that draws the screen, and what
// happens after the key. The function only draws; waiting and ending are left to ReportFault, so a
// new report needs neither.
struct Report {
    CheckFault fault;
    void (*show)(Context&, const Fault&);
    Outcome outcome;
};

// Every fault's report screen, in the order the checks find them, and what follows it.
constexpr Report Reports[] = {
    {CheckFault::GroupCountDiscrepancies, ShowGroupCountDiscrepancies, Outcome::Terminate},
    {CheckFault::TooManyMessages, ShowTooManyMessages, Outcome::Terminate},
    {CheckFault::EndLineOnly, ShowEndLineOnly, Outcome::Terminate},
    {CheckFault::InstructionsInNumberLine, ShowInstructionsInNumberLine, Outcome::Terminate},
    {CheckFault::NoGroupCountLine, ShowNoGroupCountLine, Outcome::Terminate},
    {CheckFault::FromLineWithoutFm, ShowFromLineWithoutFm, Outcome::Terminate},
    {CheckFault::NoStationOfOrigin, ShowNoStationOfOrigin, Outcome::Terminate},
    {CheckFault::BadFromLine, ShowBadFromLine, Outcome::Terminate},
    {CheckFault::OriginNotACallSign, ShowOriginNotACallSign, Outcome::Terminate},
    {CheckFault::NoRoutingLine, ShowNoRoutingLine, Outcome::Abandon},
    {CheckFault::UnknownDestination, ShowUnknownDestination, Outcome::Abandon},
    {CheckFault::NumberLineWithoutNr, ShowNumberLineWithoutNr, Outcome::Abandon},
    {CheckFault::MissingBt, ShowMissingBt, Outcome::Terminate},
    {CheckFault::BadDateTimeGroup, ShowBadDateTimeGroup, Outcome::End},
    {CheckFault::RoutingCountsDiffer, ShowRoutingCountsDiffer, Outcome::GoOn},
};

}  // namespace

// Looks the fault up in Reports by its kind, and the first row that matches counts. A new
// CheckFault value needs a row there, or this throws before anything is shown.
CheckResult ReportFault(Context& ctx, const Fault& fault) {
    // Must come before the search, because None has no row and would end in the logic_error.
    if (fault.kind == CheckFault::None) return CheckResult::Passed;
    const Report* report = std::find_if(std::begin(Reports), std::end(Reports),
                                        [&](const Report& r) { return r.fault == fault.kind; });
    if (report == std::end(Reports)) throw std::logic_error("a fault without its report");
    report->show(ctx, fault);
    // The wait comes before the outcome, since Abandon writes its own notice to the screen and the
    // report has to be read first.
    WaitAnyKey(ctx);
    switch (report->outcome) {
        case Outcome::Terminate:
            // There is no break here or after EndProgram because both calls end the program by
            // throwing. If either returned, control would run on into the next case.
            TerminateProgram(ctx, 1);
        case Outcome::End:
            EndProgram(ctx);
        case Outcome::Abandon:
            ShowPleaseWait(ctx);
            // Unlike the two endings above, this leaves it to the caller to stop: work on the file
            // has to be given up when Abandoned comes back.
            return CheckResult::Abandoned;
        case Outcome::GoOn:
            break;
    }
    // A warning gives the same result as no fault at all, so the caller cannot tell the two apart.
    return CheckResult::Passed;
}

// OriginOf sees only the FM line, so the number line is added to its fault here for the report to
// show. ReportFault is called in either case and does nothing when the kind is None.
std::string StationOfOrigin(Context& ctx, std::string_view fromLine, std::string_view numberLine) {
    Origin origin = OriginOf(fromLine);
    origin.fault.message = numberLine;
    // The result is not looked at: a fault whose row says Terminate throws out of this call, and
    // the station below is then never returned.
    ReportFault(ctx, origin.fault);
    return origin.station;
}
