// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <variant>
#include <vector>

// A drawing of a few pages as a value, in points (1/72 inch) from the bottom left corner
// of the sheet, in shades of grey (0 black, 1 white) so that it prints the same in black
// and white. The marks of a page are drawn in order, a later one over an earlier one.
struct CanvasLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.5;
    double grey = 0;
};

// A filled rectangle, outlined in black when outline is above 0.
struct CanvasBox {
    double x = 0, y = 0, width = 0, height = 0;
    double grey = 0.5;
    double outline = 0.5;
};

enum class TextAlign { Left, Centre, Right };

// UTF-8 text whose baseline starts, is centred or ends at x.
struct CanvasText {
    double x = 0, y = 0;
    double size = 10;
    std::string text;
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

using CanvasMark = std::variant<CanvasLine, CanvasBox, CanvasText>;

struct CanvasPage {
    std::vector<CanvasMark> marks;
};

struct Canvas {
    std::string title;
    double width = 612;
    double height = 792;
    std::vector<CanvasPage> pages;
};

inline constexpr const char* CanvasFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* CanvasBoldFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The drawing as a PDF document, its fonts embedded; empty, or why it could not be made.
std::string CanvasPdf(const Canvas& canvas, std::string& bytes,
                      const std::string& font = CanvasFont,
                      const std::string& boldFont = CanvasBoldFont);
