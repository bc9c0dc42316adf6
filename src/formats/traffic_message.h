// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/months.h"

// A traffic file as messages: each message runs up to and including its end line
// (a line whose first four characters are "NNNN"); lines after the last end line
// belong to no message.
struct TrafficFile {
    std::vector<std::vector<std::string>> messages;
    std::vector<std::string> leftover;
};

// One message being checked or refiled. Positions count from 1 into lines; 0 means
// not found. Every message starts from an empty one.
struct TrafficMessage {
    std::vector<std::string> lines;  // normalised; the last is the end line
    std::string flagLine;
    std::string destinationName;
    int numberLineIndex = 0;
    std::string numberLine;
    int precedenceLineIndex = 0;
    std::string precedenceLine;
    std::string precedenceText;
    int dtgStart = 0;
    std::string dateTimeGroup;
    int fromLineIndex = 0;
    std::string fromLine;
    int toLineIndex = 0;
    int groupCountLineIndex = 0;
    std::string groupCountLine;
    int firstBtIndex = 0;
    int secondBtIndex = 0;
    std::string stationOfOrigin;
    std::string receivedNumber;
    std::string receivedIdentification;
    bool hasTransmissionInstructions = false;
    bool hasHandlingInstructions = false;
};

// The two copies a refiled message is written as, line by line.
struct RefiledMessage {
    std::vector<std::string> destinationLines;
    std::vector<std::string> keepLines;
};

TrafficFile SplitTrafficFile(const std::vector<std::string>& fileLines);

// In the text of a traffic file, the place just after the end line of the message that
// starts at lineStart (its first line beginning "NNNN"), or npos when the text ends
// first. A scan that needs nothing of the lines in between passes them over whole.
size_t MessageEnd(std::string_view text, size_t lineStart);

// Whether the first two characters of a line are one of the eight forms a precedence
// line begins with.
bool IsPrecedenceForm(std::string_view head);

// Appends one blank unless the text already ends with one.
std::string NormaliseLine(std::string_view text);
// An empty message holding these lines, normalised.
TrafficMessage LoadMessage(const std::vector<std::string>& lines);

// Fills every position and text field from the lines; everything else is reset.
void RecogniseLines(TrafficMessage& message);

std::string ReceivedIdentification(std::string_view numberLine);
std::string ReceivedNumber(std::string_view numberLine);

// Sets the marks T (transmission instructions) and H (handling instructions).
void MarkInstructions(TrafficMessage& message);

// ddhhmmZ MMM yy. A two-digit year from 89 reads as 19yy, below 89 as 20yy; the
// group is valid from 1989 up to the clock's year.
bool IsValidDateTimeGroup(std::string_view text, const MonthTable& months, int clockYear);
// ddhhmmZ with a day from 1 to dayLimit.
bool IsValidTimeOfReceipt(std::string_view text, int dayLimit);

// The form refiling writes for a precedence, or nothing for a text outside the table.
std::optional<std::string> WrittenPrecedence(std::string_view text);

// At least four digits, zero-padded.
std::string SerialText(int serial);

// The group count the log keeps for a group-count line.
std::string StoredGroupCount(std::string_view groupCountLine);

// Whether the second line is the number line the rules found and nothing else, the line
// the new number line of a refiled copy takes the place of: any later line taken for
// the number line would stand after the new one and be read in its place, and a BT,
// TO or group-count line there would be lost.
bool SecondLineIsNumberLine(const TrafficMessage& message);

// The destination and keep copies of a checked message; nothing when its precedence
// has no written form.
std::optional<RefiledMessage> RefiledLines(const TrafficMessage& message, int serial,
                                           std::string_view stationCall, std::string_view initials,
                                           bool initialsInNumberLine);
