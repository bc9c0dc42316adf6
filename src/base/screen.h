// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One character cell of the text screen: a code page 437 byte and a PC attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;

    bool operator==(const Cell&) const = default;
};

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

// Attribute from a foreground colour (0-15, plus 16 for blinking) and a background colour (0-7).
inline uint8_t MakeAttr(int foreground, int background) {
    uint8_t attr = static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4));
    if (foreground & 16) attr |= 0x80;
    return attr;
}

// The 80 x 25 text screen as a value. It behaves like the PC text console the
// programs were written for: printing wraps at column 80 and scrolls the text
// window when the cursor passes its last row. Rows and columns count from 1.
class Screen {
  public:
    Screen();

    // Current colour for printing and clearing.
    void SetColour(int foreground, int background);
    uint8_t Attr() const { return attr_; }
    void SetAttr(uint8_t attr) { attr_ = attr; }

    int Row() const { return row_; }
    // The column where the next character goes (81 while a wrap is pending).
    int Column() const { return column_; }
    void Locate(int row, int column);

    // Prints at the cursor in the current colour, without ending the line.
    void Print(std::string_view text);
    // Moves to column 1 of the next row, scrolling the window at its last row.
    void EndLine();
    // Print then EndLine.
    void PrintLine(std::string_view text = {});

    // Clears the text window in the current colour and puts the cursor at its top left.
    void Clear();
    // Sets the scrolling region (the text window) and puts the cursor at its top left.
    void SetWindow(int top, int bottom);
    void ResetWindow() { SetWindow(1, ScreenRows); }
    int WindowTop() const { return windowTop_; }
    int WindowBottom() const { return windowBottom_; }

    const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
    void Put(int row, int column, Cell cell) { cells_[row - 1][column - 1] = cell; }

    // The characters of one row, trailing blanks removed.
    std::string RowText(int row) const;
    // The whole screen as 25 lines of text, trailing blanks removed.
    std::string Text() const;

  private:
    void ScrollWindow();

    std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells_{};
    int row_ = 1;
    int column_ = 1;
    uint8_t attr_ = 0x07;
    int windowTop_ = 1;
    int windowBottom_ = ScreenRows;
};
