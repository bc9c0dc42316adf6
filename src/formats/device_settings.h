// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The second configuration file beside TFC.CFN (whose layout is fixed): where the
// paper goes and how the tones sound. Lines of "name = value"; "#" begins a comment.
inline constexpr const char* DeviceSettingsFileName = "DEVICES.CFG";

enum class PrinterChoice { Spooler, Pdf, TextFile };
enum class SoundChoice { Alsa, Bell };

struct DeviceSettings {
    // Unset: the spooler where the system has one, else PDF files.
    std::optional<PrinterChoice> printer;
    SoundChoice sound = SoundChoice::Alsa;
    std::string soundDevice = "default";
    // Percent of full scale.
    int volume = 25;
    // drive_c = DIR: a drive path C:\... of a moved station is that path below DIR. The
    // drives a to z, as a WorkingDirectory holds them.
    std::array<std::string, 26> drives;
};

struct DeviceSettingsError {
    int line = 0;
    std::string message;
};

// Reads the text of DEVICES.CFG over the defaults in settings; the first wrong line
// is the error.
[[nodiscard]] std::optional<DeviceSettingsError> ParseDeviceSettings(std::string_view text,
                                                                     DeviceSettings& settings);
