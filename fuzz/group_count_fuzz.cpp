// SPDX-License-Identifier: GPL-3.0-or-later
// The group count scan over any traffic file: it ends, its table holds well-formed
// rows only for messages it counted, it reads LF and CR LF files alike, and it reads
// a file as a stream: the scan of the file's first lines is the start of the whole.

#include "checks/group_count.h"
#include "fuzz_support.h"

namespace {

bool IsCountText(const std::string& text) {
    if (text == " NC" || text == "SVC") return true;
    if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) return false;
    long value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > 32767) return false;
    }
    return text.size() == 2 || text[1] != '0';
}

bool SameRow(const GroupCountError& a, const GroupCountError& b) {
    return a.numberLine == b.numberLine && a.actualCount == b.actualCount &&
           a.indicated == b.indicated;
}

std::string WithCrLf(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    GroupCountScan scan = ScanGroupCounts(text);
    FUZZ_CHECK(scan.messageCount >= static_cast<int>(scan.table.size()));
    for (const GroupCountError& e : scan.table) {
        FUZZ_CHECK(e.numberLine.size() == 24);
        FUZZ_CHECK(e.actualCount >= 0);
        FUZZ_CHECK(IsCountText(e.indicated));
    }

    GroupCountScan crlf = ScanGroupCounts(WithCrLf(text));
    FUZZ_CHECK(crlf.messageCount == scan.messageCount);
    FUZZ_CHECK(crlf.table.size() == scan.table.size());
    for (size_t i = 0; i < scan.table.size(); ++i)
        FUZZ_CHECK(SameRow(crlf.table[i], scan.table[i]));

    size_t cut = text.find('\n', text.size() / 2);
    if (cut == std::string_view::npos) return 0;
    GroupCountScan head = ScanGroupCounts(text.substr(0, cut + 1));
    FUZZ_CHECK(head.messageCount <= scan.messageCount);
    FUZZ_CHECK(head.table.size() <= scan.table.size());
    for (size_t i = 0; i < head.table.size(); ++i)
        FUZZ_CHECK(SameRow(head.table[i], scan.table[i]));
    return 0;
}
