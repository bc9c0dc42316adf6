// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pdf_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include "support/environment.h"
#include "support/power_cut_disk.h"
#include "support/run.h"
#include "support/station.h"

namespace {

// Prints through PdfPrinter and reads the files back with pdftotext and pdfinfo, so that pages,
// text and positions are checked as another program sees them. How lines fall into pages is also
// checked without a file, by giving them straight to PrintedPages. A job runs from BeginJob
// through its lines and form feeds to EndJob, whose empty answer says that the file may be read.
// The file's name comes from the report and the station's clock, which lets a test know it
// beforehand. Tests that read a PDF back are skipped where the programs they ask for are missing.
std::vector<std::string> Lines(int n, const std::string& stem = "LINE ") {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(stem + std::to_string(i));
    return lines;
}

// Lines are counted after wrapping, so one line of 170 characters counts as three.
std::vector<size_t> PageSizes(const std::vector<std::string>& lines) {
    std::vector<size_t> sizes;
    for (const auto& page : PrintedPages({lines.begin(), lines.end()}))
        sizes.push_back(page.size());
    return sizes;
}

// The left side is taken by value and added to, so neither operand changes and cases can be
// chained: Lines(1) + FF + FF + Lines(1) has four elements.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An element that ends the page and is not counted as a line of it: Lines(2) + FF makes one page
// of two.
const std::vector<std::string> FF = {"\f"};

// The text of one page as pdftotext reads it, laid out as printed.
std::string PageText(const std::string& pdf, int page) {
    // The same number as first and last page reads that page alone, and "-" as the output sends
    // the text to where RunProgram can return it.
    return RunProgram(
        {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
}

int PageCount(const std::string& pdf) {
    std::smatch m;
    std::string info = RunProgram({"pdfinfo", pdf});
    // Without a page count in the answer the result is -1, which no expected count equals, so the
    // test fails there instead of throwing.
    return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::stoi(m[1]) : -1;
}

}  // namespace

TEST(PdfPrinter, PagesEndAtFormFeedsAndAfterSixtySixLines) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<size_t> pages;
    };
    // The 66th line ends a page by itself, so a form feed right after it adds nothing. Pages with
    // nothing but blanks are dropped whether a form feed or the count of lines ended them. The 170
    // characters wrap at column 80 into 80, 80 and 10.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a few lines", Lines(3), {3}},
        {"a full page", Lines(66), {66}},
        {"one line more", Lines(67), {66, 1}},
        {"a form feed between", Lines(2) + FF + Lines(1), {2, 1}},
        {"a form feed at the end", Lines(2) + FF, {2}},
        {"a form feed after a full page", Lines(66) + FF + Lines(1), {66, 1}},
        {"two form feeds leave no blank sheet", Lines(1) + FF + FF + Lines(1), {1, 1}},
        {"a form feed first", FF + Lines(1), {1}},
        {"a page of blanks is no page",
         Lines(1) + FF + std::vector<std::string>(3, "   ") + FF + Lines(1),
         {1, 1}},
        {"nor is a full page of empty lines",
         Lines(1) + FF + std::vector<std::string>(66, "") + Lines(1),
         {1, 1}},
        {"blanks after the last form feed", Lines(2) + FF + std::vector<std::string>(2, ""), {2}},
        {"a long line goes on", {std::string(170, 'X')}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageSizes(c.lines), c.pages);
    }
    std::string line = std::string(80, 'A') + "BC";
    // The pages hold views, not copies, so the text must outlive them; that is why it is a named
    // variable here.
    std::vector<std::vector<std::string_view>> wrapped = PrintedPages({line});
    EXPECT_EQ(wrapped, (std::vector<std::vector<std::string_view>>{{line.substr(0, 80), "BC"}}));
}

