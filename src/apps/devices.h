// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string_view>

#include "formats/device_settings.h"
#include "platform/devices.h"

// The printer and the speaker that DEVICES.CFG chooses, for every program.
std::unique_ptr<Printer> OpenPrinter(const DeviceSettings& settings, Clock& clock);
std::unique_ptr<Speaker> OpenSpeaker(const DeviceSettings& settings, Terminal& terminal,
                                     Clock& clock);

// A failure told on standard error after the program's name, made safe for a terminal.
void TellFailure(const char* program, std::string_view text);
// DEVICES.CFG of the directory the program starts in. A wrong setting is told before the
// program takes the terminal, so that the message stays readable: false then.
bool LoadDevices(const char* program, DeviceSettings& settings);
