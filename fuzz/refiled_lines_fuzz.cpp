// SPDX-License-Identifier: GPL-3.0-or-later
// The two copies a refile writes of every message the refile accepts: each, read back
// from its file, is one whole message with the number line it was written with, the
// text of the message and its end line; whole-file logging finds its serial.
//
// The input is an edited traffic file; a first line "# serial flag initials call"
// (flag 1: the initials end the new number line) sets the refile, else 45 0 ABC AAX1AA.

#include <algorithm>
#include <sstream>

#include "base/text.h"
#include "formats/log_record.h"
#include "formats/message_faults.h"
#include "formats/sent_file.h"
#include "formats/traffic_message.h"
#include "fuzz_support.h"

namespace {

struct Refile {
    int serial = 45;
    bool initialsInNumberLine = false;
    std::string initials = "ABC";
    std::string stationCall = "AAX1AA";
};

Refile ReadRefile(std::vector<std::string>& lines) {
    Refile r;
    if (lines.empty() || !lines[0].starts_with("# ")) return r;
    std::istringstream in(lines[0].substr(2));
    int serial = 0, flag = 0;
    if (in >> serial && serial >= 1 && serial <= 99999) r.serial = serial;
    if (in >> flag) r.initialsInNumberLine = flag == 1;
    std::string call;
    in >> r.initials >> call;
    // A value of TFC.CFN ends at a comma.
    if (!call.empty() && call.find(',') == std::string::npos) r.stationCall = call;
    lines.erase(lines.begin());
    return r;
}

// The destinations the flag lines name, so that every message can reach the writing.
std::vector<std::string> NamedDestinations(const TrafficFile& file) {
    std::vector<std::string> names;
    for (const std::vector<std::string>& message : file.messages) {
        std::string_view flag = message[0];
        std::string name = Upper(Trim(flag.substr(std::min<size_t>(4, flag.size()))));
        if (!name.empty() && name.size() <= 7 && name.find(' ') == std::string::npos &&
            names.size() < MaxDestinations - 3)
            names.push_back(name);
    }
    return names;
}

// What the writing pass asks of a message beyond the checks.
bool Writable(const DestinationList& destinations, const TrafficMessage& m) {
    bool known = false;
    for (const Destination& d : destinations)
        known = known || (d.name + " ").starts_with(m.destinationName);
    return known && WrittenPrecedence(m.precedenceText) && SecondLineIsNumberLine(m);
}

// The lines between the first two BT lines; nothing when there are not two.
std::optional<std::vector<std::string>> Text(const std::vector<std::string>& lines) {
    auto bt = [](const std::string& line) { return line.starts_with("BT "); };
    auto open = std::find_if(lines.begin(), lines.end(), bt);
    if (open == lines.end()) return std::nullopt;
    auto close = std::find_if(open + 1, lines.end(), bt);
    if (close == lines.end()) return std::nullopt;
    return std::vector<std::string>(open + 1, close);
}

// A copy as the next reader of its file sees it.
TrafficMessage ReadBack(const std::vector<std::string>& written) {
    TrafficFile file = SplitTrafficFile(TextLines(CrLfText(written)));
    FUZZ_CHECK(file.messages.size() == 1);
    FUZZ_CHECK(file.leftover.empty());
    TrafficMessage m = LoadMessage(file.messages[0]);
    RecogniseLines(m);
    return m;
}

void CheckCopy(const TrafficMessage& original, const std::vector<std::string>& written,
               const std::string& numberLine) {
    TrafficMessage back = ReadBack(written);
    FUZZ_CHECK(back.numberLine == numberLine);
    // Where a blank line had to be added, the end line follows it as "NNNN ".
    FUZZ_CHECK(back.lines.back() == original.lines.back() || back.lines.back() == "NNNN ");
    std::optional<std::vector<std::string>> text = Text(original.lines);
    std::optional<std::vector<std::string>> backText = Text(back.lines);
    FUZZ_CHECK(text && backText && text->size() == backText->size());
    // A text line that repeats the date-time group is taken for the precedence line.
    for (size_t i = 0; i < text->size(); ++i)
        FUZZ_CHECK((*text)[i] == (*backText)[i] || Contains((*text)[i], original.dateTimeGroup));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = TextLines(InputText(data, size));
    Refile refile = ReadRefile(lines);
    TrafficFile file = SplitTrafficFile(lines);
    DestinationList destinations;
    for (const std::string& name : NamedDestinations(file)) destinations.push_back({name, 0});
    for (const char* name : {"FILED", "MAILED", "PHONED"}) destinations.push_back({name, 0});
    // The refile writes only when every message passes.
    std::vector<TrafficMessage> passed;
    for (const std::vector<std::string>& raw : file.messages) {
        TrafficMessage m = LoadMessage(raw);
        if (FindMessageFault(m, destinations, MonthsOfTheYear, 2026).kind != CheckFault::None ||
            !Writable(destinations, m))
            return 0;
        passed.push_back(std::move(m));
    }
    for (const TrafficMessage& m : passed) {
        std::optional<RefiledMessage> refiled = RefiledLines(
            m, refile.serial, refile.stationCall, refile.initials, refile.initialsInNumberLine);
        FUZZ_CHECK(refiled);
        std::string numberLine = "DE " + refile.stationCall + " NR " + SerialText(refile.serial) +
                                 " " + (refile.initialsInNumberLine ? refile.initials : "");
        FUZZ_CHECK(refiled->destinationLines[0] == numberLine);
        CheckCopy(m, refiled->destinationLines, NormaliseLine(numberLine));
        // Whole-file logging finds the serial in the number line it was written with.
        std::vector<SentMessage> logged =
            SentMessages(CrLfText(refiled->destinationLines), refile.stationCall);
        FUZZ_CHECK(!logged.empty() && logged[0].serial == SerialKey(SerialText(refile.serial)));
        // The keep copy keeps the number line as received.
        FUZZ_CHECK(refiled->keepLines[0].starts_with(m.flagLine));
        CheckCopy(m, refiled->keepLines,
                  m.numberLineIndex == 2 ? m.numberLine + " " : m.numberLine);
    }
    return 0;
}
