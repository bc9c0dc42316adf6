// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pdf_canvas.h"

#include <cstdio>
#include <memory>

#include "platform/haru.h"

namespace {

struct HaruError {
    HPDF_STATUS status = HPDF_OK;
};

void OnHaruError(HPDF_STATUS status, HPDF_STATUS, void* data) {
    HaruError& error = *static_cast<HaruError*>(data);
    if (error.status == HPDF_OK) error.status = status;
}

std::string HaruErrorText(HPDF_STATUS status) {
    char text[64];
    std::snprintf(text, sizeof text, "the PDF cannot be made (libharu error %04X)",
                  static_cast<unsigned>(status));
    return text;
}

HPDF_REAL Real(double value) {
    return static_cast<HPDF_REAL>(value);
}

HPDF_Font LoadFont(const Haru& h, HPDF_Doc pdf, const std::string& path) {
    const char* name = h.HPDF_LoadTTFontFromFile(pdf, path.c_str(), HPDF_TRUE);
    HPDF_Font font = name ? h.HPDF_GetFont(pdf, name, "UTF-8") : nullptr;
    return font && MapFontToUnicode(h, font) ? font : nullptr;
}

struct Fonts {
    HPDF_Font plain = nullptr;
    HPDF_Font bold = nullptr;
};

void Draw(const Haru& h, HPDF_Page page, const Fonts& fonts, const CanvasMark& mark) {
    if (const auto* line = std::get_if<CanvasLine>(&mark)) {
        h.HPDF_Page_SetLineWidth(page, Real(line->width));
        h.HPDF_Page_SetGrayStroke(page, Real(line->grey));
        h.HPDF_Page_MoveTo(page, Real(line->x1), Real(line->y1));
        h.HPDF_Page_LineTo(page, Real(line->x2), Real(line->y2));
        h.HPDF_Page_Stroke(page);
    } else if (const auto* box = std::get_if<CanvasBox>(&mark)) {
        h.HPDF_Page_SetGrayFill(page, Real(box->grey));
        h.HPDF_Page_SetGrayStroke(page, 0);
        // The state of the lines is set before the path begins: inside it is an error.
        if (box->outline > 0) h.HPDF_Page_SetLineWidth(page, Real(box->outline));
        h.HPDF_Page_Rectangle(page, Real(box->x), Real(box->y), Real(box->width),
                              Real(box->height));
        if (box->outline > 0) {
            h.HPDF_Page_FillStroke(page);
        } else {
            h.HPDF_Page_Fill(page);
        }
    } else if (const auto* text = std::get_if<CanvasText>(&mark)) {
        if (text->text.empty()) return;
        h.HPDF_Page_SetGrayFill(page, 0);
        h.HPDF_Page_BeginText(page);
        h.HPDF_Page_SetFontAndSize(page, text->bold ? fonts.bold : fonts.plain, Real(text->size));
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
    HaruError error;
    HPDF_Doc pdf = h.HPDF_New(OnHaruError, &error);
    if (!pdf) return HaruErrorText(HPDF_FAILD_TO_ALLOC_MEM);
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> owner(pdf, h.HPDF_Free);
    h.HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    h.HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, canvas.title.c_str());
    h.HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "tfcdesk");
    h.HPDF_UseUTFEncodings(pdf);
    h.HPDF_SetCurrentEncoder(pdf, "UTF-8");
    Fonts fonts{LoadFont(h, pdf, font), LoadFont(h, pdf, boldFont)};
    if (!fonts.plain || !fonts.bold) return HaruErrorText(error.status);
    for (const CanvasPage& marks : canvas.pages) {
        HPDF_Page page = h.HPDF_AddPage(pdf);
        if (!page) return HaruErrorText(error.status);
        h.HPDF_Page_SetWidth(page, Real(canvas.width));
        h.HPDF_Page_SetHeight(page, Real(canvas.height));
        for (const CanvasMark& mark : marks.marks) Draw(h, page, fonts, mark);
    }
    if (error.status == HPDF_OK) h.HPDF_SaveToStream(pdf);
    if (error.status != HPDF_OK) return HaruErrorText(error.status);
    HPDF_UINT32 size = h.HPDF_GetStreamSize(pdf);
    bytes.assign(size, '\0');
    h.HPDF_ResetStream(pdf);
    HPDF_UINT32 got = size;
    // Reading up to the end of the stream counts as an error in the library; the length
    // read tells.
    h.HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &got);
    if (got != size) return HaruErrorText(error.status);
    return "";
}
