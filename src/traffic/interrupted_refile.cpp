/*
 * Settles a refile that stopped half-way, using the journal it left in the program directory.
 * FinishInterruptedRefile compares the edited file with the fingerprints in the journal. An
 * unchanged file means the written files are cut back, a missing one or the expected remainder
 * means the refile had finished, and other contents mean the operator changed it and nothing is
 * cut. The journal goes last, so a stop on the way lets the next start repeat the work. Screens
 * that end in EndUntilFinished do not return and leave the journal in place.
 */
#include "traffic/interrupted_refile.h"

#include <algorithm>
#include <vector>

#include "console/kit.h"
#include "formats/log_record.h"
#include "formats/refile_journal.h"
#include "platform/files.h"

namespace {

constexpr int DiskFull = 39;

// A file the interrupted refile left a part in, and why it could not be taken out.
struct PartLeft {
    // The DOS path as the journal holds it, for the screen; the cutting itself uses the host path.
    std::string path;
    int error = 0;
};

// Leaves the prompt colours set and hands back the screen, so each caller goes straight on with
// its own text.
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

void ShowError(Context& ctx, int error) {
    // This branch ends in text colours, so callers set the prompt colours again before they go on.
    if (error == DiskFull) {
        SetPromptColours(ctx);
        ctx.screen.PrintLine("DISK FULL");
        SetTextColours(ctx);
    } else {
        ReportDosError(ctx, error);
    }
}

// Does not touch the journal. That is what makes the next start come back to the same refile.
[[noreturn]] void EndUntilFinished(Context& ctx) {
    SetTextColours(ctx);
    WaitAnyKey(ctx);
    TerminateProgram(ctx);
}

[[noreturn]] void ShowDamagedJournal(Context& ctx, const std::string& journalPath, int error) {
    Screen& s = ShowHeading(ctx, "THE JOURNAL OF AN INTERRUPTED REFILE CANNOT BE READ:");
    SetTextColours(ctx);
    s.PrintLine(journalPath);
    // The error is 0 when the journal was read but did not parse; there is then no DOS error to
    // show.
    if (error != 0) ShowError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("NOTHING HAS BEEN TAKEN BACK. THE KEEP FILE, THE DESTINATION FILES AND THE LOG");
    s.PrintLine("MAY HOLD MESSAGES OF THAT REFILE, OR PART OF ONE, THAT ARE STILL IN THE EDITED");
    s.PrintLine(
        "FILE. PUT THEM RIGHT, THEN REMOVE THE JOURNAL: TFCDESK CANNOT BE USED UNTIL THEN.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

[[noreturn]] void ShowNotTakenBack(Context& ctx, const RefileJournal& journal,
                                   const std::vector<PartLeft>& parts) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED REFILE COULD NOT BE TAKEN BACK");
    s.PrintLine("THE REFILE OF " + journal.editedPath + " DID NOT FINISH, AND THESE FILES");
    s.PrintLine("COULD NOT BE CUT BACK TO THEIR SIZE BEFORE IT: EACH MAY HOLD A PART OF IT.");
    for (const PartLeft& part : parts) {
        SetTextColours(ctx);
        s.PrintLine("  " + part.path);
        ShowError(ctx, part.error);
    }
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("DO NOT CHANGE " + journal.editedPath + ". START TFCDESK AGAIN ONCE THE DISK");
    s.PrintLine("CAN BE WRITTEN: IT TAKES THE REFILE BACK THEN.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

[[noreturn]] void ShowEditedFileUnread(Context& ctx, const RefileJournal& journal, int error) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED REFILE CANNOT BE FINISHED");
    s.PrintLine("THE REFILE OF " + journal.editedPath + " DID NOT FINISH, AND THE FILE");
    s.PrintLine("CANNOT BE READ TO FIND WHETHER IT IS STILL AS THE REFILE FOUND IT:");
    ShowError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("NOTHING HAS BEEN TAKEN BACK. START TFCDESK AGAIN ONCE THE FILE CAN BE READ.");
    s.PrintLine();
    EndUntilFinished(ctx);
}

void ShowTakenBack(Context& ctx, const RefileJournal& journal) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED REFILE HAS BEEN TAKEN BACK");
    s.PrintLine("THE REFILE OF " + journal.editedPath + " DID NOT FINISH. WHAT IT HAD");
    s.PrintLine("WRITTEN HAS BEEN TAKEN BACK OUT OF THE KEEP FILE, THE DESTINATION FILES AND");
    s.PrintLine("THE LOG: NO MESSAGE OF IT IS REFILED OR LOGGED.");
    s.PrintLine();
    s.Print("REFILE THIS FILE AGAIN: ");
    SetTextColours(ctx);
    s.PrintLine(journal.editedPath);
    s.PrintLine();
    WaitAnyKey(ctx);
}

// The serial numbers of the records the refile added to the log, as "0045 TO 0047".
std::string SerialsLogged(const Context& ctx, const RefileJournal& journal) {
    std::string bytes;
    int error = 0;
    if (!ReadFileBytes(HostPath(ctx.workingDirectory, journal.log.path), bytes, error)) return "";
    // A negative size means there was no log before the refile, so its records start at byte 0.
    size_t first = static_cast<size_t>(std::max(0LL, journal.log.size));
    // The division drops an incomplete record at the end: three and a half records past the old
    // size count as 3.
    size_t count = bytes.size() > first ? (bytes.size() - first) / LogRecordLength : 0;
    if (count == 0) return "";
    std::string from = bytes.substr(first, 4);
    // A record begins with its four-digit serial number. With 3 records the last one starts two
    // record lengths after the first.
    std::string to = bytes.substr(first + (count - 1) * LogRecordLength, 4);
    return count == 1 ? from : from + " TO " + to;
}

// The edited file was changed after the refile stopped: what it holds now is the
// operator's, and nothing is cut, so that no message can be lost.
void ShowChangedSince(Context& ctx, const RefileJournal& journal) {
    Screen& s = ShowHeading(ctx, "AN INTERRUPTED REFILE HAS NOT BEEN TAKEN BACK");
    s.PrintLine("THE REFILE OF " + journal.editedPath + " DID NOT FINISH, AND THE FILE HAS");
    s.PrintLine("BEEN CHANGED SINCE: NOTHING HAS BEEN TAKEN BACK.");
    std::string serials = SerialsLogged(ctx, journal);
    if (serials.empty()) {
        s.PrintLine("NO MESSAGE OF IT WAS LOGGED.");
    } else {
        s.Print("MESSAGES REFILED AND LOGGED BEFORE IT STOPPED: NR ");
        SetTextColours(ctx);
        s.PrintLine(serials);
        SetPromptColours(ctx);
    }
    s.PrintLine("THE END OF THESE FILES MAY HOLD PART OF THE MESSAGE AFTER THEM:");
    SetTextColours(ctx);
    // Works on a copy, since the journal is const, with the keep file put in front. The log is
    // left out because its new records are named by serial number above.
    std::vector<JournalFile> files = journal.destinationFiles;
    files.insert(files.begin(), journal.keepFile);
    for (const JournalFile& file : files)
        if (FileSize(HostPath(ctx.workingDirectory, file.path)) > file.size)
            s.PrintLine("  " + file.path);
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("REMOVE FROM THE TRAFFIC FILE WHAT WAS REFILED BEFORE REFILING IT AGAIN.");
    s.PrintLine();
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

// Cuts a file back to its size before the refile, or removes it when the refile made it.
// 0, or the DOS error code.
[[nodiscard]] int CutBack(const std::string& hostPath, long long size) {
    // A file that is not there holds nothing to cut, which also lets a repeated run pass over
    // files the first run removed.
    if (!FileExists(hostPath)) return 0;
    if (size < 0) {
        int error = RemoveFile(hostPath);
        // The removal has to be on the disk before the journal goes, or a power failure could
        // bring the file back with nothing left to tell of it.
        return error != 0 ? error : SyncDirectoryOf(hostPath);
    }
    // A file shorter now holds nothing of the refile.
    if (FileSize(hostPath) <= size) return 0;
    AppendFile file;
    int error = file.Open(hostPath);
    // Each step runs only if the one before succeeded. A file of 1450 bytes that had 1000 before
    // the refile is cut to 1000 and synced before the caller may drop the journal.
    if (error == 0) error = file.TakeBack(size);
    if (error == 0) error = file.Sync();
    // The file is closed whatever happened, but a failed close is reported only when no earlier
    // error would be hidden by it.
    if (int closeError = file.Close(); error == 0) error = closeError;
    return error;
}

void RemoveJournal(const std::string& path) {
    // One that stays is finished again by the next start, which finds nothing more to do.
    if (RemoveFile(path) == 0) (void)SyncDirectoryOf(path);
}

}  // namespace

std::string RefileJournalPath(const Context& ctx) {
    return HostPath(ctx.workingDirectory, DosPath(ctx.config.programDirectory, RefileJournalName));
}

void FinishInterruptedRefile(Context& ctx) {
    std::string path = RefileJournalPath(ctx);
    // A journal that never replaced anything holds nothing of a refile.
    if (FileExists(path + ".$$$")) (void)RemoveFile(path + ".$$$");
    // The usual start: no journal, so nothing was interrupted and no screen appears.
    if (!FileExists(path)) return;
    std::vector<std::string> lines;
    int error = 0;
    RefileJournal journal;
    if (!ReadTextLines(path, lines, error) || !ParseRefileJournal(lines, journal))
        ShowDamagedJournal(ctx, DosPath(ctx.config.programDirectory, RefileJournalName), error);

    std::string edited = HostPath(ctx.workingDirectory, journal.editedPath);
    // A leftover beside the edited file goes in all cases. Failure is ignored because the decision
    // below rests on the edited file alone.
    if (FileExists(edited + ".$$$")) (void)RemoveFile(edited + ".$$$");
    std::string bytes;
    if (!ReadFileBytes(edited, bytes, error)) {
        // Only a file missing from a directory that is there was removed by the refile.
        std::string directory = edited.substr(0, edited.rfind('/'));
        if (error != 2 || !IsDirectory(directory)) ShowEditedFileUnread(ctx, journal, error);
        // The refile removes the edited file after the keep file and the log have been synced, so
        // its absence proves that the messages are stored. Cutting back here would lose them.
        RemoveJournal(path);
        return;
    }
    Fingerprint now = FingerprintOf(bytes);
    if (now != journal.edited) {
        // The remainder is compared only when the journal says there is one. A match means the
        // refile finished and needs no screen; otherwise the operator is told what may have been
        // written. The journal goes either way.
        if (!journal.keepsRemainder || now != journal.remainder) ShowChangedSince(ctx, journal);
        RemoveJournal(path);
        return;
    }
    std::vector<PartLeft> parts;
    std::vector<JournalFile> files = journal.destinationFiles;
    files.insert(files.begin(), journal.keepFile);
    files.push_back(journal.log);
    // A failure does not stop the loop, so the screen can name all the files that could not be
    // cut.
    for (const JournalFile& file : files)
        if (int cutError = CutBack(HostPath(ctx.workingDirectory, file.path), file.size))
            parts.push_back({file.path, cutError});
    // Does not return, so the journal stays. On the next start the files already cut are no longer
    // than their old size and are passed over.
    if (!parts.empty()) ShowNotTakenBack(ctx, journal, parts);
    RemoveJournal(path);
    ShowTakenBack(ctx, journal);
}
