#pragma once

#include <cstdint>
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
};

inline constexpr int FormCount = 18;

// A form decoded: its place, its size and one cell per position, row by row.
struct ScreenForm {
    int top = 1;
    int left = 1;
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
};

// The form in its colour or its monochrome version.
const ScreenForm& FormData(Form form, bool colour);

// Paints the form at its place, in the version displayMode selects ("C" colour,
// anything else monochrome). Touches no cell outside it, nor the cursor or colour.
void ShowForm(Console& ctx, Form form);
