// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/device_settings_file.h"

#include "base/text.h"
#include "platform/files.h"
#include "platform/host_path.h"

std::string LoadDeviceSettings(const std::string& directory, DeviceSettings& settings) {
    const std::string name = DeviceSettingsFileName;
    std::string text;
    if (DosError error = ReadFileBytes(HostPath(directory, name), text); error != DosError::None) {
        // No file means the defaults; one that cannot be read is said so, not passed over.
        if (error == DosError::FileNotFound) return "";
        return name + " cannot be read: " + DosErrorWords(error, MessageLength);
    }
    if (std::optional<DeviceSettingsError> error = ParseDeviceSettings(text, settings))
        return name + " line " + std::to_string(error->line) + ": " + error->message;
    return "";
}
