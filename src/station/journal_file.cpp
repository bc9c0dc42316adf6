// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/journal_file.h"

#include <vector>

#include "base/text.h"
#include "console/kit.h"
#include "formats/log_record.h"
#include "formats/station_config.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "station/station_config_file.h"
#include "store/station_directories.h"

namespace {

// A file the interrupted job left a part in, and why it could not be taken out.
struct PartLeft {
    std::string path;
    DosError error = DosError::None;
};

// The serial number of the message a logging of one message was for.
std::string MessageOf(const Journal& journal) {
    std::string serial = journal.records.empty()
                             ? std::string()
                             : LogRecordFromBytes(journal.records.front().bytes).serialNumber;
    return "MESSAGE NR " + serial;
}

std::string JobOf(const Journal& journal) {
    if (journal.job == JournalJob::Message) return "THE LOGGING OF " + MessageOf(journal);
    // The journal's paths are station data: shown escaped, and cut.
    return (journal.job == JournalJob::Refile ? "THE REFILE OF " : "THE LOGGING OF ") +
           Printable(journal.sourcePath);
}

// Leaves prompt colours set and the cursor below a blank line, so callers print their text
// straight on. The window is reset first, so that the clear does not depend on one an earlier
// screen had set.
Screen& ShowHeading(Context& ctx, const std::string& heading) {
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine(heading);
    SetPromptColours(ctx);
    s.PrintLine();
    return s;
}

[[noreturn]] void EndUntilFinished(Context& ctx) {
    SetTextColours(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx, 1);
}

// named: a path the journal names that lies in none of the station's directories, or
// whose last name is a link.
[[noreturn]] void ShowDamagedJournal(Context& ctx, DosError error, const std::string& named = {},
                                     bool link = false) {
    Screen& s = ShowHeading(ctx, "THE JOURNAL OF AN INTERRUPTED REFILE OR LOGGING CANNOT BE READ:");
    SetTextColours(ctx);
    s.PrintLine(DosPath(ctx.config.programDirectory, JournalName));
    if (error != DosError::None) ReportDosError(ctx, error);
    if (!named.empty()) {
        SetPromptColours(ctx);
        s.PrintLine(link ? "IT NAMES A LINK WHERE A FILE OF THE STATION SHOULD BE:"
                         : "IT NAMES A FILE OUTSIDE THE PROGRAM AND TRAFFIC DIRECTORIES:");
        SetTextColours(ctx);
        s.PrintLine("  " + Printable(named, 76));
    }
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("NOTHING HAS BEEN TAKEN BACK. THE KEEP FILE, THE DESTINATION FILES, THEIR SENT");
    s.PrintLine("ARCHIVES AND THE LOG MAY HOLD PART OF WHAT IT WROTE. PUT THEM RIGHT, THEN");
    s.PrintLine("REMOVE THE JOURNAL: TFCDESK CANNOT BE USED UNTIL THEN.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

[[noreturn]] void ShowNotTakenBack(Context& ctx, const Journal& journal,
                                   const std::vector<PartLeft>& parts) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED JOB COULD NOT BE TAKEN BACK");
    s.PrintLine(JobOf(journal) + " DID NOT FINISH, AND THESE FILES COULD NOT");
    s.PrintLine("BE PUT BACK AS THEY WERE BEFORE IT: EACH MAY HOLD A PART OF IT.");
    for (const PartLeft& part : parts) {
        SetTextColours(ctx);
        s.PrintLine("  " + Printable(part.path, 76));
        ReportWriteError(ctx, part.error);
    }
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("DO NOT CHANGE " + Printable(journal.sourcePath) +
                ". START TFCDESK AGAIN ONCE THE DISK");
    s.PrintLine("CAN BE WRITTEN: IT TAKES THE JOB BACK THEN.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

[[noreturn]] void ShowSourceUnread(Context& ctx, const Journal& journal, DosError error) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED JOB CANNOT BE FINISHED");
    s.PrintLine(JobOf(journal) + " DID NOT FINISH, AND THE FILE CANNOT BE READ");
    s.PrintLine("TO FIND WHETHER IT IS STILL AS THE JOB FOUND IT:");
    ReportDosError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("NOTHING HAS BEEN TAKEN BACK. START TFCDESK AGAIN ONCE THE FILE CAN BE READ.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

void ShowTakenBack(Context& ctx, const Journal& journal) {
    bool refile = journal.job == JournalJob::Refile;
    bool message = journal.job == JournalJob::Message;
    Screen& s = ShowHeading(ctx, refile ? "AN INTERRUPTED REFILE HAS BEEN TAKEN BACK"
                                        : "AN INTERRUPTED LOGGING HAS BEEN TAKEN BACK");
    s.PrintLine(JobOf(journal) + " DID NOT FINISH. WHAT IT HAD WRITTEN HAS");
    s.PrintLine("BEEN TAKEN BACK: " + std::string(refile ? "NO MESSAGE OF IT IS REFILED OR LOGGED."
                                                  : message
                                                      ? "THE MESSAGE IS NOT LOGGED AS SENT."
                                                      : "NO MESSAGE OF IT IS LOGGED AS SENT."));
    s.PrintLine();
    s.Print(refile    ? "REFILE THIS FILE AGAIN: "
            : message ? "LOG IT AGAIN: "
                      : "LOG THIS FILE AGAIN: ");
    SetTextColours(ctx);
    s.PrintLine(message ? MessageOf(journal) : Printable(journal.sourcePath));
    s.PrintLine();
    WaitAnyKey(ctx);
}

// The source was changed after the job stopped: what it holds now is the operator's, and
// nothing is taken back, so that no message can be lost.
void ShowChangedSince(Context& ctx, const Journal& journal) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED JOB HAS NOT BEEN TAKEN BACK");
    s.PrintLine(JobOf(journal) + " DID NOT FINISH, AND THE FILE HAS BEEN");
    s.PrintLine("CHANGED SINCE: NOTHING HAS BEEN TAKEN BACK. WHAT IT HAD DONE STANDS IN:");
    SetTextColours(ctx);
    for (const JournalFile& file : journal.files) s.PrintLine("  " + Printable(file.path, 76));
    s.PrintLine("  " + Printable(journal.log.path, 76));
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("LOOK THERE FOR WHAT IS DONE ALREADY BEFORE DOING IT AGAIN.");
    s.PrintLine();
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

// Cuts a file back to its size before the job, or removes it when the job made it. Only
// a file there is opened, never through a link: the take-back makes no file.
DosError CutBack(const std::string& hostPath, const JournalFile& before) {
    if (before.madeByJob) {
        DosError error = RemoveFile(hostPath);
        // A file not there holds nothing of the job.
        if (error == DosError::FileNotFound) return DosError::None;
        return error;
    }
    AppendFile file;
    DosError error = file.OpenExisting(hostPath);
    if (error == DosError::FileNotFound) return DosError::None;
    long long now = 0;
    if (error == DosError::None) error = file.Size(now);
    // A file shorter now holds nothing of the job.
    if (error == DosError::None && now > before.size) {
        error = file.TakeBack(before.size);
        if (error == DosError::None) error = file.Sync();
    }
    if (DosError closeError = file.Close(); error == DosError::None) error = closeError;
    return error;
}

// Writes the records back as they were, into the log that is there.
DosError RestoreRecords(const std::string& hostPath, const std::vector<JournalRecord>& records) {
    if (records.empty()) return DosError::None;
    RecordFile log;
    DosError error = log.OpenExisting(hostPath);
    for (const JournalRecord& record : records)
        if (error == DosError::None)
            error = log.WriteAt(static_cast<long long>(record.number - 1) * LogRecordLength,
                                record.bytes);
    if (error == DosError::None) error = log.Sync();
    if (DosError closeError = log.Close(); error == DosError::None) error = closeError;
    return error;
}

// Puts TFC.CFN back as it was before the job.
DosError RestoreConfig(const std::string& hostPath, const std::string& bytes) {
    std::string now;
    if (ReadFileBytes(hostPath, now) == DosError::None && now == bytes) return DosError::None;
    return ReplaceFile(hostPath, bytes);
}

void RemoveJournalFile(const std::string& path) {
    // One that stays is finished again by the next start, which finds nothing more to do.
    (void)RemoveFile(path);
}

}  // namespace

std::string JournalPath(const Context& ctx) {
    return HostPath(ctx.workingDirectory, DosPath(ctx.config.programDirectory, JournalName));
}

DosError WriteJournal(const Context& ctx, const Journal& journal) {
    return CreateWholeFile(JournalPath(ctx), FormatJournal(journal));
}

void ShowJobInProgress(Context& ctx) {
    Screen& s = ShowHeading(ctx, "ANOTHER REFILE OR LOGGING IS IN PROGRESS");
    s.Print("ITS JOURNAL IS THERE: ");
    SetTextColours(ctx);
    s.PrintLine(DosPath(ctx.config.programDirectory, JournalName));
    SetPromptColours(ctx);
    s.PrintLine("ANOTHER PROGRAM IS WRITING THE STATION'S FILES. NOTHING HAS BEEN WRITTEN.");
    s.PrintLine("TRY AGAIN ONCE IT HAS FINISHED. IF NO OTHER PROGRAM IS RUNNING, END TFCDESK");
    s.PrintLine("AND START IT AGAIN: THE START FINISHES THE JOB THE JOURNAL IS OF.");
    s.PrintLine();
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

DosError RemoveJournal(const Context& ctx) {
    std::string path = JournalPath(ctx);
    return RemoveFile(path);
}

void EndForTheNextStart(Context& ctx, JournalJob job, const std::string& sourcePath,
                        bool finished) {
    bool refile = job == JournalJob::Refile;
    std::string again = refile ? "REFILED AGAIN." : "LOGGED AGAIN.";
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    if (job == JournalJob::Message) {
        s.PrintLine("DO NOT CHANGE " + sourcePath + ": THE NEXT START OF TFCDESK TAKES THIS");
        s.PrintLine("LOGGING BACK, AND THE MESSAGE IS THEN TO BE LOGGED AGAIN.");
    } else if (finished) {
        s.PrintLine("REMOVE " + sourcePath + " BEFORE TFCDESK IS STARTED AGAIN: IF IT IS");
        s.PrintLine("STILL THERE AS IT WAS, THE NEXT START TAKES THIS " +
                    std::string(refile ? "REFILE" : "LOGGING") + " BACK AND IT IS TO BE " + again);
    } else {
        s.PrintLine("DO NOT CHANGE " + sourcePath + ": THE NEXT START OF TFCDESK TAKES THIS");
        s.PrintLine("WHOLE " + std::string(refile ? "REFILE" : "LOGGING") +
                    " BACK, AND THE FILE IS THEN TO BE " + again);
    }
    s.PrintLine("TFCDESK ENDS NOW.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

void FinishInterruptedJob(Context& ctx) {
    std::string path = JournalPath(ctx);
    // A journal that never replaced anything holds nothing of a job.
    if (FileExists(path + ".$$$")) (void)RemoveFile(path + ".$$$");
    if (!FileExists(path)) return;
    std::vector<std::string> lines;
    Journal journal;
    DosError error = ReadTextLines(path, lines);
    if (error != DosError::None || !ParseJournal(lines, journal)) ShowDamagedJournal(ctx, error);

    const WorkingDirectory& dir = ctx.workingDirectory;
    const std::vector<std::string> station = {HostPath(dir, ctx.config.programDirectory),
                                              HostPath(dir, ctx.config.trafficDirectory)};
    std::vector<std::string> named = {journal.log.path};
    // A message logged by itself has TFC.CFN, beside the directories, as its source.
    if (journal.job != JournalJob::Message)
        named.push_back(journal.sourcePath);
    else if (journal.sourcePath != StationConfigFileName)
        ShowDamagedJournal(ctx, DosError::None, journal.sourcePath);
    for (const JournalFile& file : journal.files) named.push_back(file.path);
    for (const std::string& file : named) {
        std::string hostPath = HostPath(dir, file);
        if (!LiesInStation(hostPath, station)) ShowDamagedJournal(ctx, DosError::None, file);
        // A link, even one that names nothing yet, would take a write out of the station.
        if (IsLink(hostPath)) ShowDamagedJournal(ctx, DosError::None, file, true);
    }
    // Records are written back into the log alone, never into another file of the station.
    if (HostPath(dir, journal.log.path) !=
        HostPath(dir, DosPath(ctx.config.programDirectory, MessageLogName)))
        ShowDamagedJournal(ctx, DosError::None);
    std::string source = HostPath(dir, journal.sourcePath);
    if (FileExists(source + ".$$$")) (void)RemoveFile(source + ".$$$");
    std::string bytes;
    if ((error = ReadFileBytes(source, bytes)) != DosError::None) {
        // Only a file missing from a directory that is there was removed by the job.
        if (error != DosError::FileNotFound || !IsDirectory(source.substr(0, source.rfind('/'))))
            ShowSourceUnread(ctx, journal, error);
        RemoveJournalFile(path);
        return;
    }
    Fingerprint now = FingerprintOf(bytes);
    // TFC.CFN saved with the new count finished a logging of one message.
    if (now != journal.source) {
        bool finished = journal.job == JournalJob::Message ||
                        (journal.keepsRemainder && now == journal.remainder);
        if (!finished) ShowChangedSince(ctx, journal);
        RemoveJournalFile(path);
        return;
    }
    std::vector<PartLeft> parts;
    if (DosError restoreError = RestoreRecords(HostPath(dir, journal.log.path), journal.records);
        restoreError != DosError::None)
        parts.push_back({journal.log.path, restoreError});
    std::vector<JournalFile> files = journal.files;
    files.push_back(journal.log);
    for (const JournalFile& file : files)
        if (DosError cutError = CutBack(HostPath(dir, file.path), file); cutError != DosError::None)
            parts.push_back({file.path, cutError});
    if (journal.savesConfig)
        if (DosError configError =
                RestoreConfig(HostPath(dir, StationConfigFileName), journal.config);
            configError != DosError::None)
            parts.push_back({StationConfigFileName, configError});
    if (!parts.empty()) ShowNotTakenBack(ctx, journal, parts);
    // What the job had changed in the configuration is taken back with it.
    if (journal.savesConfig) (void)LoadStationConfig(ctx);
    RemoveJournalFile(path);
    ShowTakenBack(ctx, journal);
}
