// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pdf_printer.h"

#include <hpdf_pages.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/haru.h"
#include "platform/paper_size.h"

namespace {

constexpr size_t PageLines = 66;
constexpr size_t PageColumns = 80;
// The form as printed at 6 lines and 10 characters to the inch, in points.
constexpr double LineHeight = 72.0 / 6;
constexpr double CharacterWidth = 72.0 / 10;
// Half an inch on every side, which every printer can print within; the half point
// more takes up the rounding of the numbers in the file.
constexpr double Margin = 36.5;

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

std::string HaruErrorText(HPDF_STATUS status) {
    return "THE PDF CANNOT BE MADE (LIBHARU ERROR " + HaruStatusNumber(status) + ")";
}

// Where the form stands on the sheet: its scale, and the top left corner of its first
// character cell.
struct Layout {
    double scale = 1;
    double left = 0;
    double top = 0;
};

// The 66 x 80 form scaled, never enlarged, to fit within the margins and centred. A
// glyph box taller than its line (box drawing reaches into the next) stands out of the
// form by half the difference at the top and the bottom.
Layout FormOnSheet(const PaperSize& paper, double glyphHeight) {
    double overhang = std::max(0.0, (glyphHeight - LineHeight) / 2);
    double width = PageColumns * CharacterWidth;
    double height = PageLines * LineHeight + 2 * overhang;
    Layout layout;
    layout.scale = std::min({1.0, (paper.widthPoints - 2 * Margin) / width,
                             (paper.heightPoints - 2 * Margin) / height});
    layout.left = (paper.widthPoints - width * layout.scale) / 2;
    layout.top = paper.heightPoints - (paper.heightPoints - height * layout.scale) / 2 -
                 overhang * layout.scale;
    return layout;
}

// A number of the page's drawing, in points.
void AppendNumber(std::string& text, double value) {
    char number[32];
    char* end =
        std::to_chars(number, number + sizeof number - 1, value, std::chars_format::fixed, 3).ptr;
    *end++ = ' ';
    text.append(number, end);
}

// Each byte as the font's code of its glyph in a PDF string: the character itself in two
// bytes, written as they are (hexadecimal would give the compression twice the bytes).
struct FontCodes {
    std::string_view Of(uint8_t byte) const { return {codes[byte], lengths[byte]}; }
    char codes[256][4];
    uint8_t lengths[256];
};

const FontCodes& Cp437FontCodes() {
    static const FontCodes table = [] {
        FontCodes t{};
        for (int byte = 0; byte < 256; ++byte) {
            char32_t c = Cp437ToUnicode(static_cast<uint8_t>(byte));
            uint8_t n = 0;
            for (char half : {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}) {
                // A carriage return in a string would be read as a line end.
                if (half == '(' || half == ')' || half == '\\' || half == '\r')
                    t.codes[byte][n++] = '\\';
                t.codes[byte][n++] = half == '\r' ? 'r' : half;
            }
            t.lengths[byte] = n;
        }
        return t;
    }();
    return table;
}

// The drawing of a page's lines, a line's characters in one string: each line goes one
// line's height down from the one before, a blank one is not drawn.
void AppendLines(std::string& text, const std::vector<std::string_view>& lines, const Layout& form,
                 double raise) {
    const FontCodes& codes = Cp437FontCodes();
    AppendNumber(text, LineHeight * form.scale);
    text += "TL ";
    AppendNumber(text, form.left);
    AppendNumber(text, form.top + raise * form.scale);
    text += "Td\n";
    for (std::string_view line : lines) {
        size_t end = line.find_last_not_of(' ');
        if (end == std::string::npos) {
            text += "T*\n";
            continue;
        }
        text += '(';
        for (size_t i = 0; i <= end; ++i) text += codes.Of(static_cast<uint8_t>(line[i]));
        text += ")'\n";
    }
}

// Keeps to the segments of the font's character map that hold a character of code page
// 437 (and the last, which ends every search). libharu looks each of the 65,536 codes of
// a UTF-8 font up in that map when it makes the font, one linear search each; no other
// character is ever drawn.
void KeepCp437Segments(HPDF_FontDef fontdef) {
    auto* attr = static_cast<HPDF_TTFontDefAttr>(fontdef->attr);
    HPDF_TTF_CmapRange& map = attr->cmap;
    if (map.format != 4 || map.seg_count_x2 == 0) return;
    std::vector<char32_t> characters;
    for (int byte = 0; byte < 256; ++byte)
        characters.push_back(Cp437ToUnicode(static_cast<uint8_t>(byte)));
    std::ranges::sort(characters);
    unsigned count = map.seg_count_x2 / 2u;
    std::vector<bool> keep(count);
    unsigned kept = 0;
    for (unsigned i = 0; i < count; ++i) {
        auto first = std::ranges::lower_bound(characters, char32_t{map.start_count[i]});
        keep[i] = i + 1 == count || (first != characters.end() && *first <= map.end_count[i]);
        kept += keep[i];
    }
    // An offset into the glyph array counts from the segment's own place among the
    // offsets: the segments left out after it bring it nearer.
    for (unsigned i = 0, to = 0; i < count; ++i) {
        if (!keep[i]) continue;
        map.end_count[to] = map.end_count[i];
        map.start_count[to] = map.start_count[i];
        map.id_delta[to] = map.id_delta[i];
        map.id_range_offset[to] = map.id_range_offset[i] == 0
                                      ? 0
                                      : static_cast<HPDF_UINT16>(map.id_range_offset[i] -
                                                                 2 * ((count - i) - (kept - to)));
        ++to;
    }
    map.seg_count_x2 = static_cast<HPDF_UINT16>(kept * 2);
}

// The PDF document of the pages, or why it could not be made.
std::string RenderPdf(const PrintJob& job, const std::string& fontPath, std::string& bytes) {
    std::string missing;
    const Haru* haru = LoadHaru(missing);
    if (!haru) return missing;
    const Haru& h = *haru;
    HaruPdf document(h, job.report);
    HPDF_Doc pdf = document.Doc();
    if (!pdf) return HaruErrorText(HPDF_FAILD_TO_ALLOC_MEM);
    const char* fontName = h.HPDF_LoadTTFontFromFile(pdf, fontPath.c_str(), HPDF_TRUE);
    HPDF_FontDef fontdef = fontName ? h.HPDF_GetFontDef(pdf, fontName) : nullptr;
    if (fontdef) KeepCp437Segments(fontdef);
    HPDF_Font font = fontdef ? h.HPDF_GetFont(pdf, fontName, "UTF-8") : nullptr;
    if (!font || !MapFontToUnicode(h, font)) return HaruErrorText(document.Status());
    // The size at which the font's characters stand 10 to the inch.
    double fontSize = CharacterWidth * 1000 / h.HPDF_Font_GetUnicodeWidth(font, 'M');
    double ascent = h.HPDF_Font_GetAscent(font) * fontSize / 1000;
    double descent = -h.HPDF_Font_GetDescent(font) * fontSize / 1000;
    PaperSize paper = SystemPaperSize();
    Layout form = FormOnSheet(paper, ascent + descent);
    // The glyphs stand in the middle of their line: box drawing reaches from one line
    // to the next.
    double raise = (LineHeight - ascent - descent) / 2 + descent;

    std::vector<std::vector<std::string_view>> pages = PrintedPages(job.lines);
    // A PDF has a page at least: a job of nothing but blanks is one empty sheet.
    if (pages.empty()) pages.emplace_back();
    // Every character the job draws, looked up in the font once: its glyph goes into the
    // embedded font.
    bool used[256] = {};
    for (std::string_view line : job.lines)
        for (char c : line) used[static_cast<unsigned char>(c)] = true;
    for (int c = 0; c < 256; ++c)
        if (used[c])
            h.HPDF_Font_GetUnicodeWidth(font, static_cast<HPDF_UNICODE>(Cp437ToUnicode(c)));

    std::string text;
    for (const std::vector<std::string_view>& lines : pages) {
        HPDF_Page page = h.HPDF_AddPage(pdf);
        h.HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(paper.widthPoints));
        h.HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(paper.heightPoints));
        h.HPDF_Page_BeginText(page);
        h.HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(fontSize * form.scale));
        text.clear();
        AppendLines(text, lines, form, raise);
        auto* attr = static_cast<HPDF_PageAttr>(page->attr);
        h.HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                            static_cast<HPDF_UINT>(text.size()));
        h.HPDF_Page_EndText(page);
    }
    return document.Save(bytes) ? "" : HaruErrorText(document.Status());
}

