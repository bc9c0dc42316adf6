// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/check_log_size.h"

#include "console/kit.h"
#include "station/log_index.h"
#include "store/message_log.h"

namespace {

// 90 percent of the 8000 entries the log tables hold.
constexpr long WarningSerial = 7200;

}  // namespace

void CheckLogSize(Context& ctx) {
    long last = 0;
    {
        // Opening the log creates it when there is none. A log that cannot be opened
        // or read is reported by the commands that need it.
        MessageLog log;
        if (OpenMessageLog(ctx, log) != DosError::None ||
            log.LastSerialNumber(last) != DosError::None)
            return;
    }
    if (last <= WarningSerial) return;

    Screen& s = ctx.screen;
    s.Clear();
    AlarmPattern(ctx);
    SetPromptColours(ctx);
    s.PrintLine("MESSAGE LOG SIZE IS MORE THAN 90 PERCENT OF THE MAXIMUM ALLOWABLE ");
    s.PrintLine();
    SetTextColours(ctx);
    s.PrintLine("EFFORTS SHOULD NOW BE CONCENTRATED UPON CLEARING ALL TRAFFIC");
    s.PrintLine("NOW PENDING, BEFORE REFILING ANY NEW TRAFFIC.  WHEN ALL TRAFFIC");
    s.PrintLine("IS CLEARED, PERFORM THE 'END-OF-MONTH' PROCEDURES TO BEGIN A ");
    s.PrintLine("NEW MESSAGE LOG AND SERIES OF STATION SERIAL NUMBERS.  BE SURE");
    s.PrintLine("TO PROPERLY LABEL THE MESSAGE LOG BEING SAVED SO THAT THE PROPER");
    s.PrintLine("INCLUDED DATES ARE REPRESENTED.  THIS WILL ALLOW THE MONTHLY");
    s.PrintLine("REPORTS TO INCLUDE ALL MESSAGE LOGS AND TRAFFIC HANDLED DURING");
    s.PrintLine("THE MONTH.");
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("REFER TO THE DOCUMENTATION FOR INSTRUCTIONS CONCERNING THE ");
    s.PrintLine("'MONTHEND' OPERATIONS.");
    s.PrintLine();
    s.PrintLine();
    WaitAnyKey(ctx);
}
