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
// missing pair reads as 0. The times carry no month: a day of transmission before
// the day of receipt means the month before ended in between, and it had
// daysOfMonthBefore days.
HandlingTimeResult HandlingTime(std::string_view received, std::string_view transmitted,
                                int daysOfMonthBefore);

// The minutes a handling time stands for: the hours it begins with, and the minutes
// after its colon when it has one; 0 for a blank field and for "**:**".
long HandlingMinutes(std::string_view handlingTime);
