// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/colours.h"

#include "console/kit.h"
#include "station/station_config_file.h"

namespace {

// One step, cyclic over 0 to range - 1; a step onto the forbidden colour takes one more.
int16_t StepColour(int value, int direction, int range, int forbidden) {
    // Adding range keeps the sum from going negative, as % would then give a negative result: from
    // 0 one step left is (0 - 1 + 16) % 16 = 15.
    value = (value + direction + range) % range;
    // One more step is enough, because a single colour is forbidden: from 6 to the right with 7
    // forbidden gives 8.
    if (value == forbidden) value = (value + direction + range) % range;
    return static_cast<int16_t>(value);
}

// Uses the colours now in the configuration, so a redraw after each step shows the change at once.
void ShowSample(Context& ctx) {
    Screen& s = ctx.screen;
    s.Locate(4, 10);
    SetPromptColours(ctx);
    s.Print("PROMPT COLOR");
    s.Locate(5, 10);
    SetTextColours(ctx);
    s.Print("TEXT COLOR");
}

void BlankRow(Context& ctx, int row) {
    ctx.screen.Locate(row, 1);
    // Leaves the cursor at the start of the row, where the caller prints next.
    ctx.screen.Print(std::string(70, ' '));
    ctx.screen.Locate(row, 1);
}

}  // namespace

void EditColours(Context& ctx) {
    Screen& s = ctx.screen;
    StationConfig& c = ctx.config;
    const int16_t startPrompt = c.settings.promptColour, startText = c.settings.textColour,
                  startBackground = c.settings.backgroundColour;
    for (;;) {
        s.Clear();
        ShowSample(ctx);
        s.Locate(20, 1);
        SetPromptColours(ctx);
        s.Print("EDIT PROMPT COLOR, TEXT COLOR OR BACKGROUND (P/T/B)? ");
        SetTextColours(ctx);
        char choice = UpperChar(ReadKey(ctx));
        if (choice != 'P' && choice != 'T' && choice != 'B') return;

        bool chosen = false;
        while (!chosen) {
            SetPromptColours(ctx);
            s.Clear();
            ShowSample(ctx);
            BlankRow(ctx, 20);
            s.Locate(22, 1);
            SetTextColours(ctx);
            s.Print("USE LFT-ARROW OR RT-ARROW TO CHANGE COLOR ");
            Key key = ReadKey(ctx);
            if (key.extended) {
                // An extended key other than the two arrows gives 0 and only redraws the sample.
                int direction = key.code == keys::Right ? 1 : key.code == keys::Left ? -1 : 0;
                if (direction == 0) continue;
                // The text colour is kept off the background; the background may meet the prompt
                // colour.
                if (choice == 'P')
                    c.settings.promptColour = StepColour(c.settings.promptColour, direction, 16,
                                                         c.settings.backgroundColour);
                if (choice == 'T')
                    c.settings.textColour = StepColour(c.settings.textColour, direction, 16,
                                                       c.settings.backgroundColour);
                // The background has 8 colours and the text 16, so a text colour from 8 to 15
                // never makes the background skip one.
                if (choice == 'B')
                    c.settings.backgroundColour = StepColour(c.settings.backgroundColour, direction,
                                                             8, c.settings.textColour);
                continue;
            }
            if (key.code != keys::Enter) {
                ConsoleBell(ctx);
                continue;
            }
            BlankRow(ctx, 22);
            SetPromptColours(ctx);
            s.Print("MAKE COLOR CHANGES PERMANENT (Y/N)? ");
            SetTextColours(ctx);
            char answer = UpperChar(ReadKey(ctx));
            if (answer == 'Y') return;
            // Restores all three colours as they were on entry, so N also undoes earlier rounds of
            // the outer loop.
            if (answer == 'N') {
                c.settings.promptColour = startPrompt;
                c.settings.textColour = startText;
                c.settings.backgroundColour = startBackground;
                SaveStationConfig(ctx);
            }
            // Reached for every answer but Y: the question P/T/B comes again, and after a key
            // other than N the stepped colours stay in place.
            chosen = true;
        }
    }
}
