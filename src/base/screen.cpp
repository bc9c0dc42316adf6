// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/screen.h"

#include <algorithm>

Screen::Screen() = default;

void Screen::SetColour(int foreground, int background) {
    attr_ = MakeAttr(foreground, background);
}

void Screen::Locate(int row, int column) {
    if (row < 1) row = 1;
    if (row > ScreenRows) row = ScreenRows;
    if (column < 1) column = 1;
    // Clamping to 80 means that Locate never leaves a wrap pending.
    if (column > ScreenColumns) column = ScreenColumns;
    row_ = row;
    column_ = column;
}

void Screen::Print(std::string_view text) {
    while (!text.empty()) {
        // A character written in the last column leaves the wrap pending, so that a
        // full row followed by the end of the line does not leave an empty row.
        if (column_ > ScreenColumns) EndLine();
        // What fits on the row goes in as one run.
        size_t run = std::min(text.size(), static_cast<size_t>(ScreenColumns - column_ + 1));
        // From column 75 six characters fit (80 - 75 + 1); the column then becomes 81, and a
        // seventh starts the next row.
        Cell* cell = &cells_[row_ - 1][column_ - 1];
        for (size_t i = 0; i < run; ++i) cell[i] = Cell{static_cast<uint8_t>(text[i]), attr_};
        column_ += static_cast<int>(run);
        text.remove_prefix(run);
    }
}

void Screen::EndLine() {
    column_ = 1;
    // A cursor below the window does not scroll it: the cursor moves down to row 25 and stays
    // there, so later lines overwrite that row.
    if (row_ == windowBottom_) {
        ScrollWindow();
    } else if (row_ < ScreenRows) {
        ++row_;
    }
}

void Screen::PrintLine(std::string_view text) {
    Print(text);
    EndLine();
}

void Screen::ScrollWindow() {
    // Index r is the row below row r; copying from the top down reads each row before it is
    // overwritten.
    for (int r = windowTop_; r < windowBottom_; ++r) cells_[r - 1] = cells_[r];
    cells_[windowBottom_ - 1].fill(Cell{' ', attr_});
}

void Screen::Clear() {
    // One row blanked, then copied: a copy of whole rows is far quicker than cell by cell.
    std::array<Cell, ScreenColumns>& first = cells_[windowTop_ - 1];
    first.fill(Cell{' ', attr_});
    for (int r = windowTop_ + 1; r <= windowBottom_; ++r) cells_[r - 1] = first;
    row_ = windowTop_;
    column_ = 1;
}

void Screen::SetWindow(int top, int bottom) {
    if (top < 1) top = 1;
    if (bottom > ScreenRows) bottom = ScreenRows;
    if (bottom < top) bottom = top;
    windowTop_ = top;
    windowBottom_ = bottom;
    row_ = top;
    column_ = 1;
}

std::string Screen::RowText(int row) const {
    std::string text;
    for (const Cell& cell : cells_[row - 1]) text.push_back(static_cast<char>(cell.ch));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Screen::Text() const {
    std::string text;
    for (int r = 1; r <= ScreenRows; ++r) {
        text += RowText(r);
        text += '\n';
    }
    return text;
}