TEST(PdfPrinter, AJobIsAFileOfPagesNamedByReportAndTime) {
    if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    TestStation st;
    // This is 09:05:07, the 090507 in the file names below.
    st.clock.SetTime(9 * 3600 + 5 * 60 + 7);
    PdfPrinter printer(st.dir, st.clock);
    ASSERT_EQ(printer.Status(), 0x90);
    printer.BeginJob("GROUP COUNT");
    // Code page 437: a box, an e acute and a smiling face.
    printer.PrintLine("A" + std::string(39, ' ') + "B \xC9\xCD\xBB \x82 \x01");
    for (const std::string& line : Lines(69)) printer.PrintLine(line);
    printer.FormFeed();
    printer.PrintLine("LAST PAGE");
    ASSERT_EQ(printer.EndJob(), "");
    EXPECT_EQ(printer.LastJobPlace(), "PRINTOUT/GROUP-COUNT-20261222-090507.pdf");

    std::string pdf = st.Path("PRINTOUT/GROUP-COUNT-20261222-090507.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PageCount(pdf), 3);
    std::string first = PageText(pdf, 1);
    EXPECT_EQ(first.substr(0, 1), "A");
    // Only the first line of the text is searched, so the characters must have stayed on the line
    // they were printed on.
    EXPECT_NE(first.substr(0, first.find('\n')).find("B \u2554\u2550\u2557 \u00e9 \u263a"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("LINE 65\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("LINE 66\n"), std::string::npos) << first;
    std::string second = PageText(pdf, 2);
    EXPECT_EQ(second.substr(0, second.find('\n')), "LINE 66");
    EXPECT_NE(second.find("LINE 69"), std::string::npos) << second;
    EXPECT_EQ(PageText(pdf, 3).substr(0, 9), "LAST PAGE");

    std::string boxes = RunProgram({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
    std::regex word("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\"[^>]*>([^<]*)</word>");
    // A word that repeats, such as LINE, keeps only its last box. The four looked up below stand
    // once each on this page.
    std::map<std::string, std::pair<double, double>> at;
    for (std::sregex_iterator i(boxes.begin(), boxes.end(), word), end; i != end; ++i)
        at[(*i)[3]] = {std::stod((*i)[1]), std::stod((*i)[2])};
    ASSERT_TRUE(at.count("A") && at.count("B") && at.count("1") && at.count("2")) << boxes;
    // Ten characters to six lines, in the same scale: column 41 stands 40 character
    // widths right of column 1, each 6/10 of a line.
    double line = at["2"].second - at["1"].second;
    // Unscaled, a line is 12 points and a character 7.2, which would put B 288 points right of A.
    // Measuring the line on the page itself makes the check hold for whatever paper this machine
    // has.
    EXPECT_NEAR(at["B"].first - at["A"].first, 40 * line * 6 / 10, 0.1);

    // A second report in the same second gets a file of its own.
    printer.BeginJob("GROUP COUNT");
    printer.PrintLine("AGAIN");
    ASSERT_EQ(printer.EndJob(), "");
    EXPECT_EQ(printer.LastJobPlace(), "PRINTOUT/GROUP-COUNT-20261222-090507-2.pdf");
    EXPECT_EQ(PageText(st.Path("PRINTOUT/GROUP-COUNT-20261222-090507-2.pdf"), 1).substr(0, 5),
              "AGAIN");
}

TEST(PdfPrinter, LinesAreSixToTheInchScaledToTheSheet) {
    if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TestStation st;
    ScopedEnvironment letter("PAPERSIZE", "letter");
    PdfPrinter printer(st.dir, st.clock);
    printer.BeginJob("LINES");
    printer.PrintLine("ONE");
    printer.PrintLine("TWO");
    printer.PrintLine("");
    printer.PrintLine("FOUR");
    ASSERT_EQ(printer.EndJob(), "");
    std::string boxes =
        RunProgram({"pdftotext", "-bbox", st.Path("PRINTOUT/LINES-20261222-120000.pdf"), "-"});
    // The empty line yields no word, so three words are expected from four lines.
    std::regex word("yMin=\"([-0-9.]+)\"[^>]*>([A-Z]+)</word>");
    std::map<std::string, double> top;
    for (std::sregex_iterator i(boxes.begin(), boxes.end(), word), end; i != end; ++i)
        top[(*i)[2]] = std::stod((*i)[1]);
    ASSERT_EQ(top.size(), 3u) << boxes;
    // Letter is 11 inches high, the form's 66 lines too: it is scaled into the 10 inches
    // within the margins, its glyphs' overhang at the top and bottom included.
    double line = top["TWO"] - top["ONE"];
    // The form's 12 points a line shrink by 10/11 to about 10.91 at most; the overhang takes a
    // little more, but not as much as would bring it to 10.8.
    EXPECT_GT(line, 12 * 0.9);
    EXPECT_LT(line, 12 * 10.0 / 11);
    // FOUR stands three lines below ONE only if the empty line took its space.
    EXPECT_NEAR(top["FOUR"] - top["ONE"], 3 * line, 0.01);
    // The margin of half an inch is 36 points.
    EXPECT_GE(top["ONE"], 36);
    EXPECT_LT(top["ONE"], 37);
}

// The words of a page with their boxes, as pdftotext -bbox gives them.
struct WordBox {
    std::string text;
    // In points from the sheet's top left corner, with y growing downwards, so yMin is the top of
    // the word.
    double xMin, yMin, xMax, yMax;
};

// Reads the whole file and keeps no page number, so the boxes are only comparable for a PDF of one
// page.
std::vector<WordBox> WordBoxes(const std::string& pdf) {
    std::string boxes = RunProgram({"pdftotext", "-bbox", pdf, "-"});
    std::regex word(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
        "yMax=\"([-0-9.]+)\">([^<]*)</word>");
    std::vector<WordBox> words;
    for (std::sregex_iterator i(boxes.begin(), boxes.end(), word), end; i != end; ++i)
        words.push_back({(*i)[5], std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]),
                         std::stod((*i)[4])});
    return words;
}

TEST(PdfPrinter, SheetsAreTheSystemsPaperWithHalfAnInchFreeOnEverySide) {
    if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    TestStation st;
    st.WriteFile("papersize", "a4\n");
    struct Case {
        const char* what;
        std::optional<std::string> papersize, paperconf;
        std::string pageSize;
        double width, height;
    };
    // Where PAPERSIZE is not set, PAPERCONF names a file of the station, there or missing, so the
    // machine's own setting does not decide the result.
    const Case cases[] = {
        {"PAPERSIZE=a4", "a4", std::nullopt, "595 x 842 pts (A4)", 595, 842},
        {"the machine's papersize file", std::nullopt, st.Path("papersize"), "595 x 842 pts (A4)",
         595, 842},
        {"letter when nothing says", std::nullopt, st.Path("no-papersize"),
         "612 x 792 pts (letter)", 612, 792},
        {"legal", "legal", std::nullopt, "612 x 1008 pts", 612, 1008},
    };
    // A full page: the box's corners in the first and last columns of the first and
    // last lines, and text between.
    std::vector<std::string> lines = {"\xC9" + std::string(78, '\xCD') + "\xBB"};
    // These 64 lines and the two edges make 66, a full page. With a number of two digits a line is
    // 7 + 2 + 70 + 1 = 80 columns, the widest that does not wrap; a wrapped line would push the
    // last edge onto a second page.
    for (int i = 2; i < 66; ++i)
        lines.push_back("\xBA LINE " + std::to_string(i) + std::string(70, ' ') + "\xBA");
    lines.push_back("\xC8" + std::string(78, '\xCD') + "\xBC");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the printer is made, so the case's paper is in force whenever the printer
        // asks for it.
        ScopedEnvironment size("PAPERSIZE", c.papersize), conf("PAPERCONF", c.paperconf);
        PdfPrinter printer(st.dir, st.clock);
        // The clock gives each case the same time, so the number keeps the file names apart.
        std::string report = "PAPER" + std::to_string(++n);
        printer.BeginJob(report);
        for (const std::string& line : lines) printer.PrintLine(line);
        ASSERT_EQ(printer.EndJob(), "");
        std::string pdf = st.Path("PRINTOUT/" + report + "-20261222-120000.pdf");
        EXPECT_NE(RunProgram({"pdfinfo", pdf}).find(c.pageSize), std::string::npos)
            << RunProgram({"pdfinfo", pdf});
        std::vector<WordBox> words = WordBoxes(pdf);
        ASSERT_GE(words.size(), 66u * 2);
        // Each extreme starts at the opposite edge of the sheet, so the first word already
        // replaces it.
        double left = c.width, top = c.height, right = 0, bottom = 0;
        for (const WordBox& w : words) {
            left = std::min(left, w.xMin);
            top = std::min(top, w.yMin);
            right = std::max(right, w.xMax);
            bottom = std::max(bottom, w.yMax);
        }
        // Which direction limits the scale depends on the paper. The form is 576 by 792 points:
        // letter leaves 540 by 720, so the height is the tighter (0.91 against 0.94), while A4
        // leaves 523 by 770, so the width is (0.91 against 0.97). Hence only the smaller of left
        // and top has to lie close to 36.
        EXPECT_GE(left, 36);
        EXPECT_GE(top, 36);
        EXPECT_LE(right, c.width - 36);
        EXPECT_LE(bottom, c.height - 36);
        // As large as the margins let it be, and in the middle.
        EXPECT_LT(std::min(left, top), 37);
        EXPECT_NEAR(left, c.width - right, 0.5);
        EXPECT_NEAR(top, c.height - bottom, 0.5);
        // Poppler reads the font and its map of characters without a word.
        std::string warnings =
            RunProgram({"sh", "-c", "pdftotext \"$1\" - 2>&1 >/dev/null", "sh", pdf});
        EXPECT_EQ(warnings, "");
    }
}

TEST(PdfPrinter, AFileSaidPrintedOutlivesAPowerCutWithTheFolderItMade) {
    TestStation st;
    // The folder has to be missing, so that the printer makes it while the power-cut disk is in
    // use.
    std::filesystem::remove(st.Path("PRINTOUT"));
    PdfPrinter printer(st.dir, st.clock);
    {
        PowerCutDisk disk(FileFault{});
        ASSERT_EQ(printer.Status(), 0x90);
        printer.BeginJob("REGISTER");
        printer.PrintLine("PAGE 1");
        ASSERT_EQ(printer.EndJob(), "");
        // The file's bytes, its name in the folder and the folder's own name must all have been
        // synced by now, or the file is not found below.
        disk.CutPower();
    }
    EXPECT_TRUE(st.Exists(printer.LastJobPlace())) << printer.LastJobPlace();
}

TEST(PdfPrinter, AFolderOrFontThatCannotBeUsedIsAPrinterError) {
    TestStation st;
    {
        PdfPrinter printer(st.dir, st.clock, st.Path("NO-SUCH-FONT.ttf"));
        // Only the error bit is looked at; a ready printer's 0x90 has it clear.
        EXPECT_EQ(printer.Status() & 0x08, 0x08);
        printer.BeginJob("LOST");
        printer.PrintLine("LOST");
        EXPECT_NE(printer.EndJob(), "");
    }
    // The folder must go first, as a file cannot be written under the name of a directory.
    std::filesystem::remove(st.Path("PRINTOUT"));
    st.WriteFile("PRINTOUT", "a file where the folder should be");
    PdfPrinter printer(st.dir, st.clock);
    EXPECT_EQ(printer.Status() & 0x08, 0x08);
    printer.BeginJob("LOST");
    printer.PrintLine("LOST");
    EXPECT_EQ(printer.EndJob(), "PRINTOUT/LOST-20261222-120000.pdf: PATH NOT FOUND");
}
