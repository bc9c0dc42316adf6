// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pdf_canvas.h"

#include "platform/haru.h"

namespace {

// Turns a canvas into the bytes of a PDF through libharu. Both fonts are loaded before the first
// page, then each canvas page becomes a PDF page and its marks are drawn in their order. A step
// that fails ends the work with a text for the caller; an empty text means success. The drawing
// calls are not checked one by one, so after the last page the outcome rests on what Save returns.
std::string HaruErrorText(HPDF_STATUS status) {
    return "the PDF cannot be made (libharu error " + HaruStatusNumber(status) + ")";
}

HPDF_REAL Real(double value) {
    return static_cast<HPDF_REAL>(value);
}

// Null when any step fails. The font is fetched by the name that loading returned, not by its
// path, and HPDF_TRUE embeds it.
HPDF_Font LoadFont(const Haru& h, HPDF_Doc pdf, const std::string& path) {
    const char* name = h.HPDF_LoadTTFontFromFile(pdf, path.c_str(), HPDF_TRUE);
    HPDF_Font font = name ? h.HPDF_GetFont(pdf, name, "UTF-8") : nullptr;
    return font && MapFontToUnicode(h, font) ? font : nullptr;
}

struct Fonts {
    HPDF_Font plain = nullptr;
    HPDF_Font bold = nullptr;
};

// Each kind of mark sets the greys, widths or font it paints with, since these stay on the page
// from one mark to the next.
void Draw(const Haru& h, HPDF_Page page, const Fonts& fonts, const CanvasMark& mark) {
    if (const auto* line = std::get_if<CanvasLine>(&mark)) {
        h.HPDF_Page_SetLineWidth(page, Real(line->width));
        h.HPDF_Page_SetGrayStroke(page, Real(line->grey));
        h.HPDF_Page_MoveTo(page, Real(line->x1), Real(line->y1));
        h.HPDF_Page_LineTo(page, Real(line->x2), Real(line->y2));
        // Painting ends the path, so the next mark may set its state again.
        h.HPDF_Page_Stroke(page);
    } else if (const auto* box = std::get_if<CanvasBox>(&mark)) {
        h.HPDF_Page_SetGrayFill(page, Real(box->grey));
        h.HPDF_Page_SetGrayStroke(page, 0);
        // The state of the lines is set before the path begins: inside it is an error.
        if (box->outline > 0) h.HPDF_Page_SetLineWidth(page, Real(box->outline));
        h.HPDF_Page_Rectangle(page, Real(box->x), Real(box->y), Real(box->width),
                              Real(box->height));
        // An outline of 0 must not be stroked: PDF draws a line of width 0 as the thinnest the
        // device can make.
        if (box->outline > 0) {
            h.HPDF_Page_FillStroke(page);
        } else {
            h.HPDF_Page_Fill(page);
        }
    } else if (const auto* text = std::get_if<CanvasText>(&mark)) {
        // Leaves before BeginText, so that no text object stays open.
        if (text->text.empty()) return;
        h.HPDF_Page_SetGrayFill(page, 0);
        h.HPDF_Page_BeginText(page);
        h.HPDF_Page_SetFontAndSize(page, text->bold ? fonts.bold : fonts.plain, Real(text->size));
        // The width is measured in the page's current font and size, so both are set first. With x
        // 306 and a width of 60, centred text starts at 276 and right-aligned text at 246.
        double width = h.HPDF_Page_TextWidth(page, text->text.c_str());
        double x = text->align == TextAlign::Left     ? text->x
                   : text->align == TextAlign::Centre ? text->x - width / 2
                                                      : text->x - width;
        h.HPDF_Page_TextOut(page, Real(x), Real(text->y), text->text.c_str());
        h.HPDF_Page_EndText(page);
    }
}

}  // namespace

std::string CanvasPdf(const Canvas& canvas, std::string& bytes, const std::string& font,
                      const std::string& boldFont) {
    std::string missing;
    const Haru* haru = LoadHaru(missing);
    if (!haru) return missing;
    const Haru& h = *haru;
    HaruPdf document(h, canvas.title);
    HPDF_Doc pdf = document.Doc();
    // Without a document there is no status to ask for, so the allocation error is given.
    if (!pdf) return HaruErrorText(HPDF_FAILD_TO_ALLOC_MEM);
    Fonts fonts{LoadFont(h, pdf, font), LoadFont(h, pdf, boldFont)};
    // Both fonts are required, even when no text is bold.
    if (!fonts.plain || !fonts.bold) return HaruErrorText(document.Status());
    for (const CanvasPage& marks : canvas.pages) {
        HPDF_Page page = h.HPDF_AddPage(pdf);
        if (!page) return HaruErrorText(document.Status());
        h.HPDF_Page_SetWidth(page, Real(canvas.width));
        h.HPDF_Page_SetHeight(page, Real(canvas.height));
        for (const CanvasMark& mark : marks.marks) Draw(h, page, fonts, mark);
    }
    return document.Save(bytes) ? "" : HaruErrorText(document.Status());
}
