// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/traffic_message.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "formats/call_sign.h"

namespace {

// Cuts a traffic file into messages, finds the lines of each that matter and builds the copies a
// refile writes. LoadMessage ends every line in a blank, and RecogniseLines relies on that when it
// matches markers such as "BT ". What it records in the message is then read by MarkInstructions,
// SecondLineIsNumberLine and RefiledLines, so it has to run before them. Line positions count from
// 1, and 0 means that no such line was found. The remaining functions work on single texts and
// keep no state.
constexpr size_t npos = std::string_view::npos;

std::string_view Head(std::string_view text, size_t count) {
    return text.substr(0, count);
}

// Characters from a 1-based position, as many as there are.
std::string_view Mid(std::string_view text, size_t position, size_t count = npos) {
    // The position must be at least 1, as 0 would wrap round in the subtraction below. Past the
    // end the result is empty, where substr could throw.
    if (position > text.size()) return {};
    return text.substr(position - 1, count);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text, size_t count) {
    return text.size() >= count &&
           std::all_of(text.begin(), text.begin() + count, [](char c) { return IsDigit(c); });
}

struct Number {
    long long value = 0;
    int digits = 0;
};

// The number a text begins with: leading blanks are skipped, the first non-digit
// after them ends it (so "2 6" is 2, and a text not starting with a digit is 0).
Number LeadingNumber(std::string_view text) {
    Number n;
    size_t start = text.find_first_not_of(' ');
    if (start == npos) return n;
    for (char c : text.substr(start)) {
        if (!IsDigit(c)) break;
        // The cap keeps a long run of digits from overflowing, while digits still counts them all.
        n.value = std::min(n.value * 10 + (c - '0'), 1'000'000'000LL);
        ++n.digits;
    }
    return n;
}

// Checks nothing itself: callers first make sure with AllDigits that both characters are there and
// are digits.
int TwoDigits(std::string_view text, size_t position) {
    return (text[position - 1] - '0') * 10 + (text[position] - '0');
}

// Position 0, the mark of a line not found, gives an empty line like any other position out of
// range, so callers need no check of their own.
const std::string& Line(const TrafficMessage& message, int position) {
    static const std::string none;
    if (position < 1 || position > static_cast<int>(message.lines.size())) return none;
    return message.lines[position - 1];
}

bool HasTransmissionInstructions(const TrafficMessage& m) {
    // Lines between the number line and the precedence line are transmission
    // instructions, except the ZNR operating signals.
    if (m.precedenceLineIndex > m.numberLineIndex + 1) {
        for (int i = m.numberLineIndex + 1; i < m.precedenceLineIndex; ++i)
            if (!Contains(Line(m, i), "ZNR")) return true;
    }
    int first = m.toLineIndex != 0 ? m.toLineIndex : 1;
    // Without a group-count line the index is 0 and the loop does not run.
    for (int i = first; i < m.groupCountLineIndex; ++i) {
        std::string_view rest = Line(m, i);
        size_t start = rest.find_first_not_of(' ');
        rest = start == npos ? std::string_view{} : rest.substr(start);
        if (rest.starts_with("TO ")) rest.remove_prefix(3);
        if (rest.starts_with("INFO ")) rest.remove_prefix(5);
        if (rest.starts_with("ZEN")) return true;
        size_t slash = rest.find('/');
        if (slash == npos) continue;
        // Also the slash's position counted from 1. In "W1AW/HARTFORD " the slash is at index 4,
        // so s is 5, the word before it is "W1AW" and nine characters follow, which is more than
        // the four needed.
        size_t s = slash + 1;
        // An address that far into the line is a plain name, not a call sign and place.
        if (s > 8) return false;
        // Passing over an early slash also keeps slash - 1 below from wrapping round when the
        // slash comes first.
        if (s < 5) continue;
        size_t blank = rest.rfind(' ', slash - 1);
        std::string_view word =
            blank == npos ? rest.substr(0, slash) : rest.substr(blank, slash - blank);
        if (IsValidCallSign(word) && rest.size() - s > 4) return true;
    }
    return false;
}

bool HasHandlingInstructions(const TrafficMessage& m) {
    std::string_view line = m.precedenceLine;
    size_t last = line.find_last_not_of(' ');
    line = last == npos ? std::string_view{} : line.substr(0, last + 1);
    // A date-time group ends in the digits of its year, 00 included; anything else in
    // the last three characters is an instruction.
    std::string_view tail = line.substr(line.size() - std::min<size_t>(3, line.size()));
    // "R 011200Z JAN 00 " leaves " 00", then "00", which is all digits: no instruction. A line
    // ending in "26 ZYB" leaves "ZYB", which is one. An empty precedence line counts as having
    // instructions.
    tail.remove_prefix(std::min(tail.size(), tail.find_first_not_of(' ')));
    return tail.empty() || !AllDigits(tail, tail.size());
}

bool HasBlankLineAfterText(const TrafficMessage& m) {
    // The loop stops short of the last line, which is the end line. With no second BT line it
    // starts at the first line of the message.
    for (int i = m.secondBtIndex + 1; i < static_cast<int>(m.lines.size()); ++i)
        if (Trim(Line(m, i)).empty()) return true;
    return false;
}

}  // namespace

// Expects exactly two characters: a lone "R" fails, and matches as a line only because
// NormaliseLine adds the blank.
bool IsPrecedenceForm(std::string_view head) {
    static constexpr std::array<std::string_view, 8> forms = {"R ", "RR", "P ", "PP",
                                                              "O ", "OO", "Z ", "ZZ"};
    return std::find(forms.begin(), forms.end(), head) != forms.end();
}

TrafficFile SplitTrafficFile(const std::vector<std::string>& fileLines) {
    TrafficFile file;
    std::vector<std::string> current;
    for (const std::string& line : fileLines) {
        current.push_back(line);
        if (Head(line, 4) == "NNNN") {
            file.messages.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is cleared before it collects the
            // next message.
            current.clear();
        }
    }
    file.leftover = std::move(current);
    return file;
}

// Returns the offset just past the end line, npos when there is none, or the text's size when the
// end line has no line feed. lineStart must be the start of a line, because an "NNNN" found there
// is accepted without a line feed before it. In "A\nNNNN\nB" from 0 the result is 7, where B
// begins.
size_t MessageEnd(std::string_view text, size_t lineStart) {
    size_t end =
        text.substr(lineStart).starts_with("NNNN") ? lineStart : text.find("\nNNNN", lineStart);
    if (end == npos) return npos;
    size_t lineEnd = text.find('\n', end + 1);
    return lineEnd == npos ? text.size() : lineEnd + 1;
}

std::string NormaliseLine(std::string_view text) {
    std::string line(text);
    if (line.empty() || line.back() != ' ') line += ' ';
    return line;
}

TrafficMessage LoadMessage(const std::vector<std::string>& lines) {
    TrafficMessage message;
    for (const std::string& line : lines) message.lines.push_back(NormaliseLine(line));
    return message;
}

void RecogniseLines(TrafficMessage& message) {
    // Starting from a fresh message and moving only the lines across clears the marks of an
    // earlier run.
    TrafficMessage m;
    m.lines = std::move(message.lines);
    int btCount = 0;
    for (int i = 1; i <= static_cast<int>(m.lines.size()); ++i) {
        const std::string& line = m.lines[i - 1];
        // The last line with "DE " up to the precedence line wins; once that line is found, text
        // further down cannot replace the number line.
        if (Contains(line, "DE ") && m.precedenceLineIndex == 0) {
            m.numberLineIndex = i;
            m.numberLine = line;
        }
        std::string_view p = Head(line, 2);
        if (IsPrecedenceForm(p)) {
            if (m.fromLineIndex == 0 && m.precedenceLineIndex == 0) {
                size_t b = line.find(' ');
                // A number must follow the first blank, so a text line such as "R SMITH" is not
                // taken for the precedence line.
                if (b != npos && LeadingNumber(Mid(line, b + 2)).value != 0) {
                    m.precedenceLineIndex = i;
                    m.precedenceLine = line;
                }
            }
        } else if ((p == "GR" && line.size() <= 10) || Head(line, 3) == "SVC") {
            m.groupCountLineIndex = i;
            m.groupCountLine = line;
        }
        std::string_view three = Head(line, 3);
        if (three == "FM ") {
            m.fromLineIndex = i;
            m.fromLine = line;
        }
        if (three == "TO ") m.toLineIndex = i;
        if (three == "BT ") {
            // BT lines pair up: the third opens the text again.
            if (++btCount % 2 == 1)
                m.firstBtIndex = i;
            else
                m.secondBtIndex = i;
        }
    }
    if (m.precedenceLineIndex != 0) {
        size_t b = m.precedenceLine.find(' ');
        m.precedenceText = m.precedenceLine.substr(0, b);
        // The blank's own position counted from 1. For "RR 011200Z JAN 26 " b is 2 and dtgStart 3,
        // and the group is the 14 characters "011200Z JAN 26".
        m.dtgStart = static_cast<int>(b) + 1;
        m.dateTimeGroup = m.precedenceLine.substr(b + 1, 14);
    }
    if (!m.lines.empty()) m.flagLine = m.lines[0];
    m.destinationName = std::string(Mid(m.flagLine, 5));
    message = std::move(m);
}

std::string ReceivedIdentification(std::string_view numberLine) {
    std::string_view t = Mid(numberLine, 4);
    size_t k = t.find("NR ");
    // "DE W1AW NR 0123 " gives "W1AW NR 0123 ", closing blank included. Without "NR " the text
    // ends at the first blank from its third character on.
    size_t end = t.find(' ', k == npos ? 2 : k + 3);
    if (end == npos) return {};
    return std::string(t.substr(0, end + 1));
}

std::string ReceivedNumber(std::string_view numberLine) {
    size_t k = numberLine.find(" NR ");
    // Both cases skip three characters from a base: "NR " when it is there, otherwise the "DE "
    // that opens the line.
    return std::string(Mid(numberLine, (k == npos ? 0 : k + 1) + 4, 4));
}

void MarkInstructions(TrafficMessage& message) {
    message.hasTransmissionInstructions = HasTransmissionInstructions(message);
    message.hasHandlingInstructions = HasHandlingInstructions(message);
}

bool IsValidDateTimeGroup(std::string_view text, const MonthTable& months, int clockYear) {
    if (!AllDigits(text, 6)) return false;
    std::string_view month = Mid(text, 9, 3);
    int greatestDay = 0;
    for (int m = 1; m <= 12; ++m)
        if (month == months[m].abbreviation) greatestDay = months[m].days;
    if (greatestDay == 0) return false;
    int day = TwoDigits(text, 1);
    if (day < 1 || day > greatestDay) return false;
    if (Mid(text, 7, 1) != "Z") return false;
    if (TwoDigits(text, 3) > 23 || TwoDigits(text, 5) > 59) return false;
    Number year = LeadingNumber(Mid(text, 12));
    if (year.digits != 2) return false;
    // Two-digit years from 89 belong to the 1900s: 89 is 1989, 88 is 2088. The latter is refused
    // below as long as the clock's year is earlier.
    long long fullYear = year.value >= 89 ? 1900 + year.value : 2000 + year.value;
    return fullYear <= clockYear;
}

// The caller sets the last day allowed; whatever follows the Z is not looked at.
bool IsValidTimeOfReceipt(std::string_view text, int dayLimit) {
    if (!AllDigits(text, 6)) return false;
    int day = TwoDigits(text, 1);
    if (day < 1 || day > dayLimit) return false;
    if (Mid(text, 7, 1) != "Z") return false;
    return TwoDigits(text, 3) <= 23 && TwoDigits(text, 5) <= 59;
}

std::optional<std::string> WrittenPrecedence(std::string_view text) {
    if (text == "R" || text == "RR") return std::string(text);
    if (text == "P" || text == "PP") return "PP";
    if (text == "O" || text == "OO") return "OO";
    if (text == "Z" || text == "ZZ") return "ZZ";
    return std::nullopt;
}

std::string SerialText(int serial) {
    std::string text = std::to_string(serial);
    if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    return text;
}

std::string StoredGroupCount(std::string_view groupCountLine) {
    if (Head(groupCountLine, 2) == "GR") {
        size_t arl = groupCountLine.find("ARL");
        // "GR 25 " gives "25"; where ARL occurs, only what follows it is kept.
        return Trim(arl != npos ? groupCountLine.substr(arl + 3) : groupCountLine.substr(2));
    }
    if (Head(groupCountLine, 3) == "SVC") return std::string(groupCountLine);
    return {};
}

bool SecondLineIsNumberLine(const TrafficMessage& m) {
    // The copies leave the second line out, so it may be nothing else the rules read.
    return m.numberLineIndex == 2 && Contains(m.numberLine, " NR ") && m.precedenceLineIndex > 2 &&
           m.fromLineIndex != 2 && m.toLineIndex != 2 && m.groupCountLineIndex != 2 &&
           !m.numberLine.starts_with("BT ");
}

std::optional<RefiledMessage> RefiledLines(const TrafficMessage& message, int serial,
                                           std::string_view stationCall, std::string_view initials,
                                           bool initialsInNumberLine) {
    std::optional<std::string> written = WrittenPrecedence(message.precedenceText);
    // This also covers a message without a precedence line: its precedence text is empty, and
    // dtgStart would be 0 in the subtraction below.
    if (!written) return std::nullopt;
    std::string serialText = SerialText(serial);
    std::string precedenceLine = *written + message.precedenceLine.substr(message.dtgStart - 1);

    std::vector<std::string> body;
    for (int i = 3; i <= static_cast<int>(message.lines.size()); ++i) {
        const std::string& line = Line(message, i);
        // Whatever repeats the date-time group is taken for the precedence line, except
        // the lines that bound the text and the message: a BT line and the end line.
        bool repeatsGroup = !message.dateTimeGroup.empty() && !line.starts_with("BT ") &&
                            !line.starts_with("NNNN") && Contains(line, message.dateTimeGroup);
        body.push_back(repeatsGroup ? precedenceLine : line);
    }
    // A message always ends with a blank line before its end line.
    if (!body.empty() && !HasBlankLineAfterText(message)) {
        // The old end line becomes the blank line and a new one follows, so the copy grows by one
        // line.
        body.back() = " ";
        body.push_back("NNNN ");
    }

    RefiledMessage refiled;
    std::string numberLine = "DE " + std::string(stationCall) + " NR " + serialText + " ";
    if (initialsInNumberLine) numberLine += initials;
    // The new number line stands in for both the flag line and the second line, neither of which
    // goes to the destination.
    refiled.destinationLines.push_back(numberLine);
    refiled.destinationLines.insert(refiled.destinationLines.end(), body.begin(), body.end());

    refiled.keepLines.push_back(message.flagLine + "    (TRANSMITTED AS: " +
                                std::string(stationCall) + " NR " + serialText + ")");
    // The second line as received, so that the keep copy holds every line of the message.
    refiled.keepLines.push_back(Line(message, 2) + " ");
    refiled.keepLines.insert(refiled.keepLines.end(), body.begin(), body.end());
    return refiled;
}
