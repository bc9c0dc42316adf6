// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "base/months.h"
#include "formats/station_config.h"
#include "formats/traffic_message.h"

// What can be wrong with a traffic file to refile. Every fault has its report screen.
enum class CheckFault {
    None,
    TooManyMessages,           // a 101st end line
    RoutingCountsDiffer,       // routing lines and end lines differ in number (a warning)
    GroupCountDiscrepancies,   // the group count check found some
    EndLineOnly,               // a message made of its end line only
    InstructionsInNumberLine,  // "ZOC", " T ", " F " or " G " in a number line
    NoGroupCountLine,
    FromLineWithoutFm,    // the FM line does not begin with FM
    NoStationOfOrigin,    // nothing after FM, or a long FM line without a slash
    BadFromLine,          // any other FM line that does not begin with "FM "
    OriginNotACallSign,   // the station of origin fails the call-sign rule
    NoRoutingLine,        // the first line is not a routing line
    UnknownDestination,   // the flag line names no destination of the list
    NumberLineWithoutNr,  // a number line beginning "DE " without " NR "
    MissingBt,            // the opening or the closing BT line is missing
    BadDateTimeGroup,
};

// A fault with what its report names: the message (its number line, or for the FM line
// faults its second line) and the line at fault (the number line that holds
// instructions, the group-count line, the FM line as read or with its blanks run
// together, the flag line).
struct Fault {
    CheckFault kind = CheckFault::None;
    std::string message = {};
    std::string line = {};
};

// The station of origin an FM line names (at most 7 characters), or the fault that
// keeps it from naming one; the fault names no message.
struct Origin {
    std::string station;
    Fault fault;
};
Origin OriginOf(std::string_view fromLine);

// A destination is known when it is the name of an entry of the list, in any case.
bool IsKnownDestination(const DestinationList& list, std::string_view destination);

// The first fault of one message whose lines are loaded and normalised, in the order
// the checks run. Fills the message's fields and marks on the way.
Fault FindMessageFault(TrafficMessage& message, const DestinationList& destinations,
                       const MonthTable& months, int clockYear);
