// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffic/check_message.h"

#include <utility>

#include "formats/message_faults.h"

namespace {

// Checks an edited traffic file message by message and hands what it finds to ReportFault.
// RunCheckingPass splits the lines into messages, counts the raw lines of each, loads it, and
// keeps it in the pass once CheckMessage lets it through; an Abandoned result ends the pass at
// once.
constexpr int MaxMessagesPerFile = 100;

void CountLine(Context& ctx, CheckingPass& pass, std::string_view line) {
    if (line.starts_with("*** ")) ++pass.routingLineCount;
    // The count rises before it is compared, so the 100th end line passes and the 101st is
    // reported.
    if (line.starts_with("NNNN") && ++pass.endLineCount > MaxMessagesPerFile)
        ReportFault(ctx, {CheckFault::TooManyMessages});
}

}  // namespace

CheckResult CheckMessage(Context& ctx, TrafficMessage& message) {
    return ReportFault(ctx, FindMessageFault(message, ctx.config.destinations, ctx.months,
                                             ctx.clock.Today().year));
}

void ReportGroupCountDiscrepancies(Context& ctx) {
    ReportFault(ctx, {CheckFault::GroupCountDiscrepancies});
}

CheckResult RunCheckingPass(Context& ctx, const std::vector<std::string>& fileLines,
                            CheckingPass& pass) {
    TrafficFile file = SplitTrafficFile(fileLines);
    for (const std::vector<std::string>& lines : file.messages) {
        // Lines are counted as read, before normalising: "***" alone is no routing line.
        for (const std::string& line : lines) CountLine(ctx, pass, line);
        TrafficMessage message = LoadMessage(lines);
        if (CheckMessage(ctx, message) == CheckResult::Abandoned) return CheckResult::Abandoned;
        pass.messages.push_back(std::move(message));
    }
    for (const std::string& line : file.leftover) CountLine(ctx, pass, line);
    pass.linesAfterLastEnd = static_cast<int>(file.leftover.size());
    // Leftover lines are in these counts: two complete messages followed by a stray "*** " line
    // give 3 against 2.
    if (pass.routingLineCount != pass.endLineCount)
        ReportFault(ctx, {CheckFault::RoutingCountsDiffer});
    return CheckResult::Passed;
}
