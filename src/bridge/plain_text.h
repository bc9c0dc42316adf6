// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/traffic_message.h"

// Messages in the station's layout as a text holds them, copied out of a receive window
// or a mail: each from its number line ("DE x NR n") to its end line ("NNNN"), in upper
// case, in the station's code page, each line without its line end and the blanks around it.
struct TextMessages {
    // Each message as the refile's rules recognise it, behind an empty flag line "*** ".
    std::vector<TrafficMessage> messages;
    // The lines that belong to no message, as they were read.
    std::vector<std::string> dropped;
    // Each message refused, its number line first, and why.
    std::vector<std::string> faults;
};

// The lines of a text whose lines end in CR LF, LF or CR alone.
std::vector<std::string> LinesOfText(std::string_view bytes);

// A line as the station keeps it: upper case, code page 437 (from UTF-8 where the bytes
// are that, else ISO-8859-1), tabs as blanks, control bytes left out, no blanks around it.
std::string StationLine(std::string_view line);

// A line of a message's text as StationLine makes it, with a blank before one that would
// read as a BT line or an end line and cut the message short, or as its group-count line.
std::string TextLine(std::string_view line);

TextMessages FindMessages(std::string_view text);

// Why a message of the station's layout (number line first, end line last) is not one
// the refile could take, or empty; recognised gets it as the rules recognise it, behind
// an empty flag line.
std::string LayoutFault(std::vector<std::string> message, TrafficMessage& recognised);

// The lines of a recognised message, without its flag line and the normalising blanks.
std::vector<std::string> MessageLines(const TrafficMessage& message);
