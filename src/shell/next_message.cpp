// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/next_message.h"

#include "console/kit.h"
#include "station/log_index.h"
#include "store/message_log.h"

// Shows the last serial number of the log plus one, so 41 in the log announces 42, and waits for a
// key; the number is not reserved.
void ShowNextMessageNumber(Context& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    long last = 0;
    {
        // The inner block ends the life of the log object before the number is drawn and the key
        // awaited.
        MessageLog log;
        if (OpenMessageLog(ctx, log) != DosError::None) ReportLogNotFound(ctx);
        // A log that cannot be read gives no number: the next would be a wrong one.
        if (DosError error = log.LastSerialNumber(last); error != DosError::None) {
            ReportLogReadError(ctx, error);
            s.Clear();
            return;
        }
    }
    s.Locate(12, 15);
    SetPromptColours(ctx);
    s.Print("NEXT MESSAGE TO BE LOGGED IS NUMBER ");
    SetBlinkingTextColours(ctx);
    s.PrintLine(NumberText(last + 1));
    SetTextColours(ctx);
    s.PrintLine();
    SetPromptColours(ctx);
    s.Print("Press any key... ");
    SetBlinkingPromptColours(ctx);
    s.PrintLine(" _");
    SetTextColours(ctx);
    ReadKey(ctx);
    ShowPleaseWait(ctx);
}
