// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/flmsg_form.h"

#include <utility>

#include "base/text.h"
#include "bridge/plain_text.h"
#include "formats/traffic_message.h"

namespace {

constexpr std::string_view VersionMark = "<flmsg>";
// 1048576 bytes; a field that claims more is refused as cut short.
constexpr size_t LongestValue = 1 << 20;

// Ties each field's name to its member for reading and writing alike. FormatFlmsgForm writes the
// fields in this order; ReadFlmsgForm takes them in any order.
std::pair<const char*, std::string FlmsgForm::*> Fields[] = {
    {"de", &FlmsgForm::de},     {"nbr", &FlmsgForm::nbr},   {"pre", &FlmsgForm::pre},
    {"dtg", &FlmsgForm::dtg},   {"fm", &FlmsgForm::fm},     {"to", &FlmsgForm::to},
    {"info", &FlmsgForm::info}, {"subj", &FlmsgForm::subj}, {"text", &FlmsgForm::text},
};

// A written precedence, as the form's choice may spell it out.
std::string Precedence(std::string_view value) {
    // "PRIORITY" becomes "P"; a value that is none of the four words is passed on as StationLine
    // gives it.
    std::string pre = StationLine(value);
    for (const char* word : {"ROUTINE", "PRIORITY", "IMMEDIATE", "FLASH"})
        if (pre == word) return std::string(1, word[0]);
    return pre;
}

// The value's lines, the first behind the prosign; the others as text lines, so that an
// address never cuts the message.
void AddLines(std::vector<std::string>& lines, const std::string& prefix, std::string_view value) {
    // Stays true past blank parts, so the prosign goes before the first part that holds something;
    // a value of blanks alone adds no line.
    bool first = true;
    for (const std::string& part : LinesOfText(value)) {
        std::string line = TextLine(part);
        if (Trim(line).empty()) continue;
        lines.push_back(first ? prefix + Trim(line) : line);
        first = false;
    }
}

}  // namespace

bool LooksLikeFlmsgForm(std::string_view bytes) {
    return bytes.starts_with(VersionMark);
}

// Walks the bytes with one position, which rests on the last byte used, so that the loop's step
// leads to the next one. Fields are cut by their stated length and not at line ends, since a value
// may itself hold line ends and colons.
std::string ReadFlmsgForm(std::string_view bytes, FlmsgForm& form) {
    form = {};
    if (!bytes.starts_with(VersionMark)) return "no <flmsg> version line";
    // The rest of the version line is not looked at. Without a line end the loop is not entered,
    // and the answer is that there is no form.
    size_t pos = bytes.find('\n');
    std::string block;
    while (pos != std::string_view::npos && ++pos < bytes.size()) {
        char c = bytes[pos];
        if (c == '\r' || c == '\n') continue;
        if (c == '<') {
            size_t end = bytes.find('>', pos);
            if (end == std::string_view::npos) return "a block's name has no end";
            // Values of a second block would overwrite those of the first.
            if (!block.empty()) return "two forms in one file";
            block = std::string(bytes.substr(pos + 1, end - pos - 1));
            if (block != FlmsgFormBlock)
                return Printable(block, 40) + " form: not this station's message layout";
            pos = end;
            continue;
        }
        if (c != ':') return "not a field at byte " + std::to_string(pos + 1);
        size_t nameEnd = bytes.find(':', pos + 1);
        if (nameEnd == std::string_view::npos) return "a field's name has no end";
        std::string_view name = bytes.substr(pos + 1, nameEnd - pos - 1);
        size_t digits = nameEnd + 1;
        while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9') ++digits;
        std::string_view length = bytes.substr(nameEnd + 1, digits - nameEnd - 1);
        // At most seven digits keep the number within what stoul can hold, and the blank must be
        // there because the value begins right behind it.
        if (length.empty() || length.size() > 7 || digits >= bytes.size() || bytes[digits] != ' ')
            return "field " + Printable(name, 40) + " has no length";
        size_t size = std::stoul(std::string(length));
        // The digits end inside the bytes, as tested above, so the subtraction cannot go below
        // zero.
        if (size > LongestValue || bytes.size() - digits - 1 < size)
            return "field " + Printable(name, 40) + " is cut short";
        std::string_view value = bytes.substr(digits + 1, size);
        // A field ahead of the block, or of an unknown name, is stepped over; of two fields with
        // one name the later one counts.
        if (!block.empty())
            for (auto& [field, member] : Fields)
                if (name == field) form.*member = std::string(value);
        // In ":nbr:3 012" the blank is at 6, so the position becomes 9, the "2". An empty value
        // leaves it on the blank.
        pos = digits + size;  // the value's last byte: the next field or line end follows
    }
    if (block.empty()) return "no form in the file";
    if (Trim(form.de).empty() || Trim(form.nbr).empty())
        return "the form has no DE or NR: nothing to take the message by";
    return "";
}

