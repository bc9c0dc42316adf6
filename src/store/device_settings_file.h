// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "formats/device_settings.h"

// Reads DEVICES.CFG of the directory, when it has one: empty, or the message that says
// what is wrong with it, the line named.
[[nodiscard]] std::string LoadDeviceSettings(const std::string& directory,
                                             DeviceSettings& settings);
