// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "formats/device_settings.h"
#include "platform/devices.h"

// The printer and the speaker that DEVICES.CFG chooses, for every program.
std::unique_ptr<Printer> OpenPrinter(const DeviceSettings& settings, Clock& clock);
std::unique_ptr<Speaker> OpenSpeaker(const DeviceSettings& settings, Terminal& terminal,
                                     Clock& clock);
