// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/haru.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// Opens libharu at run time, binds its calls into a table of pointers and makes documents through
// that table. LoadHaru keeps one table for the whole run, and a HaruPdf holds a reference to the
// table it is given, so the table must outlive it. Library errors arrive through OnError and stay
// in status_, which Save checks before handing out bytes. A failed load yields an empty table,
// since a half-bound one would point into a closed library.
Haru Load(std::string& reason) {
    Haru haru;
    if (!LoadHaruFrom(TFC_HARU_LIBRARY, haru, reason)) return Haru{};
    return haru;
}

}  // namespace

bool LoadHaruFrom(const std::string& file, Haru& haru, std::string& reason) {
    // RTLD_NOW makes unresolved functions fail here, not at a later call.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        reason = std::string("THE PDF LIBRARY CANNOT BE LOADED: ") + ::dlerror();
        return false;
    }
    std::string missing;
#define TFC_HARU_BIND(name)                                                   \
    haru.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
    if (!haru.name && missing.empty()) missing = #name;
    TFC_HARU_CALLS(TFC_HARU_BIND)
#undef TFC_HARU_BIND
    if (missing.empty()) return true;
    reason = "THE PDF LIBRARY " + file + " HAS NO " + missing;
    ::dlclose(library);
    return false;
}

const Haru* LoadHaru(std::string& reason) {
    // Loaded once: the library stays for the rest of the run, as a linked one would.
    static std::string failure;
    static const Haru haru = Load(failure);
    // Binding is all or nothing, so one pointer tells for the whole table; a failed load is not
    // tried again and gives the same reason at later calls.
    if (!haru.HPDF_New) {
        reason = failure;
        return nullptr;
    }
    return &haru;
}

HaruPdf::HaruPdf(const Haru& haru, const std::string& title) : haru_(haru) {
    // The library keeps this address for OnError, so the object must stay where it was built.
    doc_ = haru_.HPDF_New(OnError, this);
    if (!doc_) return;
    haru_.HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
    haru_.HPDF_SetInfoAttr(doc_, HPDF_INFO_TITLE, title.c_str());
    haru_.HPDF_SetInfoAttr(doc_, HPDF_INFO_CREATOR, "tfcdesk");
    haru_.HPDF_UseUTFEncodings(doc_);
    haru_.HPDF_SetCurrentEncoder(doc_, "UTF-8");
}

HaruPdf::~HaruPdf() {
    if (doc_) haru_.HPDF_Free(doc_);
}

void HaruPdf::OnError(HPDF_STATUS status, HPDF_STATUS, void* pdf) {
    HaruPdf& self = *static_cast<HaruPdf*>(pdf);
    if (self.status_ == HPDF_OK) self.status_ = status;
}

bool HaruPdf::Save(std::string& bytes) {
    bytes.clear();
    if (status_ == HPDF_OK) haru_.HPDF_SaveToStream(doc_);
    // Tested again because an error while saving comes in through OnError.
    if (status_ != HPDF_OK) return false;
    HPDF_UINT32 size = haru_.HPDF_GetStreamSize(doc_);
    bytes.assign(size, '\0');
    haru_.HPDF_ResetStream(doc_);
    HPDF_UINT32 got = size;
    // Reading up to the end of the stream counts as an error in the library; the length
    // read tells.
    haru_.HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &got);
    if (got == size) return true;
    bytes.clear();
    return false;
}

std::string HaruStatusNumber(HPDF_STATUS status) {
    char number[16];
    std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(status));
    return number;
}

bool MapFontToUnicode(const Haru& haru, HPDF_Font font) {
    auto* map = static_cast<HPDF_Dict>(haru.HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    if (!map || !map->stream) return false;
    std::string text =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A range keeps to one first byte, and a map holds at most 100 of them; the
    // surrogates are no characters.
    std::string ranges;
    int count = 0;
    // 248 ranges come out, 256 first bytes less the 8 surrogate ones, in blocks of 100, 100 and
    // 48. For high 0x04 the line is <0400> <04FF> <0400>, so code 0x0412 maps to U+0412.
    for (int high = 0; high <= 0xFF; ++high) {
        if (high >= 0xD8 && high <= 0xDF) continue;
        char range[32];
        std::snprintf(range, sizeof range, "<%02X00> <%02XFF> <%02X00>\n", high, high, high);
        ranges += range;
        // 0xFF is not skipped above, so the last, partly filled block is still written.
        if (++count == 100 || high == 0xFF) {
            text += std::to_string(count) + " beginbfrange\n" + ranges + "endbfrange\n";
            ranges.clear();
            count = 0;
        }
    }
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    // Writing adds to the stream, so the old map has to go first.
    haru.HPDF_MemStream_FreeData(map->stream);
    return haru.HPDF_Stream_WriteStr(map->stream, text.c_str()) == HPDF_OK;
}
