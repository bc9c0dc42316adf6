/*
 * Turns a job's lines into letter pages and stores them through libharu as one PDF file. Deliver
 * has RenderPdf build the whole document in memory, with PrintedPages cutting the lines into
 * pages, and only then picks a name and writes, so a failed rendering leaves no file. Errors
 * travel as text, an empty string meaning success.
 */
#include "platform/pdf_printer.h"

#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/cp437.h"
#include "platform/files.h"

namespace {

constexpr size_t PageLines = 66;
constexpr size_t PageColumns = 80;
// US letter in points: 66 lines at 6 lines per inch fill its 11 inches.
constexpr double PageWidth = 612;
constexpr double PageHeight = 792;
constexpr double LineHeight = 72.0 / 6;
constexpr double CharacterWidth = 72.0 / 10;
// (612 - 80 * 7.2) / 2 leaves 18 points on either side of a full line.
constexpr double LeftMargin = (PageWidth - PageColumns * CharacterWidth) / 2;

struct HaruError {
    HPDF_STATUS status = HPDF_OK;
};

void OnHaruError(HPDF_STATUS status, HPDF_STATUS, void* data) {
    HaruError& error = *static_cast<HaruError*>(data);
    // The first error is kept: drawing goes on after a failure, and later errors may only follow
    // from it.
    if (error.status == HPDF_OK) error.status = status;
}

std::string HaruErrorText(HPDF_STATUS status) {
    char text[64];
    std::snprintf(text, sizeof text, "THE PDF CANNOT BE MADE (LIBHARU ERROR %04X)",
                  static_cast<unsigned>(status));
    return text;
}

// The PDF document of the pages, or why it could not be made.
std::string RenderPdf(const PrintJob& job, const std::string& fontPath, std::string& bytes) {
    HaruError error;
    HPDF_Doc pdf = HPDF_New(OnHaruError, &error);
    if (!pdf) return HaruErrorText(HPDF_FAILD_TO_ALLOC_MEM);
    // Declared after error, so the document is freed first and the handler's pointer stays valid
    // until then.
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> owner(pdf, HPDF_Free);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, job.report.c_str());
    HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "tfcdesk");
    HPDF_UseUTFEncodings(pdf);
    HPDF_SetCurrentEncoder(pdf, "UTF-8");
    const char* fontName = HPDF_LoadTTFontFromFile(pdf, fontPath.c_str(), HPDF_TRUE);
    HPDF_Font font = fontName ? HPDF_GetFont(pdf, fontName, "UTF-8") : nullptr;
    if (!font) return HaruErrorText(error.status);
    // The size at which the font's characters stand 10 to the inch.
    double fontSize = CharacterWidth * 1000 / HPDF_Font_GetUnicodeWidth(font, 'M');
    // The glyphs stand in the middle of their line: box drawing reaches from one line
    // to the next, and a line at the edge of the sheet loses as little as one within.
    double ascent = HPDF_Font_GetAscent(font) * fontSize / 1000;
    double descent = -HPDF_Font_GetDescent(font) * fontSize / 1000;
    // Height of the baseline above the bottom of its line. With ascent 11 and descent 3, (12 - 14)
    // / 2 + 3 = 2: the 2 points too many are shared between top and bottom.
    double raise = (LineHeight - ascent - descent) / 2 + descent;

    for (const std::vector<std::string>& lines : PrintedPages(job.lines)) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, PageWidth);
        HPDF_Page_SetHeight(page, PageHeight);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(fontSize));
        for (size_t i = 0; i < lines.size(); ++i) {
            // A blank line draws nothing but still counts in i, so the lines after it keep their
            // places.
            if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
            double baseline = PageHeight - (i + 1) * LineHeight + raise;
            HPDF_Page_TextOut(page, LeftMargin, static_cast<HPDF_REAL>(baseline),
                              Cp437ToUtf8(lines[i]).c_str());
        }
        HPDF_Page_EndText(page);
    }
    if (error.status == HPDF_OK) HPDF_SaveToStream(pdf);
    if (error.status != HPDF_OK) return HaruErrorText(error.status);
    HPDF_UINT32 size = HPDF_GetStreamSize(pdf);
    bytes.assign(size, '\0');
    HPDF_ResetStream(pdf);
    // Goes in as the room in bytes and comes back as the number read.
    HPDF_UINT32 got = size;
    // Reading up to the end of the stream counts as an error in the library; the
    // length read tells.
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &got);
    if (got != size) return HaruErrorText(error.status);
    return "";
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

std::vector<std::vector<std::string>> PrintedPages(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> pages;
    bool pageOpen = false;
    for (const std::string& line : lines) {
        if (line == "\f") {
            if (!pageOpen) pages.emplace_back();
            pageOpen = false;
            continue;
        }
        std::string_view rest = line;
        // The body runs once even for an empty line, which must take up a line of paper. 170
        // characters give lines of 80, 80 and 10; exactly 80 give one.
        do {
            if (!pageOpen || pages.back().size() == PageLines) {
                pages.emplace_back();
                pageOpen = true;
            }
            size_t take = std::min(rest.size(), PageColumns);
            pages.back().emplace_back(rest.substr(0, take));
            rest.remove_prefix(take);
        } while (!rest.empty());
    }
    return pages;
}

int PdfPrinter::Status() {
    std::string folder = Folder();
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    // Making files in a folder needs both write and search permission.
    bool ready = std::filesystem::is_directory(folder, error) &&
                 ::access(folder.c_str(), W_OK | X_OK) == 0 && ::access(font_.c_str(), R_OK) == 0;
    return ready ? PrinterReady : PrinterFailed;
}

std::string PdfPrinter::Deliver(const PrintJob& job) {
    std::string bytes;
    std::string error = RenderPdf(job, font_, bytes);
    if (!error.empty()) return error;
    std::error_code ignored;
    std::filesystem::create_directory(Folder(), ignored);

    Date today = clock_.Today();
    int seconds = static_cast<int>(clock_.SecondsSinceMidnight());
    char stamp[32];
    // The fraction of a second is already cut off: 50829 seconds give 140709.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", today.year, today.month,
                  today.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string base = std::string(PrintoutFolder) + "/" + FileNamePart(job.report) + stamp;
    // Two reports in the same second get files of their own.
    std::string name = base + ".pdf";
    for (int n = 2; FileExists(directory_ + "/" + name); ++n)
        name = base + "-" + std::to_string(n) + ".pdf";
    int written = ReplaceFile(directory_ + "/" + name, bytes);
    return written == 0 ? "" : FileErrorText(name, written);
}
