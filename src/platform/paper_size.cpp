// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paper_size.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

// Finds a sheet by lowering the case of its name and scanning a fixed table for an exact match,
// with letter as the result when nothing matches. The system lookup settles on one source for the
// name before it searches, so a PAPERSIZE that holds an unknown name gives letter without a look
// at the files.
struct KnownPaper {
    const char* name;
    double width;
    double height;
};

// libpaper's table, in its points.
constexpr KnownPaper KnownPapers[] = {
    {"a3", 842, 1191},     {"a4", 595, 842},        {"a5", 420, 595},
    {"b4", 729, 1032},     {"b5", 516, 729},        {"letter", 612, 792},
    {"legal", 612, 1008},  {"executive", 522, 756}, {"tabloid", 792, 1224},
    {"ledger", 1224, 792}, {"statement", 396, 612}, {"halfletter", 396, 612},
    {"note", 540, 720},    {"folio", 612, 936},     {"quarto", 610, 780},
    {"10x14", 720, 1008},  {"11x17", 792, 1224},
};

std::string Lower(std::string_view text) {
    std::string lower;
    // std::tolower is undefined for negative values, which a plain char above 127 can have, hence
    // the unsigned cast.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The result carries the table's spelling: "A4" comes back as "a4", 595 by 842.
std::optional<PaperSize> Known(std::string_view name) {
    std::string lower = Lower(name);
    for (const KnownPaper& paper : KnownPapers)
        if (lower == paper.name) return PaperSize{paper.name, paper.width, paper.height};
    return std::nullopt;
}

// The first word of a papersize file that is not a comment; empty when there is none.
std::string NameInFile(const char* path) {
    // A file that cannot be opened ends the loop at once and gives the empty name, which leads to
    // letter.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        // A '#' also ends the word: "  A4 # tray" has start 2 and end 4, which gives "A4".
        size_t end = line.find_first_of(" \t\r#", start);
        return line.substr(start, end == std::string::npos ? end : end - start);
    }
    return "";
}

}  // namespace

PaperSize PaperSizeNamed(std::string_view name) {
    return Known(name).value_or(PaperSize{"letter", 612, 792});
}

PaperSize SystemPaperSize() {
    const char* named = std::getenv("PAPERSIZE");
    // Set but empty counts as not set, here and for PAPERCONF.
    if (named && *named) return PaperSizeNamed(named);
    const char* conf = std::getenv("PAPERCONF");
    return PaperSizeNamed(NameInFile(conf && *conf ? conf : "/etc/papersize"));
}
