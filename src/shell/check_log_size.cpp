#include "shell/check_log_size.h"

#include <cctype>
#include <fstream>

#include "console/kit.h"
#include "platform/files.h"

namespace {

constexpr int LogRecordLength = 73;
// 90 percent of the 8000 entries the log tables hold.
constexpr long WarningSerial = 7200;

// The serial number of the last record, read as a number; 0 for an empty log.
long LastSerial(const std::string& path) {
    long long size = FileSize(path);
    long long records = size / LogRecordLength;
    if (records <= 0) return 0;
    std::ifstream in(path, std::ios::binary);
    char field[5];
    in.seekg((records - 1) * LogRecordLength);
    if (!in.read(field, sizeof field)) return 0;
    long value = 0;
    int i = 0;
    while (i < 5 && field[i] == ' ') ++i;
    for (; i < 5 && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        value = value * 10 + (field[i] - '0');
    return value;
}

}  // namespace

void CheckLogSize(Context& ctx) {
    std::string path = HostPath(ctx.workingDirectory, "MSGLOG.DTA");
    // Opening the log creates it when there is none.
    if (FileSize(path) < 0) AppendToFile(path, "");
    if (LastSerial(path) <= WarningSerial) return;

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
