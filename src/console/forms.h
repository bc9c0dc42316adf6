// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"

// The stored screen forms. Each exists in a colour and a monochrome version with
// the same place and text.
enum class Form {
    Title,
    StatusLine,
    MainMenu,
    Setup,
    DirectoryMenu,
    DestinationMenu,
    RefileMenu,
    LoggingMenu,
    LogEditMenu,
    EntryFieldMenu,
    LocateChoice,
    LocateBy,
    OutputChoice,
    SearchScope,
    PrintLogTitle,
    FlashLegend,
    ZipNote,
    InputPastEnd,
    Count  // not a form: how many there are
};

inline constexpr int FormCount = static_cast<int>(Form::Count);

// A form decoded: its place, its size and one cell per position, row by row, and where
// it asks for the choice (row 0: it asks for none).
struct ScreenForm {
    int top = 1;
    int left = 1;
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
    int promptRow = 0;
    int promptColumn = 0;
};

// The form in its colour or its monochrome version.
const ScreenForm& FormData(Form form, bool colour);

// Paints the form at its place, in the version displayMode selects ("C" colour,
// anything else monochrome). Touches no cell outside it, nor the cursor or colour.
void ShowForm(Console& ctx, Form form);

// Where the cursor waits for the key after the choice prompt: just after its
// blinking mark, as the kit leaves it, or on the mark itself.
enum class PromptCursor { AfterMark, OnMark };

// "ENTER CHOICE BY LETTER _" where the form asks for its choice.
void ShowChoicePrompt(Console& ctx, Form form, PromptCursor cursor = PromptCursor::AfterMark);

// Asks for the form's choice until a key is one of letters (taken in upper case);
// any other key is an invalid entry on the prompt's row. Returns the letter, or 0 for Esc.
char ReadChoice(Console& ctx, Form form, std::string_view letters,
                PromptCursor cursor = PromptCursor::AfterMark);

// The screen-or-printer choice on a cleared screen: 'S', 'P', or 0 for Esc.
char AskOutputChoice(Console& ctx, PromptCursor cursor = PromptCursor::AfterMark);