// Empty fields are written too, with length 0. The lengths count the bytes given here, so a later
// conversion must not change their number.
std::string FormatFlmsgForm(const FlmsgForm& form) {
    std::string text = std::string(VersionMark) + "4.0.20\n<" + FlmsgFormBlock + ">\n";
    for (auto& [field, member] : Fields) {
        const std::string& value = form.*member;
        text += ":" + std::string(field) + ":" + std::to_string(value.size()) + " " + value + "\n";
    }
    return text;
}

std::vector<std::string> FormMessageLines(const FlmsgForm& form) {
    std::vector<std::string> lines = {"DE " + StationLine(form.de) + " NR " + StationLine(form.nbr),
                                      TextLine(Precedence(form.pre) + " " + StationLine(form.dtg))};
    AddLines(lines, "FM ", form.fm);
    AddLines(lines, "TO ", form.to);
    AddLines(lines, "INFO ", form.info);
    lines.push_back("BT");
    AddLines(lines, "SUBJ: ", form.subj);
    // Unlike the address and subject lines, blank lines of the text are kept.
    for (const std::string& part : LinesOfText(form.text)) lines.push_back(TextLine(part));
    lines.insert(lines.end(), {"BT", "", "NNNN"});
    return lines;
}

// The reverse of FormMessageLines, but a subject line stays in the text, and the subject field is
// left empty.
FlmsgForm FormOfMessage(const std::vector<std::string>& lines) {
    std::vector<std::string> withFlag = {"*** "};
    withFlag.insert(withFlag.end(), lines.begin(), lines.end());
    TrafficMessage m = LoadMessage(withFlag);
    RecogniseLines(m);
    FlmsgForm form;
    std::string number = Trim(m.numberLine);
    size_t nr = number.find(" NR ");
    if (number.starts_with("DE ") && nr != std::string::npos) {
        // In "DE AB1CD NR 0123" the " NR " is at 8: five characters from 3 are the call, and the
        // serial begins at 12.
        form.de = Trim(number.substr(3, nr - 3));
        form.nbr = Trim(number.substr(nr + 4));
    }
    form.pre = m.precedenceText;
    form.dtg = Trim(m.dateTimeGroup);
    std::string* field = nullptr;
    // Line numbers count from 1, and 0 stands for a line not found. Without a BT the address lines
    // run to the last line but one.
    int last = m.firstBtIndex ? m.firstBtIndex : static_cast<int>(m.lines.size());
    for (int i = m.fromLineIndex; i > 0 && i < last; ++i) {
        // A line with no prosign of its own belongs to the field before it, so an addressee over
        // two lines stays one value with a line end inside.
        std::string line = Trim(m.lines[i - 1]);
        if (i == m.fromLineIndex)
            field = &form.fm, line = line.substr(3);
        else if (i == m.toLineIndex)
            field = &form.to, line = line.substr(3);
        else if (line.starts_with("INFO "))
            field = &form.info, line = line.substr(5);
        else if (i == m.groupCountLineIndex)
            continue;
        if (!field) continue;
        if (!field->empty()) *field += "\n";
        *field += Trim(line);
    }
    for (int i = m.firstBtIndex + 1; m.firstBtIndex > 0 && i < m.secondBtIndex; ++i) {
        // The second test keeps blank lines at the head of the text: a blank line and then "HELLO"
        // give a line end and "HELLO".
        if (!form.text.empty() || i > m.firstBtIndex + 1) form.text += "\n";
        form.text += std::string(TrimRight(m.lines[i - 1]));
    }
    return form;
}
