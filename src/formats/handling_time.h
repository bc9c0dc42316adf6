// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// What the operator is told about a handling time that came out negative: the
// notice alone when the days could not be made to agree, the notice and a key wait
// when the hours or minutes went below zero.
enum class HandlingNotice { None, Negative, NegativeWithKeyWait };

struct HandlingTimeResult {
    std::string text;  // "05:07", "123:40", or "**:**" when negative
    HandlingNotice notice = HandlingNotice::None;
};

inline constexpr std::string_view NegativeHandlingTime = "**:**";

// The time from a time received to a time transmitted, both ddhhmmZ; a blank or
// missing pair reads as 0. The times carry no month: a day later than today's day of
// the month lies in the month before, which had daysOfMonthBefore days. A message
// received then and sent this month has those days added; a day of receipt that
// month never had, or a day of transmission before the day of receipt in any other
// way, is "**:**" with the notice.
HandlingTimeResult HandlingTime(std::string_view received, std::string_view transmitted, int today,
                                int daysOfMonthBefore);

// The minutes a handling time stands for: the hours it begins with, and the minutes
// after its colon when it has one; 0 for a blank field and for "**:**".
long HandlingMinutes(std::string_view handlingTime);
