// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/station_config.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "base/number_text.h"

namespace {

// Takes the values of the file one after the other: values are separated by
// commas and line ends, and blanks in front of a value are skipped.
class ValueReader {
  public:
    explicit ValueReader(const std::vector<std::string>& lines) : lines_(lines) {}

    // A text ends at a comma or the end of the line and loses its trailing blanks.
    bool Text(std::string& value) {
        if (AtEnd()) return false;
        SkipBlanks();
        const std::string& line = lines_[line_];
        size_t end = line.find(',', pos_);
        if (end == std::string::npos) end = line.size();
        size_t last = end;
        while (last > pos_ && line[last - 1] == ' ') --last;
        value = line.substr(pos_, last - pos_);
        pos_ = end;
        EndValue();
        return true;
    }

    // A number ends at a blank, a comma or the end of the line.
    template <typename Int>
    bool Number(Int& value) {
        if (AtEnd()) return false;
        SkipBlanks();
        const std::string& line = lines_[line_];
        size_t end = line.find_first_of(" ,", pos_);
        if (end == std::string::npos) end = line.size();
        std::string_view token(line.data() + pos_, end - pos_);
        pos_ = end;
        SkipBlanks();
        EndValue();
        if (!token.empty() && token[0] == '+') token.remove_prefix(1);
        if (token.empty()) return false;
        long long number = 0;
        auto [rest, error] = std::from_chars(token.data(), token.data() + token.size(), number);
        if (error != std::errc() || rest != token.data() + token.size()) return false;
        if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max())
            return false;
        value = static_cast<Int>(number);
        return true;
    }

  private:
    bool AtEnd() const { return line_ >= lines_.size(); }
    void SkipBlanks() {
        const std::string& line = lines_[line_];
        while (pos_ < line.size() && line[pos_] == ' ') ++pos_;
    }
    // Uses up the comma or the line end that closes a value.
    void EndValue() {
        const std::string& line = lines_[line_];
        if (pos_ < line.size()) {
            if (line[pos_] == ',') ++pos_;
        } else {
            ++line_;
            pos_ = 0;
        }
    }

    const std::vector<std::string>& lines_;
    size_t line_ = 0;
    size_t pos_ = 0;
};

std::string FixedInitials(std::string initials) {
    initials.resize(3, ' ');
    return initials;
}

}  // namespace

ParsedStationConfig ParseStationConfig(const std::vector<std::string>& fileLines,
                                       DestinationOrder order) {
    // Files made with DOS editors may end in Ctrl-Z; nothing after it belongs to the file.
    std::vector<std::string> lines;
    for (const std::string& l : fileLines) {
        size_t eof = l.find('\x1a');
        if (eof != std::string::npos) {
            if (eof > 0) lines.push_back(l.substr(0, eof));
            break;
        }
        lines.push_back(l);
    }
    ParsedStationConfig parsed;
    StationConfig& c = parsed.config;
    ValueReader in(lines);
    if (!in.Text(c.stationCall) || !in.Text(c.programDirectory) || !in.Text(c.trafficDirectory) ||
        !in.Text(c.reservedLine4) || !in.Text(c.operatorInitials))
        return parsed;
    c.operatorInitials = FixedInitials(c.operatorInitials);
    if (!in.Text(c.reservedLine6) || !in.Text(c.keepFileExtension) ||
        !in.Number(c.titleShowingsLeft) || !in.Number(c.settings.soundOn) ||
        !in.Text(c.settings.displayMode))
        return parsed;
    parsed.displayModeRead = true;
    if (!in.Number(c.settings.promptColour) || !in.Number(c.settings.textColour) ||
        !in.Number(c.settings.backgroundColour))
        return parsed;
    parsed.coloursRead = true;

    int16_t count = 0;
    if (!in.Number(c.reservedLine14) || !in.Number(c.maxKeepFileKilobytes) || !in.Number(count))
        return parsed;
    if (count < 1 || count > MaxDestinations) return parsed;
    for (int i = 0; i < count; ++i) {
        Destination d;
        if (!in.Text(d.name) || !in.Number(d.sentCount)) return parsed;
        c.destinations.push_back(d);
    }
    if (c.destinations.back().name != "PHONED") {
        parsed.lastNotPhoned = true;
        return parsed;
    }

    long long bytes = static_cast<long long>(c.maxKeepFileKilobytes) * 1000;
    // The size limit is a 32-bit number of bytes; a larger one cannot be held.
    if (bytes < std::numeric_limits<int32_t>::min() || bytes > std::numeric_limits<int32_t>::max())
        return parsed;
    c.maxKeepFileBytes = static_cast<int32_t>(bytes);
    if (order == DestinationOrder::Sorted) SortDestinations(c.destinations);
    parsed.valid = true;
    return parsed;
}

std::string FormatStationConfig(const StationConfig& c, DestinationLayout layout) {
    std::string text;
    auto line = [&text](std::string_view value) {
        text += value;
        text += "\r\n";
    };
    line(c.stationCall);
    line(c.programDirectory);
    line(c.trafficDirectory);
    line(c.reservedLine4);
    line(FixedInitials(c.operatorInitials));
    line(c.reservedLine6);
    line(c.keepFileExtension);
    line(NumberText(c.titleShowingsLeft));
    line(NumberText(c.settings.soundOn));
    line(c.settings.displayMode);
    line(NumberText(c.settings.promptColour));
    line(NumberText(c.settings.textColour));
    line(NumberText(c.settings.backgroundColour));
    line(NumberText(c.reservedLine14));
    line(NumberText(c.maxKeepFileKilobytes));
    line(NumberText(static_cast<long>(c.destinations.size())));
    for (const Destination& d : c.destinations) {
        std::string entry = d.name + (layout == DestinationLayout::BlankBeforeComma ? " ," : ",");
        // The count starts in the next print zone; zones are 14 columns wide.
        while (entry.size() % 14 != 0) entry += ' ';
        line(entry + NumberText(d.sentCount));
    }
    return text;
}

void SortDestinations(DestinationList& list) {
    int n = static_cast<int>(list.size());
    // An exchange sort of the entries ahead of the tail, on the names padded with
    // one blank, compared byte by byte. Equal names are never exchanged, so a sorted
    // list stays as it is: a name a hand-edited file holds twice keeps its counts
    // from one save and load to the next.
    for (int i = 0; i < n - DestinationTailSize - 1; ++i) {
        for (int j = i + 1; j < n - DestinationTailSize; ++j) {
            if (list[i].name + ' ' > list[j].name + ' ') std::swap(list[i], list[j]);
        }
    }
}

const std::string& TrafficFileDirectory(const StationConfig& config, std::string_view name) {
    return name.starts_with("#KEEP") ? config.programDirectory : config.trafficDirectory;
}