// The report's name as part of a file name.
std::string FileNamePart(const std::string& report) {
    // A run of other characters becomes one hyphen, with none at either end: "Weekly report #3"
    // gives WEEKLY-REPORT-3.
    std::string part;
    for (char c : report) {
        bool plain = std::isalnum(static_cast<unsigned char>(c));
        if (plain)
            part += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (!part.empty() && part.back() != '-')
            part += '-';
    }
    while (!part.empty() && part.back() == '-') part.pop_back();
    return part.empty() ? "REPORT" : part;
}

}  // namespace

std::vector<std::vector<std::string_view>> PrintedPages(
    const std::vector<std::string_view>& lines) {
    std::vector<std::vector<std::string_view>> pages;
    bool pageOpen = false;
    auto endPage = [&] {
        if (pageOpen && std::ranges::all_of(pages.back(), IsBlank)) pages.pop_back();
        pageOpen = false;
    };
    for (std::string_view line : lines) {
        if (line == "\f") {
            endPage();
            continue;
        }
        std::string_view rest = line;
        do {
            if (pageOpen && pages.back().size() == PageLines) endPage();
            if (!pageOpen) {
                pages.emplace_back();
                pageOpen = true;
            }
            size_t take = std::min(rest.size(), PageColumns);
            pages.back().emplace_back(rest.substr(0, take));
            rest.remove_prefix(take);
        } while (!rest.empty());
    }
    endPage();
    return pages;
}

int PdfPrinter::Status() {
    std::string missing;
    std::string folder = Folder();
    // A folder that cannot be made shows as not ready just below.
    (void)MakeDirectory(folder);
    bool ready = IsDirectory(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0 &&
                 ::access(font_.c_str(), R_OK) == 0 && LoadHaru(missing);
    return ready ? PrinterReady : PrinterFailed;
}

std::string PdfPrinter::Deliver(const PrintJob& job, std::string& place) {
    std::string bytes;
    std::string error = RenderPdf(job, font_, bytes);
    if (!error.empty()) return error;
    // Made with its name synced, so that a power cut cannot take it and the file in it
    // away; one that cannot be made shows as the file's error below.
    (void)MakeDirectory(Folder());

    Date today = clock_.Today();
    int seconds = static_cast<int>(clock_.SecondsSinceMidnight());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", today.year, today.month,
                  today.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string base = std::string(PrintoutFolder) + "/" + FileNamePart(job.report) + stamp;
    // Two reports in the same second get files of their own.
    std::string name = base + ".pdf";
    for (int n = 2; FileExists(directory_ + "/" + name); ++n)
        name = base + "-" + std::to_string(n) + ".pdf";
    DosError written = ReplaceFile(directory_ + "/" + name, bytes);
    if (written != DosError::None) return FileErrorText(name, written);
    place = name;
    return "";
}
