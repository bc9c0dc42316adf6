// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/destinations.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/destination_name.h"
#include "station/station_config_file.h"

namespace {

// Count, name: four entries fill a screen line.
void ListDestinations(Context& ctx) {
    for (const Destination& d : ctx.config.destinations) {
        char count[16];
        std::snprintf(count, sizeof count, "%3d", d.sentCount);
        std::string name = d.name + " ";
        if (name.size() < 8) name.resize(8, ' ');
        ctx.screen.Print(std::string(count) + " " + name + std::string(8, ' '));
    }
    ctx.screen.EndLine();
}

// "DESTINATION FILE NAME " name and the outcome, then the reason; waits for a key.
void Refuse(Context& ctx, const std::string& name, std::string_view outcome,
            std::string_view reason) {
    AlarmTone(ctx);
    SetPromptColours(ctx);
    ctx.screen.Print("DESTINATION FILE NAME ");
    SetTextColours(ctx);
    ctx.screen.Print(name);
    SetPromptColours(ctx);
    ctx.screen.PrintLine(outcome);
    SetTextColours(ctx);
    ctx.screen.PrintLine(reason);
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
}

void AddDestination(Context& ctx) {
    Screen& s = ctx.screen;
    DestinationList& list = ctx.config.destinations;
    s.Clear();
    if (list.size() >= MaxDestinations) {
        s.PrintLine("THE MAXIMUM NUMBER (70) OF DESTINATION FILES ALREADY EXIST.");
        s.PrintLine();
        WaitAnyKey(ctx);
        return;
    }
    ListDestinations(ctx);
    s.PrintLine();
    SetPromptColours(ctx);
    std::string name = Upper(
        AskLine(ctx, "NAME OF DESTINATION FILE TO ADD (7 characters max.) ", AnswerColours::Text));
    if (name.empty()) return;
    if (std::string_view fault = DestinationNameFault(list, name); !fault.empty())
        return Refuse(ctx, name, " NOT ADDED", fault);
    // In front of the fixed tail; a shorter hand-made list is all tail, and the name
    // goes first, so that PHONED stays last.
    size_t at = list.size() >= DestinationTailSize ? list.size() - DestinationTailSize : 0;
    list.insert(list.begin() + static_cast<long>(at), Destination{name, 0});
    SortDestinations(list);
    // The configuration is then what the file holds; a failed save was reported and
    // leaves the name in memory for the next save.
    if (SaveStationConfig(ctx)) LoadStationConfig(ctx);
}

void DeleteDestination(Context& ctx) {
    Screen& s = ctx.screen;
    DestinationList& list = ctx.config.destinations;
    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine("PRESENT FILES ARE:");
    SetTextColours(ctx);
    ListDestinations(ctx);
    s.PrintLine();
    SetPromptColours(ctx);
    std::string typed =
        Upper(AskLine(ctx, "NAME OF DESTINATION FILE TO DELETE ", AnswerColours::Text));
    if (typed.empty()) return;
    s.Clear();
    // The typed text is a prefix of the name: "A" selects the first name that begins with A.
    auto found = std::find_if(list.begin(), list.end(), [&](const Destination& d) {
        return (d.name + " ").starts_with(typed);
    });
    if (found == list.end()) {
        AlarmTone(ctx);
        SetPromptColours(ctx);
        s.Print("DESTINATION FILE NAME ");
        SetTextColours(ctx);
        s.Print(typed);
        SetPromptColours(ctx);
        s.PrintLine(" NOT FOUND");
        WaitAnyKey(ctx);
        SetTextColours(ctx);
        return;
    }
    // Without the tail the next start-up would refuse the configuration.
    if (list.end() - found <= DestinationTailSize)
        return Refuse(ctx, found->name, " CANNOT BE DELETED",
                      "THE LAST THREE NAMES OF THE LIST ARE ALWAYS KEPT.");
    if (found->sentCount != 0) {
        AlarmTone(ctx);
        SetPromptColours(ctx);
        s.PrintLine("TRAFFIC HAS BEEN SENT TO THIS DESTINATION.");
        s.PrintLine();
        s.Print("NUMBER OF MESSAGES SENT: ");
        SetTextColours(ctx);
        s.PrintLine(NumberText(found->sentCount));
        SetPromptColours(ctx);
        s.PrintLine();
        s.PrintLine("RECORD THIS NUMBER FOR POSSIBLE REPORTING PURPOSES.");
        s.PrintLine();
    }
    SetPromptColours(ctx);
    s.Print("FILE NAME TO BE DELETED: ");
    SetTextColours(ctx);
    s.PrintLine(found->name + " ");
    SetPromptColours(ctx);
    s.Print("DELETE (Y/N) ");
    SetTextColours(ctx);
    if (UpperChar(ReadKey(ctx)) != 'Y') return;
    list.erase(found);
    SaveStationConfig(ctx);
}

}  // namespace

void EditDestinations(Context& ctx) {
    for (;;) {
        ctx.screen.Clear();
        ShowForm(ctx, Form::DestinationMenu);
        ShowChoicePrompt(ctx, Form::DestinationMenu, PromptCursor::OnMark);
        Key key = ReadKey(ctx);
        if (IsEsc(key)) return;
        switch (UpperChar(key)) {
            case 'A':
                return AddDestination(ctx);
            case 'D':
                return DeleteDestination(ctx);
            case 'R':
                return;
            default:
                break;
        }
    }
}
