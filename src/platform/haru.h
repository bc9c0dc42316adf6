// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <hpdf.h>

#include <string>

// libharu, opened the first time a PDF is made: a program that prints no PDF never maps
// it. Each pointer has the name and type of the library's own call; a call a new page
// needs is one more line in the list.
#define TFC_HARU_CALLS(X)        \
    X(HPDF_New)                  \
    X(HPDF_Free)                 \
    X(HPDF_SetCompressionMode)   \
    X(HPDF_SetInfoAttr)          \
    X(HPDF_UseUTFEncodings)      \
    X(HPDF_SetCurrentEncoder)    \
    X(HPDF_LoadTTFontFromFile)   \
    X(HPDF_GetFont)              \
    X(HPDF_Font_GetUnicodeWidth) \
    X(HPDF_Font_GetAscent)       \
    X(HPDF_Font_GetDescent)      \
    X(HPDF_AddPage)              \
    X(HPDF_Page_SetWidth)        \
    X(HPDF_Page_SetHeight)       \
    X(HPDF_Page_BeginText)       \
    X(HPDF_Page_EndText)         \
    X(HPDF_Page_SetFontAndSize)  \
    X(HPDF_Page_TextOut)         \
    X(HPDF_Page_TextWidth)       \
    X(HPDF_Page_SetLineWidth)    \
    X(HPDF_Page_SetGrayStroke)   \
    X(HPDF_Page_SetGrayFill)     \
    X(HPDF_Page_MoveTo)          \
    X(HPDF_Page_LineTo)          \
    X(HPDF_Page_Rectangle)       \
    X(HPDF_Page_Stroke)          \
    X(HPDF_Page_Fill)            \
    X(HPDF_Page_FillStroke)      \
    X(HPDF_SaveToStream)         \
    X(HPDF_GetStreamSize)        \
    X(HPDF_ResetStream)          \
    X(HPDF_ReadFromStream)       \
    X(HPDF_Dict_GetItem)         \
    X(HPDF_MemStream_FreeData)   \
    X(HPDF_Stream_WriteStr)      \
    X(HPDF_Stream_Write)         \
    X(HPDF_GetFontDef)

struct Haru {
#define TFC_HARU_POINTER(name) decltype(&::name) name = nullptr;
    TFC_HARU_CALLS(TFC_HARU_POINTER)
#undef TFC_HARU_POINTER
};

// The library's calls, loaded on the first use and kept; nullptr with the reason in
// reason when the library or one of its calls is missing.
const Haru* LoadHaru(std::string& reason);

// Opens the library file given and binds every call; false with the reason when it
// cannot. LoadHaru does this once, with the library the program was built against.
[[nodiscard]] bool LoadHaruFrom(const std::string& file, Haru& haru, std::string& reason);

// A PDF document of the library's, freed with the object: compressed, UTF-8, with its
// title and tfcdesk as its maker. Status() is the library's first error.
class HaruPdf {
  public:
    HaruPdf(const Haru& haru, const std::string& title);
    ~HaruPdf();
    HaruPdf(const HaruPdf&) = delete;
    HaruPdf& operator=(const HaruPdf&) = delete;

    // Null when the library had no memory for it.
    HPDF_Doc Doc() const { return doc_; }
    HPDF_STATUS Status() const { return status_; }
    // The whole file; false, with nothing, when it could not be written out.
    [[nodiscard]] bool Save(std::string& bytes);

  private:
    static void OnError(HPDF_STATUS status, HPDF_STATUS detail, void* pdf);

    const Haru& haru_;
    HPDF_STATUS status_ = HPDF_OK;
    HPDF_Doc doc_ = nullptr;
};

// A status of the library as its documentation numbers it: four hexadecimal digits.
std::string HaruStatusNumber(HPDF_STATUS status);

// Replaces the ToUnicode map libharu writes for a UTF-8 font (a character-code range
// that readers refuse) with one that maps each code to the character it is: the font's
// codes are the characters themselves.
[[nodiscard]] bool MapFontToUnicode(const Haru& haru, HPDF_Font font);
