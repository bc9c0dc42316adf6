// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// A Winlink message as Pat keeps it in its mailbox, one file each: header lines
// "Key: value" in CR LF, a blank line, the body of Body: bytes, then the attachments.
struct WinlinkMessage {
    std::string mid;
    std::string date;  // "2027/01/03 03:34", UTC
    std::string from;
    std::string to;  // the first addressee
    std::string subject;
    std::string body;
};

// The message, or why the bytes are not one (empty when they are).
std::string ReadWinlinkMessage(std::string_view bytes, WinlinkMessage& message);

// Whether the bytes begin as a Winlink message does.
bool LooksLikeWinlinkMessage(std::string_view bytes);

// The file Pat reads from its outbox; the body in ISO-8859-1 with CR LF line ends.
std::string FormatWinlinkMessage(const WinlinkMessage& message);

// The Date: of a moment, and the date-time group "ddhhmmZ MMM yy" of a Date:, or
// empty when it is not one.
std::string WinlinkDate(std::time_t moment);
std::string DateTimeGroupOfWinlinkDate(std::string_view date);
