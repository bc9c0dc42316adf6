// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/zip_address.h"

#include "base/text.h"
#include "formats/log_record.h"

namespace {

// The last word of five characters that starts with a number other than 0: the
// address that stands last (an INFO address after the TO address) is the one checked.
const std::string_view* ChooseZip(const std::vector<std::string_view>& tokens) {
    for (auto t = tokens.rbegin(); t != tokens.rend(); ++t)
        if (t->size() == 5 && NumericValue(t->substr(0, 3)) != 0) return &*t;
    return nullptr;
}

std::string Identification(const std::vector<std::string_view>& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "DE") continue;
        auto at = [&](size_t k) { return k < tokens.size() ? tokens[k] : std::string_view(); };
        return std::string(at(i + 1)) + " NR " + std::string(at(i + 3));
    }
    return {};
}

}  // namespace

// A line beginning "BT " gives the word BT first, so the word alone ends the header.
void ClearHeader(ZipHeader& header) {
    header.lines.clear();
    header.tokens.clear();
}

bool AddHeaderLine(ZipHeader& header, std::string_view line) {
    header.lines.push_back(line);
    // Given an empty text the tokenizer would go on with the line before, which may be
    // the BT line of the message before, with words left behind its BT.
    if (line.empty()) return false;
    for (std::string_view word = NextWord(header.tokenizer, line, ZipDelimiters); !word.empty();
         word = NextWord(header.tokenizer, "", ZipDelimiters)) {
        if (word == "BT") return true;
        header.tokens.push_back(word);
    }
    return false;
}

ZipAddress ReadZipAddress(const ZipHeader& header) {
    ZipAddress a;
    a.identification = Identification(header.tokens);
    if (const std::string_view* zip = ChooseZip(header.tokens)) {
        a.zipText = *zip;
        a.prefix = static_cast<int>(NumericValue(std::string_view(a.zipText).substr(0, 4)));
        for (auto line = header.lines.rbegin(); line != header.lines.rend(); ++line) {
            size_t at = line->find(a.zipText);
            if (at == std::string_view::npos) continue;
            // With fewer than three characters in front of the code there is no city
            // and state to cut out of them.
            if (at >= 3) {
                std::string_view part = TrimRight(line->substr(0, at));
                size_t stateAt = part.size() >= 2 ? part.size() - 2 : 0;
                a.state = part.substr(stateAt);
                a.city = TrimRight(part.substr(0, stateAt));
            }
            break;
        }
    }
    a.zipState = LookUpZipPrefix(a.prefix);
    return a;
}

bool ZipDisagrees(const ZipAddress& address) {
    return TrimRight(address.zipState.state) != TrimRight(address.state);
}

ZipExplanation ExplainZip(const ZipAddress& a) {
    std::string state(a.zipState.state);
    if (a.zipState.mark == ZipMark::Apo && a.city != "APO")
        return {" ZIP CODE BELONGS TO ", "APO " + state};
    if (a.zipState.mark == ZipMark::Fpo && a.city != "FPO")
        return {"ZIP CODE BELONGS TO ", "FPO " + state};
    if (a.zipState.state == Unassigned) return {"ZIP CODE ", "UNASSIGNED "};
    if (a.zipState.state == NoZipCodeGiven) return {"ZIP CODE ", "NOT GIVEN"};
    return {"ZIP CODE BELONGS TO ", state};
}
