// SPDX-License-Identifier: GPL-3.0-or-later
// DEVICES.CFG as anyone may edit it. Text the reader takes is read again here, line by
// line, as the README describes the file: each name is one of the table's, set once, its
// value one the table allows, and what the reader took is that value, less the blanks
// around it. Text it refuses is refused at the first line that is wrong: the lines
// before it are read without an error, and the same error is found when the text ends
// with that line.

#include <set>

#include "base/text.h"
#include "formats/device_settings.h"
#include "fuzz_support.h"

namespace {

// The lines as an editor numbers them: LF ends a line.
std::vector<std::string_view> EditorLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string_view Blankless(std::string_view text) {
    size_t a = text.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

int WholeNumber(std::string_view digits) {
    int number = 0;
    for (char c : digits) number = std::min(number * 10 + (c - '0'), 1000);
    return number;
}

// The settings of an accepted text, read by the table of the README.
DeviceSettings ReadAgain(const std::vector<std::string_view>& lines) {
    DeviceSettings expected;
    std::set<std::string> named;
    for (std::string_view raw : lines) {
        std::string_view line = Blankless(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        size_t equals = line.find('=');
        FUZZ_CHECK(equals != std::string_view::npos);
        std::string name = Upper(Blankless(line.substr(0, equals)));
        std::string_view value = Blankless(line.substr(equals + 1));
        FUZZ_CHECK(named.insert(name).second);
        FUZZ_CHECK(!value.empty());
        std::string word = Upper(value);
        if (name == "PRINTER") {
            FUZZ_CHECK(word == "SPOOLER" || word == "PDF" || word == "FILE");
            expected.printer = word == "SPOOLER" ? PrinterChoice::Spooler
                               : word == "PDF"   ? PrinterChoice::Pdf
                                                 : PrinterChoice::TextFile;
        } else if (name == "SOUND") {
            FUZZ_CHECK(word == "ALSA" || word == "BELL");
            expected.sound = word == "ALSA" ? SoundChoice::Alsa : SoundChoice::Bell;
        } else if (name == "SOUND_DEVICE") {
            expected.soundDevice = value;
        } else if (name == "VOLUME") {
            FUZZ_CHECK(IsAllDigits(value) && WholeNumber(value) <= 100);
            expected.volume = WholeNumber(value);
        } else {
            FUZZ_CHECK(name.size() == 7 && name.starts_with("DRIVE_") && name[6] >= 'A' &&
                       name[6] <= 'Z');
            expected.drives[static_cast<size_t>(name[6] - 'A')] = value;
        }
    }
    return expected;
}

std::string_view LinesUpTo(std::string_view text, const std::vector<std::string_view>& lines,
                           size_t count) {
    if (count == 0) return {};
    const std::string_view& last = lines[count - 1];
    return text.substr(0, static_cast<size_t>(last.data() - text.data()) + last.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    // A byte-order mark in front of the first line is no part of it.
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    std::vector<std::string_view> lines = EditorLines(body);
    DeviceSettings settings;
    std::optional<DeviceSettingsError> error = ParseDeviceSettings(text, settings);
    if (!error) {
        DeviceSettings expected = ReadAgain(lines);
        FUZZ_CHECK(settings.printer == expected.printer);
        FUZZ_CHECK(settings.sound == expected.sound);
        FUZZ_CHECK(settings.soundDevice == expected.soundDevice);
        FUZZ_CHECK(settings.volume == expected.volume);
        FUZZ_CHECK(settings.drives == expected.drives);
        return 0;
    }
    FUZZ_CHECK(error->line >= 1 && static_cast<size_t>(error->line) <= lines.size());
    FUZZ_CHECK(!error->message.empty());
    auto line = static_cast<size_t>(error->line);
    DeviceSettings before;
    FUZZ_CHECK(ParseDeviceSettings(LinesUpTo(text, lines, line - 1), before) == std::nullopt);
    DeviceSettings upTo;
    std::optional<DeviceSettingsError> again =
        ParseDeviceSettings(LinesUpTo(text, lines, line), upTo);
    FUZZ_CHECK(again && again->line == error->line && again->message == error->message);
    return 0;
}
