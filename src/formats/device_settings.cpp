// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/device_settings.h"

#include <vector>

#include "base/text.h"

namespace {

// Reads one value into the settings; empty when it is good, else what is wrong.
using Setter = std::string (*)(const std::string& value, DeviceSettings& settings);

// One row of the table: the name as messages spell it, and the function that checks and stores its
// value.
struct KnownSetting {
    const char* name;
    Setter set;
};

// The lookup, the duplicate check and the list of names in messages all work from this table, so a
// new row reaches them without further edits.
const KnownSetting KnownSettings[] = {
    {"printer",
     [](const std::string& value, DeviceSettings& s) -> std::string {
         // Upper-casing lets the operator write pdf, PDF or Pdf; an unknown word leaves the
         // setting as it was.
         std::string v = Upper(value);
         if (v == "SPOOLER")
             s.printer = PrinterChoice::Spooler;
         else if (v == "PDF")
             s.printer = PrinterChoice::Pdf;
         else if (v == "FILE")
             s.printer = PrinterChoice::TextFile;
         else
             return "the printer is spooler, pdf or file";
         return "";
     }},
    {"sound",
     [](const std::string& value, DeviceSettings& s) -> std::string {
         std::string v = Upper(value);
         if (v == "ALSA")
             s.sound = SoundChoice::Alsa;
         else if (v == "BELL")
             s.sound = SoundChoice::Bell;
         else
             return "the sound is alsa or bell";
         return "";
     }},
    {"sound_device",
     [](const std::string& value, DeviceSettings& s) -> std::string {
         // Kept exactly as written, case included, and not checked here.
         s.soundDevice = value;
         return "";
     }},
    {"volume",
     [](const std::string& value, DeviceSettings& s) -> std::string {
         // Length and digits are tested before std::stoi runs, so it cannot overflow or meet a
         // letter. An empty value would make it throw, but ParseDeviceSettings refuses that first.
         // "100" and "007" pass, "101" does not.
         if (value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos ||
             std::stoi(value) > 100)
             return "the volume is a whole number from 0 to 100";
         s.volume = std::stoi(value);
         return "";
     }},
};

// Gives "printer, sound, sound_device, volume, drive_a to drive_z".
std::string KnownNames() {
    std::string names;
    for (const KnownSetting& k : KnownSettings)
        names += std::string(names.empty() ? "" : ", ") + k.name;
    return names + ", drive_a to drive_z";
}

// drive_a to drive_z: the index of the drive, or -1 for any other name.
int DriveOf(const std::string& name) {
    std::string upper = Upper(name);
    // The length is tested first, so that upper[6] exists; "Drive_c" gives 2.
    if (upper.size() != 7 || !upper.starts_with("DRIVE_") || upper[6] < 'A' || upper[6] > 'Z')
        return -1;
    return upper[6] - 'A';
}

// The text without the blanks, tabs and CR around it; those within it, as in a
// directory's name, stay as they are.
std::string Tidy(std::string_view text) {
    // CR counts as a blank so that lines of a CR LF file, split at the LF, lose their CR.
    constexpr std::string_view blanks = " \t\r";
    size_t a = text.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    return std::string(text.substr(a, text.find_last_not_of(blanks) - a + 1));
}

}  // namespace

// Stops at the first faulty line and returns its number and text. Settings from the lines before
// it are stored by then, and settings that no line names keep the values the caller put in.
std::optional<DeviceSettingsError> ParseDeviceSettings(std::string_view text,
                                                       DeviceSettings& settings) {
    // The line each setting was set on: the known ones, then the 26 drives.
    std::vector<int> setOn(std::size(KnownSettings) + settings.drives.size(), 0);
    // Editors that save UTF-8 may put a byte-order mark in front of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Blank and comment lines are counted as well, so the number in a message matches the line in
    // an editor.
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // For a last line without a line feed this goes one past the end of the text, which still
        // ends the loop.
        pos = end + 1;
        ++number;
        // Everything from the first # is dropped, so a value cannot contain one.
        std::string line = Tidy(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        // The first equals sign divides the line, so a value may hold further ones.
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            return DeviceSettingsError{
                number, "\"" + Printable(line) + "\" is not of the form name = value"};
        std::string name = Tidy(line.substr(0, equals));
        std::string value = Tidy(line.substr(equals + 1));
        size_t k = 0;
        while (k < std::size(KnownSettings) && Upper(KnownSettings[k].name) != Upper(name)) ++k;
        // A k equal to the table's size means that no row matched, and only then is the name tried
        // as a drive.
        int drive = k == std::size(KnownSettings) ? DriveOf(name) : -1;
        if (k == std::size(KnownSettings) && drive < 0)
            return DeviceSettingsError{number, "\"" + Printable(name) +
                                                   "\" is no setting (the settings are " +
                                                   KnownNames() + ")"};
        std::string known = drive < 0 ? KnownSettings[k].name
                                      : "drive_" + std::string(1, static_cast<char>('a' + drive));
        // Drives take the slots behind the table's rows: with four rows, drive_c has slot 4 + 2 =
        // 6.
        if (drive >= 0) k = std::size(KnownSettings) + static_cast<size_t>(drive);
        // Zero can stand for "not set yet" because line numbers start at 1.
        if (setOn[k] != 0)
            return DeviceSettingsError{
                number, known + " is set already on line " + std::to_string(setOn[k])};
        // Has to come before the setters, since the one for volume relies on a value that is not
        // empty.
        if (value.empty()) return DeviceSettingsError{number, known + " has no value"};
        if (drive >= 0) {
            settings.drives[static_cast<size_t>(drive)] = value;
        } else {
            std::string wrong = KnownSettings[k].set(value, settings);
            if (!wrong.empty())
                return DeviceSettingsError{number, "\"" + Printable(value) + "\": " + wrong};
        }
        setOn[k] = number;
    }
    return std::nullopt;
}
