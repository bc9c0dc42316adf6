// SPDX-License-Identifier: GPL-3.0-or-later
#include "monthend/reinstall.h"

#include "console/kit.h"
#include "formats/station_config.h"
#include "monthend/close_plan.h"
#include "monthend/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "store/message_log.h"

namespace monthend {

namespace {

// The extension must agree with the keepFileExtension that RewriteConfiguration sets, 001.
constexpr const char* FirstKeepFile = "#KEEPTFC.001";

[[noreturn]] void ReportStepFailure(Console& ctx, const std::string& what, DosError error) {
    ReportCloseFailure(ctx, what, error, CloseState::UnderWay);
}

// TFC.CFN for the new period: counts 0, keep-file extension 001, the title shown five times.
void RewriteConfiguration(Console& ctx) {
    std::string path = HostPath(ctx.workingDirectory, StationConfigFileName);
    std::vector<std::string> lines;
    DosError error = ReadTextLines(path, lines);
    if (error != DosError::None) ReportStepFailure(ctx, "TFC.CFN CANNOT BE READ:", error);
    ParsedStationConfig parsed = ParseStationConfig(lines, DestinationOrder::AsRead);
    // Nothing has been written yet, so a configuration read only in part does not replace the
    // file.
    if (!parsed.valid)
        ReportStepFailure(ctx, "ERROR IN 'TFC.CFN' FILE: IT CANNOT BE READ WHOLE.", DosError::None);
    StationConfig& config = parsed.config;
    // Fixed values are set, not worked out from the old ones, so doing this again after a stop
    // gives the same result.
    for (Destination& d : config.destinations) d.sentCount = 0;
    config.keepFileExtension = "001";
    config.titleShowingsLeft = 5;
    error = ReplaceFile(path, FormatStationConfig(config, DestinationLayout::CommaAfterName));
    if (error != DosError::None) ReportStepFailure(ctx, "WRITING TFC.CFN FAILED:", error);
}

// A new empty file of the program directory, made read-only.
void InstallEmptyFile(Console& ctx, const ClosePlan& plan, const std::string& name) {
    std::string dosPath = DosPath(plan.programDirectory, name);
    if (DosError error = CreateFileIfMissing(HostPath(ctx.workingDirectory, dosPath));
        error != DosError::None)
        ReportStepFailure(ctx, "CREATING " + name + " FAILED:", error);
    // A refusal is reported by a line on the screen and does not go through ReportStepFailure.
    SetFileProtection(ctx, dosPath, 'R', ReportProtectionError);
}

}  // namespace

// Each RecordStep adds one to stepsDone, so the tests below lead on from one to the next, and a
// resumed close enters at the first step not done. With AskStep at 6, first is 7; a record of 8
// skips the rewrite and begins with the keep file. On entry stepsDone must be first or more: a
// lower count would miss all three tests and go straight to the last step.
void Reinstall(Console& ctx, ClosePlan& plan) {
    Screen& s = ctx.screen;
    const int first = AskStep(plan) + 1;
    if (plan.stepsDone == first) {
        s.PrintLine();
        SetFileProtection(ctx, StationConfigFileName, 'U', ReportProtectionError);
        RewriteConfiguration(ctx);
        // Recorded after the work, so a stop between the two repeats the step and does not skip
        // it.
        RecordStep(ctx, plan);
    }
    if (plan.stepsDone == first + 1) {
        s.PrintLine(std::string("INSTALLING ") + FirstKeepFile);
        InstallEmptyFile(ctx, plan, FirstKeepFile);
        RecordStep(ctx, plan);
    }
    if (plan.stepsDone == first + 2) {
        SetFileProtection(ctx, StationConfigFileName, 'R', ReportProtectionError);
        RecordStep(ctx, plan);
    }
    // This last step is not counted: until FinishClose removes the record, a re-run comes back
    // here.
    InstallEmptyFile(ctx, plan, MessageLogName);
    FinishClose(ctx);
    s.PrintLine();
    s.PrintLine();
    Colour(ctx, BlinkingBrightWhite);
    s.PrintLine("RE-INSTALLATION COMPLETE");
    Colour(ctx, White);
    ConsoleBell(ctx);
    s.PrintLine();
    s.Print("Press any Key...");
    ReadKey(ctx);
    s.Clear();
    EndProgram(ctx, 0);
}

void KeepConfigurationBackup(Console& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    // The last step is done again until the record is gone; the copy comes out the same.
    DosError error = CopyFileVerified(HostPath(ctx.workingDirectory, StationConfigFileName),
                                      HostPath(ctx.workingDirectory, "TFC.CBK"));
    if (error != DosError::None)
        ReportStepFailure(ctx, "COPYING TFC.CFN TO TFC.CBK FAILED:", error);
    // Reached only once the copy has succeeded; a failure above leaves the record, so a re-run
    // tries the backup again.
    FinishClose(ctx);
    s.PrintLine("WITH THE PROGRAM MASTER DISK INSTALLED IN DRIVE A:,");
    s.PrintLine("   TYPE    'A:'    <ENTER>     then");
    s.PrintLine("           'SETUP' <ENTER>");
    EndProgram(ctx, 0);
}

}  // namespace monthend
