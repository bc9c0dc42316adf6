// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_menu.h"

#include <string>

#include "checks/duplicate_check.h"
#include "checks/find_message.h"
#include "checks/group_count.h"
#include "checks/traffic_on_hand.h"
#include "checks/zip_codes.h"
#include "console/forms.h"
#include "console/kit.h"
#include "msglog/log_edit.h"
#include "msglog/log_sent.h"
#include "msglog/message_register.h"
#include "msglog/traffic_analysis.h"
#include "shell/check_log_size.h"
#include "shell/colours.h"
#include "shell/destinations.h"
#include "shell/directory.h"
#include "shell/next_message.h"
#include "shell/setup.h"
#include "station/station_config_file.h"
#include "traffic/refile.h"

namespace {

// The log-size warning comes first, so that a nearly full log is seen before more
// traffic is refiled into it.
void Refile(Context& ctx) {
    CheckLogSize(ctx);
    RefileMenu(ctx);
}

// The distribution stays on the screen until the operator has read it. F1 leaves an
// empty line more above the key prompt than the hidden key "*".
void TrafficDisposition(Context& ctx) {
    ShowTrafficDisposition(ctx);
    ctx.screen.PrintLine();
    WaitAnyKey(ctx);
}

void TrafficDispositionStar(Context& ctx) {
    ShowTrafficDisposition(ctx);
    WaitAnyKey(ctx);
}

struct MenuCommand {
    Key key;  // letters in upper case; F1, F2 and F3 as extended keys
    void (*run)(Context&);
};

// The commands of the main menu. A command is one line here: its key and the
// procedure that runs it. Every command returns to the menu, which is redrawn.
const MenuCommand Commands[] = {
    {CharKey('R'), Refile},
    {CharKey('G'), GroupCountCommand},
    {CharKey('L'), LogTrafficSent},
    {CharKey('T'), TrafficOnHandCommand},
    {CharKey('C'), DuplicateCheckCommand},
    {CharKey('Z'), ZipCodeCommand},
    {CharKey('F'), FindMessageCommand},
    {CharKey('D'), ShowDirectory},
    {CharKey('A'), PrintTrafficAnalysis},
    {CharKey('N'), ShowNextMessageNumber},
    {ExtendedKey(keys::F1), TrafficDisposition},
    {CharKey('*'), TrafficDispositionStar},
    {CharKey('E'), EditLogMenu},
    {CharKey('P'), PrintMessageRegister},
    {CharKey('S'), ShowSetup},
    {ExtendedKey(keys::F2), EditColours},
    {ExtendedKey(keys::F3), EditDestinations},
    {CharKey('Q'), Quit},
};

const MenuCommand* FindCommand(Key key) {
    for (const MenuCommand& command : Commands)
        if (command.key == key) return &command;
    return nullptr;
}

void DrawMainMenu(Context& ctx) {
    SetTextColours(ctx);
    ctx.screen.Clear();
    ctx.screen.ResetWindow();
    ShowForm(ctx, Form::StatusLine);
    ShowForm(ctx, Form::MainMenu);
}

// Reads keys until one names a command; invalid keys only refresh the prompt.
const MenuCommand& ChooseCommand(Context& ctx) {
    Screen& s = ctx.screen;
    const int promptRow = FormData(Form::MainMenu, true).promptRow;
    for (;;) {
        s.Locate(promptRow - 1, 30);
        s.Print(std::string(20, ' '));
        s.Locate(promptRow, 1);
        s.Print(std::string(60, ' '));
        ShowChoicePrompt(ctx, Form::MainMenu);
        Key key = ReadKey(ctx);
        if (!key.extended) {
            key = CharKey(UpperChar(key));
            SetTextColours(ctx);
        }
        if (const MenuCommand* command = FindCommand(key)) return *command;
        ShowInvalidEntry(ctx, promptRow);
    }
}

}  // namespace

void RunMainMenu(Context& ctx) {
    for (;;) {
        DrawMainMenu(ctx);
        ChooseCommand(ctx).run(ctx);
    }
}

void Quit(Context& ctx) {
    ctx.screen.Clear();
    bool saved = SaveStationConfigAtEnd(ctx);
    ctx.screen.ResetWindow();
    // The files are set read-only again as the program ends (RunTfcdesk).
    if (saved) TerminateProgram(ctx, 0);
    EndProgram(ctx, 1);
}
