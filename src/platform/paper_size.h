// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A sheet of paper by its name, in points (1/72 inch), upright.
struct PaperSize {
    std::string name;
    double widthPoints = 612;
    double heightPoints = 792;
};

// The system's paper as libpaper finds it: PAPERSIZE, then the file PAPERCONF names,
// then /etc/papersize; letter when none of them names a known paper.
PaperSize SystemPaperSize();

// The paper of that name (any case: "A4", "letter"); letter for a name not known.
PaperSize PaperSizeNamed(std::string_view name);
