// SPDX-License-Identifier: GPL-3.0-or-later
// The ZIP check's reading of any traffic file: every header ends at a word BT, its
// words are words of its own lines, and the ZIP chosen is one of them, with a prefix,
// a state, a row of the table and an explanation that fit it.

#include <algorithm>

#include "formats/log_record.h"
#include "formats/zip_address.h"
#include "fuzz_support.h"

namespace {

bool Within(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void CheckHeader(const ZipHeader& header) {
    FUZZ_CHECK(!header.lines.empty());
    for (std::string_view token : header.tokens) {
        FUZZ_CHECK(!token.empty() && token != "BT");
        FUZZ_CHECK(token.find_first_of(ZipDelimiters) == std::string_view::npos);
        FUZZ_CHECK(std::any_of(header.lines.begin(), header.lines.end(),
                               [&](std::string_view line) { return Within(token, line); }));
    }
}

void CheckAddress(const ZipHeader& header, const ZipAddress& a) {
    if (a.zipText.empty()) {
        FUZZ_CHECK(a.prefix == 0 && a.zipState.state == NoZipCodeGiven);
    } else {
        FUZZ_CHECK(a.zipText.size() == 5);
        FUZZ_CHECK(std::find(header.tokens.begin(), header.tokens.end(), a.zipText) !=
                   header.tokens.end());
        FUZZ_CHECK(a.prefix >= 1 && a.prefix <= 9999);
        FUZZ_CHECK(a.prefix == NumericValue(a.zipText.substr(0, 4)));
    }
    ZipState row = LookUpZipPrefix(a.prefix);
    FUZZ_CHECK(row.state == a.zipState.state && row.mark == a.zipState.mark);
    FUZZ_CHECK(a.state.size() <= 2);
    FUZZ_CHECK(a.city.empty() || a.city.back() != ' ');
    FUZZ_CHECK(a.identification.empty() || a.identification.find(" NR ") != std::string::npos);
    ZipExplanation e = ExplainZip(a);
    FUZZ_CHECK(!e.text.empty() && !e.highlighted.empty());
    ZipDisagrees(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    size_t pos = 0;
    std::string_view line;
    ZipHeader header;
    for (;;) {
        ClearHeader(header);
        bool ended = false;
        while (!ended && NextTextLine(text, pos, line)) ended = AddHeaderLine(header, line);
        if (!ended) return 0;
        CheckHeader(header);
        CheckAddress(header, ReadZipAddress(header));
    }
}
