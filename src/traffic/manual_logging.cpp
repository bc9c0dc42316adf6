// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffic/manual_logging.h"

#include <cctype>

#include "base/text.h"
#include "console/kit.h"
#include "formats/traffic_message.h"
#include "station/log_index.h"
#include "store/message_log.h"

namespace {

// Lets the operator type in log entries and appends each to the message log. ManualLogging reads
// the last serial number once, then for each message asks for the fields, appends the record,
// syncs the log and offers another round. Precedence, date-time group and time of receipt are
// asked again until they are valid.
std::string AskAsTyped(Context& ctx, std::string_view prompt) {
    SetPromptColours(ctx);
    std::string answer = AskLine(ctx, prompt);
    SetTextColours(ctx);
    return answer;
}

std::string Ask(Context& ctx, std::string_view prompt) {
    return Upper(AskAsTyped(ctx, prompt));
}

std::string AskPrecedence(Context& ctx) {
    std::string answer = Ask(ctx, "PRECEDENCE (R/P/O/Z)");
    // The empty test comes first, since answer[0] needs a character. Only that first letter is
    // checked.
    while (answer.empty() || std::string_view("PROZ").find(answer[0]) == std::string_view::npos) {
        SetBlinkingPromptColours(ctx);
        AlarmTone(ctx);
        ctx.screen.PrintLine("Invalid Entry, Try Again!!");
        answer = Ask(ctx, "PRECEDENCE (R/P/O/Z)");
    }
    std::string precedence = answer.substr(0, 2);
    bool single = precedence.size() == 1 || precedence[1] == ' ';
    // A single letter other than R is doubled: "P" becomes "PP" and "O " becomes "OO", while "R"
    // stays as it is and two letters are kept as typed.
    if (single && precedence[0] != 'R') precedence = std::string(2, precedence[0]);
    return precedence;
}

std::string AskDateTimeGroup(Context& ctx) {
    for (;;) {
        std::string dtg = Ask(ctx, "DATE-TIME GROUP (ZULU TIME, form: nnnnnnZ mmm yy) ");
        if (IsValidDateTimeGroup(dtg, ctx.months, ctx.clock.Today().year)) return dtg;
        ReportFaultyEntry(ctx, "DATE-TIME GROUP", true);
    }
}

std::string AskTimeOfReceipt(Context& ctx) {
    for (;;) {
        std::string time = Ask(ctx, "TIME RECEIVED (ZULU TIME, form: ddhhmm)");
        // Whatever follows six characters is dropped and the Z put on here, so "031230" and
        // "031230Z" both give "031230Z".
        time = time.substr(0, 6) + "Z";
        if (IsValidTimeOfReceipt(time, ctx.months[ctx.currentMonth].days)) return time;
        ReportFaultyEntry(ctx, "RECEIVED TIME", false);
        WaitAnyKey(ctx);
    }
}

}  // namespace

std::string NormaliseGroupCount(Context& ctx, std::string count) {
    count = Trim(count);
    size_t arl = count.find("ARL");
    // Only what follows ARL is kept: "12 ARL 14" gives "14". It returns before the number check
    // below.
    if (arl != std::string::npos) return Trim(count.substr(arl + 3));
    if (count.find("NC") != std::string::npos || count.find("SVC") != std::string::npos)
        return count;
    // atol gives 0 for text without leading digits, so "ABC" ends the program just as "0" does;
    // "12X" reads as 12 and is kept whole.
    if (std::atol(count.c_str()) == 0) {
        SetPromptColours(ctx);
        ctx.screen.PrintLine("INVALID GROUP COUNT");
        SetTextColours(ctx);
        EndProgram(ctx);
    }
    return count;
}

void ManualLogging(Context& ctx) {
    Screen& s = ctx.screen;
    const StationConfig& c = ctx.config;
    s.Clear();
    MessageLog log;
    if (OpenMessageLog(ctx, log) != DosError::None) ReportLogNotFound(ctx);
    long lastSerial = 0;
    // Without the last serial number every record logged would take a wrong one.
    if (DosError error = log.LastSerialNumber(lastSerial); error != DosError::None) {
        ReportLogReadError(ctx, error);
        s.Clear();
        return;
    }
    for (;;) {
        // Counted on in memory: after a last serial of 41, this run logs 42, then 43.
        ++lastSerial;
        s.PrintLine(c.stationCall + " MESSAGE NUMBER " + NumberText(lastSerial));
        LogRecord record;
        record.serialNumber = SerialText(static_cast<int>(lastSerial));
        record.stationOfOrigin = Ask(ctx, "STATION OF ORIGIN (enter Callsign)");
        record.precedence = AskPrecedence(ctx);
        record.dateTimeGroup = AskDateTimeGroup(ctx);
        record.groupCount = NormaliseGroupCount(ctx, AskAsTyped(ctx, "GROUP COUNT"));
        record.timeReceived = AskTimeOfReceipt(ctx);
        // With "---" configured the initials are asked for anew with each message.
        if (c.operatorInitials == "---") {
            NoticeTone(ctx);
            record.receivedBy = Ask(ctx, "INITIALS OF LOGGING OPERATOR");
        } else {
            record.receivedBy = c.operatorInitials;
        }
        DosError error = log.AppendRecord(record);
        // Synced only after a good append, so the first error is the one reported.
        if (error == DosError::None) error = log.Sync();
        // Done even when the write failed, so that an index loaded earlier is not used as current.
        ctx.logIndex.indexLoaded = false;
        if (error != DosError::None) {
            s.Clear();
            ReportLogWriteError(ctx, error);
            s.Clear();
            return;
        }
        s.Clear();
        SetPromptColours(ctx);
        s.Print("MORE MESSAGES TO MANUALLY LOG (Y/N) ");
        SetBlinkingTextColours(ctx);
        s.Print("_");
        char answer = UpperChar(ReadKey(ctx));
        SetTextColours(ctx);
        if (answer != 'Y') {
            s.Clear();
            return;
        }
        s.Clear();
    }
}
