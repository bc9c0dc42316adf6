// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/setup.h"

#include "console/forms.h"
#include "console/kit.h"

namespace {

// 100000 gives "100,000": thousands commas, right-aligned in seven characters.
std::string ThousandsText(long value) {
    // The sign is taken off first, so the comma rule below counts digits only; it goes back in
    // front before the padding.
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come: for 1234567 that
        // is at i = 1 and i = 4, giving "1,234,567". The test i > 0 keeps 100 from becoming
        // ",100".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    if (value < 0) text = "-" + text;
    // Only short texts are padded, so 500 becomes four blanks and "500", while "1,000,000" keeps
    // its nine characters and runs on to the right.
    if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
    return text;
}

// Moves the cursor and changes the colours without putting either back, so the caller must set
// both again before it prints.
void ShowSound(Context& ctx) {
    const StationConfig& c = ctx.config;
    ctx.screen.SetColour(c.settings.promptColour + 16,
                         c.settings.displayMode == "C" ? 6 : c.settings.backgroundColour);
    ctx.screen.Locate(4, 66);
    ctx.screen.Print(" ");
    ctx.screen.Locate(4, 66);
    // The blank after "ON" wipes out the last letter of an "OFF" shown before.
    ctx.screen.Print(c.settings.soundOn != 0 ? "ON " : "OFF");
}

}  // namespace

void ShowSetup(Context& ctx) {
    Screen& s = ctx.screen;
    const StationConfig& c = ctx.config;
    s.Clear();
    ShowForm(ctx, Form::Setup);
    s.Locate(10, 1);
    SetPromptColours(ctx);
    s.Print("DESTINATION FILE NAMES ALLOWED:");
    s.SetColour(c.settings.textColour, 0);
    // The order is that of the form's rows 3 to 7. A value added here needs its row on the form
    // and a higher loop bound below.
    const std::string values[] = {c.stationCall, c.operatorInitials, c.programDirectory,
                                  c.trafficDirectory, ThousandsText(c.maxKeepFileBytes)};
    for (int i = 0; i < 5; ++i) {
        s.Locate(3 + i, 27);
        s.Print(values[i]);
    }
    s.Locate(11, 1);
    SetTextColours(ctx);
    for (const Destination& d : c.destinations) {
        // Each name takes a field of ten: "ABC" becomes "&ABC" and six blanks. A longer name is
        // not cut and pushes the rest of the line along.
        std::string field = "&" + d.name;
        if (field.size() < 10) field.resize(10, ' ');
        s.Print(field);
    }
    s.EndLine();
    s.PrintLine();
    // The row depends on how many lines the destinations took. It is kept because ShowSound moves
    // the cursor up to row 4 on each pass.
    int promptRow = s.Row();
    for (;;) {
        ShowSound(ctx);
        s.Locate(promptRow, 1);
        SetPromptColours(ctx);
        s.Print("Press any Key...");
        SetBlinkingPromptColours(ctx);
        s.Print(" _");
        SetTextColours(ctx);
        Key key = ReadKey(ctx);
        // Alt-F1 changes the setting in memory and goes round again to show it; any other key
        // leaves. Nothing here writes the configuration file.
        if (!(key.extended && key.code == keys::AltF1)) return;
        // Bitwise inversion: -1 and 0 alternate.
        ctx.config.settings.soundOn = static_cast<int16_t>(~ctx.config.settings.soundOn);
    }
}
