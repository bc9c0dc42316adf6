// SPDX-License-Identifier: GPL-3.0-or-later
#include "traffic/refile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/text.h"
#include "checks/group_count.h"
#include "checks/traffic_on_hand.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/journal.h"
#include "formats/traffic_message.h"
#include "station/journal_file.h"
#include "station/journaled_job.h"
#include "station/log_index.h"
#include "store/message_log.h"
#include "store/station_directories.h"
#include "traffic/check_message.h"
#include "traffic/manual_logging.h"

namespace {

// One message of the edited traffic file as the checking pass accepted it, with what
// the refiling pass needs of it, so that writing can no longer stop on content.
struct CheckedMessage {
    TrafficMessage message;
    size_t destinationIndex = 0;
    std::string writtenPrecedence;
};

struct RefileJob {
    std::string loggingInitials;
    std::string fileName;
    std::string filePath;  // as the screens show it
    std::string hostPath;
    std::string contents;  // the edited file as it was read when named
    std::string timeOfReceipt;
    int lastSerial = 0;
    std::vector<CheckedMessage> messages;
    // After the last end line: the lines that hold more than blanks, and the bytes
    // themselves, which stay in the edited file as they were.
    int leftOverTextLines = 0;
    std::string leftOverText;
    std::vector<InstructionNote> transmissionNotes;
    std::vector<InstructionNote> handlingNotes;
};

std::string Fit(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

void ShowCheckingText(Context& ctx) {
    ShowWaitNotice(ctx, {.row = 12,
                         .column = 15,
                         .lead = "CHECKING TRAFFIC FILE---PLEASE ",
                         .tail = "....",
                         .blink = Blink::Text});
    // Ended, so that the checking pass's warning has a row of its own.
    ctx.screen.EndLine();
}

// Traffic sent but not logged would be lost or duplicated by a refile; the operator
// says whether files must be renamed or logged first, which ends the program. False
// when a destination file could not be read: what it holds is not known.
bool WarnAboutPendingTraffic(Context& ctx) {
    TrafficOnHandScan scan = ScanTrafficOnHand(ctx, ScanMode::Quiet);
    if (scan.dosError != DosError::None) return false;
    if (scan.pendingCount == 0) return true;
    ShowTrafficOnHand(ctx, scan);
    for (;;) {
        NoticeTone(ctx);
        Screen& s = ctx.screen;
        s.Locate(8, 1);
        s.PrintLine("If you have ALREADY TRANSMITTED some of these files, but");
        s.PrintLine("have NOT logged them as being sent, you MUST rename those");
        s.PrintLine("files or else log them as being sent BEFORE refiling more ");
        s.Print("traffic.  FAILURE TO DO SO ");
        SetPromptColours(ctx);
        s.Print("WILL ");
        s.PrintLine("RESULT IN TRAFFIC BEING");
        s.PrintLine("LOST OR DUPLICATED.  (see AUTO-TFCDESK Documentation)");
        SetTextColours(ctx);
        s.PrintLine();
        SetPromptColours(ctx);
        s.Print("Do you need to RENAME or LOG any files?");
        SetBlinkingTextColours(ctx);
        s.Print(" _");
        SetTextColours(ctx);
        char answer = UpperChar(ReadKey(ctx));
        if (answer == 'N') {
            s.Clear();
            return true;
        }
        if (answer == 'Y') {
            s.Clear();
            s.PrintLine("RENAME or LOG the necessary files and re-run TFCDESK");
            s.PrintLine("  (see AUTO-TFCDESK Documentation)");
            s.PrintLine();
            WaitAnyKey(ctx);
            TerminateProgram(ctx, 1);
        }
        AlarmTone(ctx);
    }
}

// Nothing of the message in hand stays anywhere, or the screen names the files that
// keep a part of it; the edited file stays. lastSerial: of the last message refiled and
// logged, empty for none.
void ShowRefileStopped(Context& ctx, const RefileJob& job, const JobEnd& end,
                       const std::string& lastSerial, const std::string& serialInHand = "") {
    if (std::holds_alternative<JobRefused>(end)) return ShowJobInProgress(ctx);
    const auto* stopped = std::get_if<JobStopped>(&end);
    const auto* left = std::get_if<JobLeftForNextStart>(&end);
    if (!stopped && !left) return;
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine(stopped && stopped->reading ? "REFILE STOPPED: FILE COULD NOT BE READ"
                                            : "REFILE STOPPED: FILE COULD NOT BE WRITTEN");
    SetPromptColours(ctx);
    s.PrintLine();
    s.Print("FILE: ");
    SetTextColours(ctx);
    s.PrintLine(stopped ? stopped->dosPath : left->dosPath);
    ReportWriteError(ctx, stopped ? stopped->error : left->error);
    s.PrintLine();
    SetPromptColours(ctx);
    if (lastSerial.empty()) {
        s.PrintLine("NO MESSAGE OF THIS FILE WAS REFILED OR LOGGED.");
    } else {
        s.Print("LAST MESSAGE REFILED AND LOGGED: NR ");
        SetTextColours(ctx);
        s.PrintLine(lastSerial);
        SetPromptColours(ctx);
    }
    s.PrintLine("THE EDITED TRAFFIC FILE " + job.filePath + " HAS NOT BEEN REMOVED.");
    if (!lastSerial.empty() && stopped)
        s.PrintLine("REMOVE THE MESSAGES ALREADY REFILED FROM IT BEFORE REFILING IT AGAIN.");
    s.PrintLine();
    if (left && !left->partsLeft.empty()) {
        SetBlinkingPromptColours(ctx);
        s.PrintLine("MESSAGE NR " + serialInHand + " COULD NOT BE TAKEN BACK OUT OF:");
        SetTextColours(ctx);
        for (const std::string& path : left->partsLeft) s.PrintLine("  " + path);
        SetPromptColours(ctx);
        s.PrintLine();
    }
    if (left) EndForTheNextStart(ctx, JournalJob::Refile, job.filePath, false);
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

// A file that could not be read before the refile began: nothing is written.
void ShowRefileUnread(Context& ctx, const RefileJob& job, const std::string& dosPath,
                      DosError error) {
    ShowRefileStopped(ctx, job, JobStopped{error, dosPath, true}, "");
}

// Asks with the line editor until something is typed; false on Esc.
bool AskEdited(Context& ctx, std::string_view prompt, std::string& answer) {
    for (;;) {
        SetPromptColours(ctx);
        ctx.screen.Print(prompt);
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return false;
        answer = ApplyBackspaces(value);
        if (!answer.empty()) return true;
        ctx.screen.EndLine();
    }
}

bool AskFileName(Context& ctx, RefileJob& job) {
    ctx.screen.Clear();
    std::string name;
    if (!AskEdited(ctx, "INPUT NAME OF DISK FILE CONTAINING EDITED TRAFFIC ", name)) return false;
    job.fileName = Upper(name);
    ctx.screen.PrintLine();
    job.filePath = DosPath(ctx.config.trafficDirectory, job.fileName);
    // Read now, so that a file that cannot be read is reported before anything else
    // is asked, and the checks and the refile see the same bytes.
    DosError error = TypedFilePath(ctx.workingDirectory, ctx.config.trafficDirectory, job.fileName,
                                   job.hostPath);
    if (error == DosError::None) error = ReadFileBytes(job.hostPath, job.contents);
    if (error != DosError::None) {
        // A file there that fails part-way is no file refiled already.
        if (error == DosError::ReadFault)
            ShowRefileUnread(ctx, job, job.filePath, error);
        else
            ReportRefileFileNotFound(ctx, job.filePath);
        return false;
    }
    return true;
}

bool AskTimeOfReceipt(Context& ctx, RefileJob& job) {
    for (;;) {
        std::string time;
        if (!AskEdited(ctx, "TIME RECEIVED (ZULU TIME,form ddhhmm) ", time)) return false;
        job.timeOfReceipt = Upper(time.substr(0, 6) + "Z");
        if (IsValidTimeOfReceipt(job.timeOfReceipt, ctx.months[ctx.currentMonth].days)) {
            ctx.screen.EndLine();
            return true;
        }
        ReportFaultyEntry(ctx, "RECEIVED TIME", true);
    }
}

// The destination entry the refiling pass writes to: the flag line's name as written,
// matched exactly against the padded names.
std::optional<size_t> FindDestination(const Context& ctx, const std::string& destination) {
    const DestinationList& list = ctx.config.destinations;
    for (size_t i = 0; i < list.size(); ++i)
        if (StartsWith(list[i].name + " ", destination)) return i;
    return std::nullopt;
}

void AbandonToMenu(Context& ctx) {
    ctx.screen.ResetWindow();
    ShowPleaseWait(ctx);
}

// The checks that the writing of a message would otherwise make half-way through a
// file; made here, before anything is written, with the screens of the writing pass.
bool CheckWritable(Context& ctx, CheckedMessage& checked) {
    TrafficMessage& m = checked.message;
    Screen& s = ctx.screen;
    std::optional<size_t> destination = FindDestination(ctx, m.destinationName);
    if (!destination) {
        s.ResetWindow();
        s.Clear();
        AlarmTone(ctx);
        SetPromptColours(ctx);
        s.Print(m.destinationName);
        SetTextColours(ctx);
        s.PrintLine(" NOT FOUND");
        s.PrintLine();
        s.PrintLine("RE-CHECK EDITING OF FLAG LINES IN TRAFFIC FILE.");
        s.PrintLine();
        WaitAnyKey(ctx);
        return false;
    }
    checked.destinationIndex = *destination;
    std::optional<std::string> written = WrittenPrecedence(m.precedenceText);
    if (!written) {
        s.ResetWindow();
        s.Clear();
        s.PrintLine("ERROR IN PRECEDENCE");
        s.PrintLine("PRECEDENCE: " + m.precedenceText);
        s.PrintLine();
        s.PrintLine("LENGTH OF PREC$: " + NumberText(static_cast<long>(m.precedenceText.size())));
        WaitAnyKey(ctx);
        TerminateProgram(ctx, 1);
    }
    checked.writtenPrecedence = *written;
    if (!SecondLineIsNumberLine(m)) {
        s.ResetWindow();
        s.Clear();
        s.PrintLine("SECOND LINE NOT NUMBER LINE");
        AlarmTone(ctx);
        WaitAnyKey(ctx);
        TerminateProgram(ctx, 1);
    }
    return true;
}

// A file without a single end line (notes, a file of another kind) has nothing to
// refile; it is left as it is.
void ReportNoMessage(Context& ctx, const RefileJob& job) {
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine("NO MESSAGE TO REFILE");
    SetPromptColours(ctx);
    s.PrintLine();
    s.PrintLine("THE TRAFFIC FILE " + job.filePath + " HOLDS NO MESSAGE ENDED BY AN 'NNNN' LINE.");
    s.PrintLine("NOTHING HAS BEEN REFILED OR LOGGED, AND THE FILE STAYS AS IT IS.");
    s.PrintLine();
    SetTextColours(ctx);
    WaitAnyKey(ctx);
    AbandonToMenu(ctx);
}

// Text after the last end line is never refiled; the operator decides whether the
// messages before it go on. The text itself is kept in the edited file.
bool ConfirmLeftOver(Context& ctx, const RefileJob& job) {
    int count = job.leftOverTextLines;
    if (count == 0) return true;
    Screen& s = ctx.screen;
    for (;;) {
        s.ResetWindow();
        s.Clear();
        AlarmTone(ctx);
        SetBlinkingPromptColours(ctx);
        s.PrintLine("TEXT AFTER THE LAST 'NNNN' LINE");
        SetPromptColours(ctx);
        s.PrintLine();
        s.Print("LINES THAT BELONG TO NO MESSAGE: ");
        SetTextColours(ctx);
        s.PrintLine(NumberText(count));
        SetPromptColours(ctx);
        s.PrintLine();
        s.PrintLine("THESE LINES ARE NOT REFILED; THEY STAY IN THE TRAFFIC FILE " + job.filePath);
        s.PrintLine("AFTER THE MESSAGES BEFORE THEM HAVE BEEN REFILED.");
        s.PrintLine();
        s.Print("REFILE THE MESSAGES BEFORE THEM (Y/N)? ");
        SetTextColours(ctx);
        char answer = UpperChar(ReadKey(ctx));
        if (answer == 'Y') return true;
        if (answer == 'N') {
            AbandonToMenu(ctx);
            return false;
        }
    }
}

// Checks every message of the edited file; the refiling pass then writes exactly
// these lines.
bool CheckFile(Context& ctx, RefileJob& job) {
    std::vector<std::string> lines;
    std::vector<size_t> lineStarts;
    size_t pos = 0;
    std::string_view line;
    for (size_t start = 0; NextTextLine(job.contents, pos, line); start = pos) {
        lines.emplace_back(line);
        lineStarts.push_back(start);
    }
    ctx.screen.SetWindow(1, 19);
    ctx.screen.Clear();
    ShowCheckingText(ctx);
    CheckingPass pass;
    if (RunCheckingPass(ctx, lines, pass) == CheckResult::Abandoned) return false;
    if (pass.messages.empty()) {
        ReportNoMessage(ctx, job);
        return false;
    }
    for (TrafficMessage& message : pass.messages) {
        CheckedMessage checked;
        checked.message = std::move(message);
        if (!CheckWritable(ctx, checked)) {
            AbandonToMenu(ctx);
            return false;
        }
        job.messages.push_back(std::move(checked));
    }
    size_t firstLeftOver = lines.size() - pass.linesAfterLastEnd;
    if (firstLeftOver < lines.size())
        job.leftOverText = job.contents.substr(lineStarts[firstLeftOver]);
    job.leftOverTextLines = static_cast<int>(
        std::count_if(lines.begin() + static_cast<long>(firstLeftOver), lines.end(),
                      [](const std::string& l) { return !Trim(l).empty(); }));
    return ConfirmLeftOver(ctx, job);
}

}  // namespace

DosError KeepFilePath(Context& ctx, std::string& dosPath) {
    StationConfig& c = ctx.config;
    dosPath = DosPath(c.programDirectory, "#KEEPTFC." + c.keepFileExtension);
    long long size = 0;
    DosError error = ReadFileSize(HostPath(ctx.workingDirectory, dosPath), size);
    // No keep file yet is an empty one.
    if (error == DosError::FileNotFound)
        size = 0;
    else if (error != DosError::None)
        return error;
    if (size + 2000 > c.maxKeepFileBytes) {
        char extension[16];
        std::snprintf(extension, sizeof extension, "%03d",
                      std::atoi(c.keepFileExtension.c_str()) + 1);
        c.keepFileExtension = extension;
        dosPath = DosPath(c.programDirectory, "#KEEPTFC." + c.keepFileExtension);
    }
    return DosError::None;
}

void PrecedenceAlarm(Context& ctx, const std::string& precedence) {
    SetPromptColours(ctx);
    // The operator sees the announcement while it sounds.
    ctx.terminal.Present(ctx.screen);
    std::vector<Tone> cycle;
    if (precedence == "ZZ" || precedence == "Z") {
        for (int f = 400; f <= 1000; f += 20) cycle.push_back({f, f / 2000.0});
    } else if (precedence == "OO" || precedence == "O") {
        cycle = {{900, 9}, {630, 9}};
    } else if (precedence == "PP" || precedence == "P") {
        std::vector<Tone> priority;
        for (int i = 0; i < 3; ++i) priority.insert(priority.end(), {{500, 1}, {900, 3}, {0, 2}});
        ctx.speaker.Play(priority);
        return;
    } else {
        return;
    }
    double noted = std::floor(ctx.clock.SecondsSinceMidnight());
    for (;;) {
        if (KeyWaiting(ctx)) {
            ReadKey(ctx);
            return;
        }
        if (std::floor(ctx.clock.SecondsSinceMidnight()) - noted > 2) return;
        ctx.speaker.Play(cycle);
    }
}

void PrepareNotes(std::vector<InstructionNote>& notes) {
    static const std::string repeated = "9999";
    for (size_t i = 0; i + 1 < notes.size(); ++i)
        for (size_t j = i + 1; j < notes.size(); ++j)
            if (notes[j].receivedNumber == notes[i].receivedNumber)
                notes[j].receivedNumber = repeated;
    for (size_t i = 0; i < notes.size(); ++i)
        for (size_t j = i + 1; j < notes.size(); ++j)
            if (notes[i].receivedNumber > notes[j].receivedNumber) std::swap(notes[i], notes[j]);
    size_t drop = 0;
    for (const InstructionNote& n : notes)
        if (n.receivedNumber == repeated) ++drop;
    notes.resize(notes.size() - drop);
}

namespace {

InstructionNote NoteFor(const TrafficMessage& m, const std::string& serial) {
    return {Fit(m.receivedNumber, 4), Fit(serial, 4), Fit(m.dateTimeGroup.substr(0, 7), 7),
            Fit(m.stationOfOrigin, 7)};
}

// One line of the scroll window per message refiled.
void ShowMessageLine(Context& ctx, RefileJob& job, const CheckedMessage& checked,
                     const std::string& serial, const std::string& numberLine) {
    const TrafficMessage& m = checked.message;
    Screen& s = ctx.screen;
    bool routine = checked.writtenPrecedence == "R" || checked.writtenPrecedence == "RR";
    auto lineColours = [&] { routine ? SetTextColours(ctx) : SetPromptColours(ctx); };
    lineColours();
    s.Print(m.receivedIdentification);
    ctx.logIndex.indexLoaded = false;
    s.Locate(s.Row(), 16);
    s.Print(" ===> ");
    bool t = m.hasTransmissionInstructions, h = m.hasHandlingInstructions;
    if (t || h) {
        SetBlinkingPromptColours(ctx);
        s.Print(t && h ? "TH " : t ? "T  " : "H  ");
        NoticeTone(ctx);
        Pause(ctx, 0.5);
        ShowForm(ctx, Form::FlashLegend);
        lineColours();
        if (h) job.handlingNotes.push_back(NoteFor(m, serial));
        if (t) job.transmissionNotes.push_back(NoteFor(m, serial));
    } else {
        s.Print("   ");
    }
    s.Print(numberLine.substr(3) + " ROUTED TO " + m.destinationName);
    const char* announcement = checked.writtenPrecedence == "ZZ"   ? "FLASH"
                               : checked.writtenPrecedence == "OO" ? "IMMEDIATE"
                               : checked.writtenPrecedence == "PP" ? "PRIORITY"
                                                                   : nullptr;
    if (!announcement) {
        SetTextColours(ctx);
        s.EndLine();
        return;
    }
    s.Locate(s.Row(), 58);
    SetBlinkingPromptColours(ctx);
    s.Print("<===");
    SetPromptColours(ctx);
    s.Print(announcement);
    s.Locate(s.Row(), 71);
    s.PrintLine(" MSG ");
    SetTextColours(ctx);
    PrecedenceAlarm(ctx, checked.writtenPrecedence);
}

void ShowInstructionNotes(Context& ctx, RefileJob& job) {
    if (job.transmissionNotes.empty() && job.handlingNotes.empty()) return;
    PrepareNotes(job.transmissionNotes);
    PrepareNotes(job.handlingNotes);
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    SetBlinkingPromptColours(ctx);
    s.PrintLine("                          C A U T I O N");
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("TRANSMISSION INSTRUCTIONS (TI) OR MESSAGE INSTRUCTIONS (MI) ARE INCLUDED");
    s.PrintLine("IN THE FOLLOWING MESSAGE(S).  THESE MAY REQUIRE CERTAIN ACTIONS BY THE");
    s.PrintLine("RECEIVING STATION BEFORE RETRANSMITTING THE MESSAGE(S). (SEE CHAPTER 10");
    s.PrintLine("OF FM 11-490-7).");
    s.PrintLine();
    s.PrintLine("    MSG NR.    MSG NR.                         INSTRUCTION");
    s.PrintLine("    AS RECD    ASSIGND    DTG      ORIG.STA.      TYPE");
    s.PrintLine("    =======    =======  =======    =========   ===========");
    SetTextColours(ctx);
    auto rows = [&](const std::vector<InstructionNote>& notes, const char* type) {
        for (const InstructionNote& n : notes)
            s.PrintLine("      " + n.receivedNumber + "       " + n.assignedNumber + "   " +
                        n.dtgShort + "     " + n.originStation + "        " + type);
    };
    rows(job.transmissionNotes, "TI");
    rows(job.handlingNotes, "MI");
    s.PrintLine();
    SetPromptColours(ctx);
    s.PrintLine("MAKE A NOTE OF THESE NUMBERS AND EDIT THE TRAFFIC ACCORDINGLY.");
    s.PrintLine("  (It is suggested that the 'PRINT SCREEN' function be used");
    s.PrintLine("   to obtain a printed copy of this screen.)");
    s.PrintLine();
    WaitAnyKey(ctx);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// What the refile writes: the job's plan, and for each destination the file of the plan
// its messages go to.
struct RefileWriting {
    JobPlan plan;
    std::vector<size_t> fileOf;
};

// Plans the writing: the keep file, then each destination file written to, from the last
// serial number of the log. False when something could not be read, reported.
bool PlanRefile(Context& ctx, RefileJob& job, MessageLog& log, RefileWriting& writing) {
    StationConfig& c = ctx.config;
    if (OpenMessageLog(ctx, log) != DosError::None) ReportLogNotFound(ctx);
    long lastSerial = 0;
    // Serial numbers from a log that was not read would be given a second time.
    if (DosError error = log.LastSerialNumber(lastSerial); error != DosError::None) {
        ShowRefileUnread(ctx, job, DosPath(c.programDirectory, MessageLogName), error);
        return false;
    }
    job.lastSerial = static_cast<int>(lastSerial);
    std::vector<std::string> destinationHostPaths;
    if (DosError error = DestinationHostPaths(ctx, destinationHostPaths); error != DosError::None) {
        ShowRefileUnread(ctx, job, c.trafficDirectory, error);
        return false;
    }
    // A remainder that could not replace the edited file would leave the refile undone.
    if (job.leftOverTextLines > 0 && IsReadOnly(job.hostPath)) {
        ShowRefileStopped(ctx, job, JobStopped{DosError::AccessDenied, job.filePath}, "");
        return false;
    }
    std::string keepPath;
    if (DosError error = KeepFilePath(ctx, keepPath); error != DosError::None) {
        ShowRefileUnread(ctx, job, keepPath, error);
        return false;
    }
    JobPlan& plan = writing.plan;
    plan.sourcePath = job.filePath;
    plan.sourceHostPath = job.hostPath;
    plan.source = job.contents;
    plan.end = job.leftOverTextLines > 0 ? SourceEnd::Replaced : SourceEnd::Removed;
    plan.remainder = job.leftOverText;
    plan.files = {{keepPath, HostPath(ctx.workingDirectory, keepPath)}};
    writing.fileOf.assign(c.destinations.size(), 0);
    for (const CheckedMessage& checked : job.messages) {
        size_t i = checked.destinationIndex;
        if (writing.fileOf[i] != 0) continue;
        writing.fileOf[i] = plan.files.size();
        plan.files.push_back(
            {DosPath(c.trafficDirectory, "&" + c.destinations[i].name), destinationHostPaths[i]});
    }
    return true;
}

// One message whole: to the keep file, to its destination file, and its log record.
JobPiece PieceOf(const RefileJob& job, const RefileWriting& writing, const CheckedMessage& checked,
                 const RefiledMessage& refiled, const std::string& serial) {
    const TrafficMessage& m = checked.message;
    LogRecord record;
    record.serialNumber = serial;
    record.stationOfOrigin = m.stationOfOrigin;
    record.dateTimeGroup = m.dateTimeGroup;
    record.precedence = checked.writtenPrecedence;
    record.groupCount = StoredGroupCount(m.groupCountLine);
    record.timeReceived = job.timeOfReceipt;
    record.receivedBy = job.loggingInitials;
    return {.texts = {{0, Joined(refiled.keepLines), true},
                      {writing.fileOf[checked.destinationIndex], Joined(refiled.destinationLines),
                       true}},
            .appended = {record}};
}

// The refiling pass: every message to its destination file and the keep file, then
// its log record; then the job is finished, the edited file removed (or left with the
// lines that were not refiled). The end, JobDone or JobSourceLeft, or nothing when it
// stopped, reported.
std::optional<JobEnd> RefilingPass(Context& ctx, RefileJob& job) {
    MessageLog log;
    RefileWriting writing;
    if (!PlanRefile(ctx, job, log, writing)) return std::nullopt;
    JournaledJob refile(ctx, log, std::move(writing.plan));
    if (std::optional<JobEnd> end = refile.Begin()) {
        ShowRefileStopped(ctx, job, *end, "");
        return std::nullopt;
    }
    ctx.screen.SetWindow(1, 19);
    ctx.screen.Clear();
    job.transmissionNotes.clear();
    job.handlingNotes.clear();
    std::string lastDone;
    const StationConfig& c = ctx.config;
    for (CheckedMessage& checked : job.messages) {
        ++job.lastSerial;
        std::string serial = SerialText(job.lastSerial);
        // The precedence was proved writable by the checking pass.
        RefiledMessage refiled = *RefiledLines(checked.message, job.lastSerial, c.stationCall,
                                               job.loggingInitials, c.operatorInitials == "---");
        ShowMessageLine(ctx, job, checked, serial, refiled.destinationLines[0]);
        if (std::optional<JobEnd> end =
                refile.Write(PieceOf(job, writing, checked, refiled, serial))) {
            ShowRefileStopped(ctx, job, *end, lastDone, serial);
            return std::nullopt;
        }
        lastDone = serial;
    }
    // The edited file goes only once every file written and TFC.CFN have reached the disk.
    JobEnd end = refile.Finish();
    if (std::holds_alternative<JobDone>(end) || std::holds_alternative<JobSourceLeft>(end))
        return end;
    ShowRefileStopped(ctx, job, end, lastDone);
    return std::nullopt;
}

// Every message of the edited file has been refiled and logged, but the file could not
// be removed (or replaced by what was not refiled).
[[noreturn]] void ReportNotRemoved(Context& ctx, const RefileJob& job, DosError error) {
    Screen& s = ctx.screen;
    s.ResetWindow();
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine("EDITED TRAFFIC FILE COULD NOT BE REMOVED: " + job.filePath);
    ReportDosError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine("EVERY MESSAGE IN IT HAS BEEN REFILED AND LOGGED.");
    EndForTheNextStart(ctx, JournalJob::Refile, job.filePath, true);
}

}  // namespace

void RefileFile(Context& ctx) {
    RefileJob job;
    Screen& s = ctx.screen;
    s.Clear();
    s.PrintLine();
    if (ctx.config.operatorInitials == "---") {
        SetPromptColours(ctx);
        NoticeTone(ctx);
        job.loggingInitials = Upper(AskLine(ctx, "INITIALS OF LOGGING OPERATOR"));
        SetTextColours(ctx);
    } else {
        job.loggingInitials = ctx.config.operatorInitials;
    }
    s.Clear();
    ShowWaitNotice(ctx, {.row = 12,
                         .column = 30,
                         .lead = "PLEASE ",
                         .word = " WAIT",
                         .tail = "....",
                         .blink = Blink::Text});
    if (!WarnAboutPendingTraffic(ctx)) return;
    if (!AskFileName(ctx, job)) return;
    if (!AskTimeOfReceipt(ctx, job)) return;
    s.Clear();
    ShowCheckingText(ctx);
    GroupCount counted = CheckGroupCount(ctx, job.fileName, "S");
    if (counted == GroupCount::NotRead) return;
    if (counted == GroupCount::Discrepancies) ReportGroupCountDiscrepancies(ctx);
    if (!CheckFile(ctx, job)) return;
    std::optional<JobEnd> end = RefilingPass(ctx, job);
    if (!end) return;
    ShowInstructionNotes(ctx, job);
    s.ResetWindow();
    if (const auto* left = std::get_if<JobSourceLeft>(&*end))
        ReportNotRemoved(ctx, job, left->error);
}

void RefileMenu(Context& ctx) {
    for (;;) {
        ctx.screen.Clear();
        ShowForm(ctx, Form::RefileMenu);
        char choice = ReadChoice(ctx, Form::RefileMenu, "FMR");
        if (choice == 'M') {
            ManualLogging(ctx);
            continue;
        }
        if (choice == 'F') RefileFile(ctx);
        if (choice == 'R') ctx.screen.Clear();
        return;
    }
}
