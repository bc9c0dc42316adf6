// SPDX-License-Identifier: GPL-3.0-or-later
#include "msglog/log_sent.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/months.h"
#include "base/text.h"
#include "console/forms.h"
#include "console/kit.h"
#include "formats/handling_time.h"
#include "formats/sent_file.h"
#include "formats/traffic_message.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "station/context.h"
#include "station/journal_file.h"
#include "station/journaled_job.h"
#include "station/log_index.h"
#include "station/station_config_file.h"
#include "store/message_log.h"
#include "store/station_directories.h"

namespace {

// What one run of L holds: the log, open until the command returns, and the serial
// number of its first record; a number below it belongs to an earlier log.
struct SentRun {
    MessageLog log;
    std::string firstSerial;  // empty for an empty log
};

// A record counts as logged once anything stands in its transmitted-to column.
bool IsLogged(const LogRecord& record) {
    return !record.transmittedTo.empty() && record.transmittedTo[0] != ' ';
}

std::optional<size_t> FindDestination(const Context& ctx, std::string_view name) {
    const DestinationList& list = ctx.config.destinations;
    for (size_t i = 0; i < list.size(); ++i)
        if (Trim(list[i].name) == name) return i;
    return std::nullopt;
}

void ShowRecordLine(Context& ctx, const LogRecord& record) {
    ctx.screen.PrintLine(LogRecordBytes(record));
}

// The record to log: read from the log, or nothing when the log could not be read.
std::optional<LogRecord> ReadForLogging(Context& ctx, MessageLog& log, int recordNumber) {
    std::string_view bytes;
    if (DosError error = log.ReadRecordBytes(recordNumber, bytes); error != DosError::None) {
        ReportLogReadError(ctx, error);
        return std::nullopt;
    }
    return LogRecordFromBytes(bytes);
}

// What the operator typed, in upper case, and where on the screen it began.
struct Answer {
    std::string text;
    int row = 0;
    int column = 0;
};

// Asks with the line editor until something is typed; nothing on Esc.
std::optional<Answer> AskTyped(Context& ctx, std::string_view prompt) {
    Screen& s = ctx.screen;
    for (;;) {
        SetPromptColours(ctx);
        s.Print(prompt);
        SetTextColours(ctx);
        Answer answer{"", s.Row(), s.Column()};
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) return std::nullopt;
        answer.text = Upper(ApplyBackspaces(value));
        if (!answer.text.empty()) return answer;
        s.EndLine();
    }
}

// Writes the answer again where it was typed, without the editor's cursor mark.
void Echo(Context& ctx, const Answer& answer) {
    Screen& s = ctx.screen;
    s.Locate(answer.row, answer.column);
    s.Print(std::string(14, ' '));
    s.Locate(answer.row, answer.column);
    s.PrintLine(answer.text);
}

// The six digits typed and the Z; nothing on Esc.
std::optional<std::string> AskTransmissionTime(Context& ctx, std::string_view prompt,
                                               bool individual) {
    Screen& s = ctx.screen;
    for (;;) {
        std::optional<Answer> answer = AskTyped(ctx, prompt);
        if (!answer) return std::nullopt;
        std::string time = answer->text.substr(0, 6) + "Z";
        if (IsValidTimeOfReceipt(time, ctx.months[ctx.currentMonth].days)) {
            s.EndLine();
            return time;
        }
        // The notice stands after the answer, on its line.
        AlarmTone(ctx);
        if (individual) {
            SetBlinkingPromptColours(ctx);
            s.Print("INVALID DATE-TIME TRANSMITTED ");
        } else {
            SetPromptColours(ctx);
            s.Print("INVALID TIME OF TRANSMISSION ");
        }
        SetTextColours(ctx);
        if (WaitAnyKey(ctx) == keys::Esc && individual) return std::nullopt;
    }
}

void ReportUnreadableFile(Context& ctx, const std::string& dosPath, DosError error) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine("UNRECOGIZABLE ERROR---" + std::to_string(DosErrorNumber(error)));
    SetPromptColours(ctx);
    s.PrintLine(dosPath);
    ReportDosError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine("NOTHING WAS LOGGED.");
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

// The file written is the sent archive or the journal before it.
void ReportArchiveFailure(Context& ctx, const std::string& written, const std::string& dosPath,
                          DosError error) {
    Screen& s = ctx.screen;
    s.EndLine();
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine(written + " COULD NOT BE WRITTEN");
    SetPromptColours(ctx);
    ReportWriteError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine("NOTHING WAS LOGGED; " + dosPath + " IS AS IT WAS.");
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

void ReportNotRemoved(Context& ctx, const std::string& dosPath, DosError error) {
    Screen& s = ctx.screen;
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    s.PrintLine("FILE COULD NOT BE REMOVED: " + dosPath);
    ReportDosError(ctx, error);
    SetPromptColours(ctx);
    s.PrintLine("ITS TRAFFIC IS LOGGED AND ARCHIVED; REMOVE THE FILE BEFORE LOGGING AGAIN.");
    SetTextColours(ctx);
}

// The record of that serial number is the message's only when it bears its date-time
// group: a message left in a destination file at the close has last month's number.
bool IsRecordOf(const LogRecord& record, const SentMessage& message) {
    return !message.dateTimeGroup.empty() &&
           Trim(record.dateTimeGroup) == Trim(message.dateTimeGroup);
}

void ShowNotInThisLog(Context& ctx, const std::string& number) {
    ctx.screen.PrintLine("MESSAGE NR " + number + " IS NOT IN THIS MONTH'S LOG");
}

// A file that holds a message not in this month's log was not all logged: it stays
// where it is, so that no message leaves the traffic on hand unlogged.
void ShowFileKept(Context& ctx, const std::string& dosPath) {
    SetPromptColours(ctx);
    ctx.screen.PrintLine(dosPath + " HAS NOT BEEN ARCHIVED: NOT ALL OF ITS MESSAGES ARE IN");
    ctx.screen.PrintLine(
        "THIS MONTH'S LOG. TAKE THOSE OUT OF THE FILE, THEN LOG IT AGAIN TO ARCHIVE IT.");
    SetTextColours(ctx);
}

// Whether the destination file holds a message of that number and none of them is the
// record's: the message in hand is then an earlier log's, left in the file at the close.
// A file that cannot be read tells nothing; the record line shown is all there is.
bool HoldsEarlierMessage(Context& ctx, const std::string& dosPath, const LogRecord& record,
                         const std::string& number) {
    std::string text;
    if (ReadFileBytes(HostPath(ctx.workingDirectory, dosPath), text) != DosError::None)
        return false;
    bool numbered = false;
    for (const SentMessage& message : SentMessages(text, ctx.config.stationCall)) {
        if (message.serial != number) continue;
        if (IsRecordOf(record, message)) return false;
        numbered = true;
    }
    return numbered;
}

// The error and the file of a job that stopped, and whether its journal stays.
struct Failure {
    DosError error = DosError::None;
    std::string dosPath;
    bool journalKept = false;
};

Failure FailureOf(const JobEnd& end) {
    if (const auto* left = std::get_if<JobLeftForNextStart>(&end))
        return {left->error, left->dosPath, true};
    const auto& stopped = std::get<JobStopped>(end);
    return {stopped.error, stopped.dosPath, false};
}

// What the operator said of a file sent whole.
struct WholeFileAnswers {
    std::string fileName;
    std::optional<size_t> destination;
    std::string sentTo;
    std::string time;
    std::string initials;
};

std::optional<WholeFileAnswers> AskWholeFile(Context& ctx) {
    WholeFileAnswers answers;
    std::optional<Answer> file = AskTyped(ctx, "FILE TO LOG ");
    if (!file) return std::nullopt;
    Echo(ctx, *file);
    answers.fileName = file->text;
    answers.destination = FindDestination(ctx, Trim(answers.fileName.substr(1)));
    if (Contains("&MAILED&PHONED&FILED", answers.fileName)) {
        answers.sentTo = answers.fileName.substr(1);
    } else {
        std::optional<Answer> sentTo = AskTyped(ctx, "TRANSMITTED TO ");
        if (!sentTo) return std::nullopt;
        Echo(ctx, *sentTo);
        answers.sentTo = sentTo->text;
    }
    std::optional<std::string> time =
        AskTransmissionTime(ctx, "TIME OF TRANSMISSION (ZULU TIME form ddhhmm) ", false);
    if (!time) return std::nullopt;
    answers.time = *time;
    answers.initials = ctx.config.operatorInitials;
    if (answers.initials == "---") {
        SetPromptColours(ctx);
        NoticeTone(ctx);
        answers.initials = Upper(AskLine(ctx, "INITIALS OF TRANSMITTING OPERATOR"));
        SetTextColours(ctx);
    }
    return answers;
}

// What the scan of a file found to log: the records as they will be, and whether every
// message of the file is in this month's log.
struct WholeFileScan {
    std::vector<PieceRecord> records;
    bool allInLog = true;
};

// The scan only shows what is to be written: the log changes once the file's archive is
// safely written, so that a failed archive leaves both as they were. False when the log
// could not be read, reported.
bool ScanWholeFile(Context& ctx, SentRun& run, const WholeFileAnswers& answers,
                   const std::string& text, WholeFileScan& scan) {
    Screen& s = ctx.screen;
    for (const SentMessage& message : SentMessages(text, ctx.config.stationCall)) {
        const std::string& number = message.serial;
        if (!run.firstSerial.empty() && number < run.firstSerial) {
            AlarmTone(ctx);
            s.PrintLine("MESSAGE NUMBER " + number +
                        " WAS LOGGED ON A PREVIOUSLY USED WORKING DISK");
            SetPromptColours(ctx);
            s.PrintLine("  Press any key... ");
            ReadKey(ctx);
            SetTextColours(ctx);
            continue;
        }
        std::optional<int> found = FindBySerial(ctx.logIndex, number);
        if (!found) {
            s.PrintLine("NOT FOUND IN BINARY SRCH");
            scan.allInLog = false;
            continue;
        }
        auto earlier = std::find_if(scan.records.begin(), scan.records.end(),
                                    [&](const PieceRecord& r) { return r.number == *found; });
        std::optional<LogRecord> record;
        if (earlier != scan.records.end())
            record = earlier->record;
        else
            record = ReadForLogging(ctx, run.log, *found);
        if (!record) return false;
        if (!IsRecordOf(*record, message)) {
            ShowNotInThisLog(ctx, number);
            scan.allInLog = false;
            continue;
        }
        if (IsLogged(*record)) {
            ShowRecordLine(ctx, *record);
            SetBlinkingPromptColours(ctx);
            s.PrintLine("    MESSAGE NR " + record->serialNumber + " ALREADY LOGGED");
            SetTextColours(ctx);
            continue;
        }
        record->transmittedTo = answers.sentTo;
        record->timeTransmitted = answers.time;
        record->handlingTime = HandlingTimeWithNotice(ctx, record->timeReceived, answers.time);
        record->transmittedBy = answers.initials;
        ShowRecordLine(ctx, *record);
        scan.records.push_back({*found, *record, answers.destination});
    }
    return true;
}

// A logging that did not begin: another job under way, or the log or a file it
// measures that could not be read; what was to be logged is named as what.
void ReportNotBegun(Context& ctx, const JobEnd& end, const std::string& what) {
    if (std::holds_alternative<JobRefused>(end)) {
        ShowJobInProgress(ctx);
        return;
    }
    Failure failure = FailureOf(end);
    if (failure.dosPath == DosPath(ctx.config.programDirectory, MessageLogName))
        ReportLogReadError(ctx, failure.error);
    else
        ReportArchiveFailure(ctx, failure.dosPath, what, failure.error);
}

// The file's archive and its records, all or nothing across a crash; then the file goes.
// A file not all logged is not archived: it keeps its place, and the job only its
// records. True when it is done; false when it stopped, reported.
bool WriteWholeFile(Context& ctx, SentRun& run, const std::string& dosPath,
                    const std::string& hostPath, const std::string& text,
                    const WholeFileScan& scan) {
    std::string logPath = DosPath(ctx.config.programDirectory, MessageLogName);
    JobPlan plan;
    plan.job = JournalJob::Logging;
    plan.sourcePath = dosPath;
    plan.sourceHostPath = hostPath;
    plan.source = text;
    plan.end = scan.allInLog ? SourceEnd::Removed : SourceEnd::Kept;
    JobPiece piece;
    if (scan.allInLog) {
        plan.files = {{dosPath + ".SNT", HostPath(ctx.workingDirectory, dosPath + ".SNT")}};
        piece.texts = {{0, SentArchiveText(text)}};
    }
    for (const PieceRecord& record : scan.records) plan.recordsWritten.push_back(record.number);
    // The records reach the disk together, before the file they were logged from goes.
    piece.stored = scan.records;
    JournaledJob logging(ctx, run.log, std::move(plan));
    if (std::optional<JobEnd> end = logging.Begin()) {
        ReportNotBegun(ctx, *end, dosPath);
        return false;
    }
    std::optional<JobEnd> end = logging.Write(piece);
    if (end) {
        Failure failure = FailureOf(*end);
        // What is logged stays logged; the file and its archive stay as they were, so
        // that logging the file again logs the rest.
        if (failure.dosPath == logPath)
            ReportLogWriteError(ctx, failure.error);
        else
            ReportArchiveFailure(ctx, "SENT ARCHIVE " + dosPath + ".SNT", dosPath, failure.error);
        // Where the journal stays, only the next start may change the files again.
        if (failure.journalKept) EndForTheNextStart(ctx, JournalJob::Logging, dosPath, false);
        return false;
    }
    end = logging.Finish();
    if (std::holds_alternative<JobDone>(*end)) return true;
    if (const auto* left = std::get_if<JobSourceLeft>(&*end)) {
        ReportNotRemoved(ctx, dosPath, left->error);
        EndForTheNextStart(ctx, JournalJob::Logging, dosPath, true);
    }
    Failure failure = FailureOf(*end);
    ReportArchiveFailure(ctx, failure.dosPath, dosPath, failure.error);
    EndForTheNextStart(ctx, JournalJob::Logging, dosPath, false);
}

// F: every message of one destination file with one time, destination and operator.
// True to show the logging menu again, false to go back to the main menu.
bool LogWholeFile(Context& ctx, SentRun& run) {
    Screen& s = ctx.screen;
    std::optional<WholeFileAnswers> answers = AskWholeFile(ctx);
    if (!answers) return false;
    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine("IF A MESSAGE HAS ALREADY BEEN LOGGED, THE LOG ENTRY IS NOT CHANGED.");
    s.PrintLine("CORRESPONDING ENTRY IN MESSAGE LOG:");
    SetTextColours(ctx);
    std::string dosPath = DosPath(ctx.config.trafficDirectory, answers->fileName);
    std::string hostPath;
    std::string text;
    DosError error = TypedFilePath(ctx.workingDirectory, ctx.config.trafficDirectory,
                                   answers->fileName, hostPath);
    if (error == DosError::None) error = ReadFileBytes(hostPath, text);
    if (error != DosError::None) {
        if (error == DosError::FileNotFound)
            ReportSentFileNotFound(ctx, answers->fileName);
        else
            ReportUnreadableFile(ctx, dosPath, error);
        return false;
    }
    WholeFileScan scan;
    if (!ScanWholeFile(ctx, run, *answers, text, scan)) return false;
    if (!WriteWholeFile(ctx, run, dosPath, hostPath, text, scan)) return false;
    s.PrintLine();
    if (!scan.allInLog) ShowFileKept(ctx, dosPath);
    // The notices of the scan would vanish with the menu drawn at once.
    WaitAnyKey(ctx);
    return true;
}

// One message logged by itself: its record and its destination's sent count in TFC.CFN,
// both or neither. False when it stopped, reported.
bool LogOneMessage(Context& ctx, SentRun& run, const PieceRecord& logged,
                   const std::string& number) {
    JobPlan plan{.job = JournalJob::Message,
                 .sourcePath = StationConfigFileName,
                 .end = SourceEnd::Kept,
                 .recordsWritten = {logged.number}};
    JournaledJob logging(ctx, run.log, std::move(plan));
    if (std::optional<JobEnd> end = logging.Begin()) {
        ReportNotBegun(ctx, *end, "MESSAGE NR " + number);
        return false;
    }
    if (std::optional<JobEnd> end = logging.Write({.stored = {logged}})) {
        // The record may be written in part: the next start puts it back.
        ReportLogWriteError(ctx, FailureOf(*end).error);
        EndForTheNextStart(ctx, JournalJob::Message, StationConfigFileName, false);
    }
    JobEnd end = logging.Finish();
    if (std::holds_alternative<JobDone>(end)) return true;
    Failure failure = FailureOf(end);
    ReportArchiveFailure(ctx, failure.dosPath, "MESSAGE NR " + number, failure.error);
    EndForTheNextStart(ctx, JournalJob::Message, StationConfigFileName, false);
}

// The number typed, padded to four digits: asked again until it is one; nothing to go
// back to the main menu (Esc, or a number of an earlier log).
std::optional<std::string> AskMessageNumber(Context& ctx, const SentRun& run) {
    Screen& s = ctx.screen;
    for (;;) {
        s.Clear();
        SetPromptColours(ctx);
        s.Print("MESSAGE NUMBER ");
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) {
            s.Clear();
            return std::nullopt;
        }
        s.EndLine();
        if (value.empty()) {
            AlarmTone(ctx);
            if (WaitAnyKey(ctx) == keys::Esc) return std::nullopt;
            continue;
        }
        std::string number = ApplyBackspaces(value);
        if (!IsAllDigits(number)) {
            SetPromptColours(ctx);
            s.PrintLine();
            s.Print("   ENTER ");
            SetBlinkingPromptColours(ctx);
            s.Print("NUMBERS ");
            SetPromptColours(ctx);
            s.PrintLine("ONLY!!");
            SetTextColours(ctx);
            AlarmTone(ctx);
            WaitAnyKey(ctx);
            continue;
        }
        number = SerialKey(number);
        if (run.firstSerial.empty() || number >= run.firstSerial) return number;
        AlarmTone(ctx);
        s.PrintLine();
        SetPromptColours(ctx);
        s.PrintLine("MESSAGE NUMBER " + number + " WAS LOGGED ON A PREVIOUSLY USED WORKING DISK");
        SetTextColours(ctx);
        s.PrintLine();
        SetPromptColours(ctx);
        s.PrintLine("  Press any key... ");
        ReadKey(ctx);
        SetTextColours(ctx);
        s.Clear();
        return std::nullopt;
    }
}

void ShowEntryNotFound(Context& ctx) {
    Screen& s = ctx.screen;
    AlarmTone(ctx);
    s.PrintLine();
    SetBlinkingPromptColours(ctx);
    s.PrintLine("ENTRY NOT FOUND IN MESSAGE LOG");
    SetPromptColours(ctx);
    s.PrintLine();
    WaitAnyKey(ctx);
    SetTextColours(ctx);
}

// The destination file the message was routed from, without its ampersand.
std::string AskRoutedName(Context& ctx) {
    Screen& s = ctx.screen;
    int row = s.Row(), column = s.Column();
    for (;;) {
        s.Locate(row, column);
        s.PrintLine(std::string(79, ' '));
        s.PrintLine(std::string(79, ' '));
        s.Print(std::string(30, ' '));
        s.Locate(row, column);
        SetPromptColours(ctx);
        std::string answer = Upper(
            AskLine(ctx, "DESTINATION FILE WHERE MESSAGE SHOULD BE ROUTED", AnswerColours::Text));
        if (StartsWith(answer, "&")) return answer.substr(1);
        SetPromptColours(ctx);
        s.Print("   FIRST CHARACTER MUST BE AN AMPERSAND (");
        SetBlinkingPromptColours(ctx);
        s.Print("&");
        SetPromptColours(ctx);
        s.PrintLine(")");
        SetTextColours(ctx);
        AlarmTone(ctx);
        WaitAnyKey(ctx);
    }
}

// The initials of the transmitting operator; nothing on Esc.
std::optional<std::string> AskTransmittingInitials(Context& ctx) {
    if (ctx.config.operatorInitials != "---") return ctx.config.operatorInitials;
    Screen& s = ctx.screen;
    int row = s.Row(), column = s.Column();
    std::string initials;
    while (initials.empty()) {
        s.Locate(row, column);
        SetPromptColours(ctx);
        s.Print("INITIALS OF TRANSMITTING OPERATOR ");
        SetTextColours(ctx);
        NoticeTone(ctx);
        std::string typed;
        EditLine(ctx, typed);
        if (IsEscape(typed)) return std::nullopt;
        initials = Upper(ApplyBackspaces(typed));
    }
    return initials;
}

void ShowEarlierMessage(Context& ctx, const std::string& number, const std::string& routedPath) {
    Screen& s = ctx.screen;
    AlarmTone(ctx);
    s.PrintLine();
    SetBlinkingPromptColours(ctx);
    s.PrintLine("MESSAGE NR " + number + " IS NOT IN THIS MONTH'S LOG");
    SetPromptColours(ctx);
    s.PrintLine(routedPath + " HOLDS A MESSAGE OF THAT NUMBER FROM AN EARLIER LOG:");
    s.PrintLine("NOTHING HAS BEEN LOGGED.");
    s.PrintLine();
    WaitAnyKey(ctx);
    SetTextColours(ctx);
}

enum class Next { Logged, AnotherNumber, MainMenu };

// Asks where, when and by whom the message went, and logs it.
Next LogMessage(Context& ctx, SentRun& run, int recordNumber, LogRecord record,
                const std::string& number) {
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    std::string sentTo = Upper(AskLine(ctx, "TRANSMITTED TO ", AnswerColours::Text)).substr(0, 7);
    std::string name = Contains("FILEDPHONEDMAILED", sentTo) ? sentTo : AskRoutedName(ctx);
    std::optional<size_t> destination = FindDestination(ctx, Trim(name));
    if (!destination) {
        SetPromptColours(ctx);
        s.Print("    DESTINATION FILE ");
        SetBlinkingPromptColours(ctx);
        s.PrintLine("NOT FOUND");
        SetTextColours(ctx);
        AlarmTone(ctx);
        WaitAnyKey(ctx);
        return Next::MainMenu;
    }
    std::string routedPath = DosPath(ctx.config.trafficDirectory,
                                     "&" + Trim(ctx.config.destinations[*destination].name));
    if (HoldsEarlierMessage(ctx, routedPath, record, number)) {
        ShowEarlierMessage(ctx, number, routedPath);
        return Next::AnotherNumber;
    }
    std::optional<std::string> time =
        AskTransmissionTime(ctx, "TIME TRANSMITTED (ZULU TIME, form ddhhmm) ", true);
    if (!time) return Next::MainMenu;
    record.transmittedTo = sentTo;
    record.timeTransmitted = *time;
    record.handlingTime = HandlingTimeWithNotice(ctx, record.timeReceived, *time);
    std::optional<std::string> initials = AskTransmittingInitials(ctx);
    if (!initials) return Next::MainMenu;
    record.transmittedBy = *initials;
    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine("MESSAGE NUMBER " + number);
    SetTextColours(ctx);
    ShowRecordLine(ctx, record);
    if (!LogOneMessage(ctx, run, {recordNumber, record, destination}, number))
        return Next::MainMenu;
    s.PrintLine();
    return Next::Logged;
}

// False for N: back to the main menu.
bool AskMoreMessages(Context& ctx) {
    SetPromptColours(ctx);
    ctx.screen.PrintLine("MORE MESSAGES TO LOG (Y/N)? ");
    SetTextColours(ctx);
    for (;;) {
        char answer = UpperChar(ReadKey(ctx));
        if (answer == 'Y') return true;
        if (answer == 'N') {
            ctx.screen.Clear();
            return false;
        }
        AlarmTone(ctx);
    }
}

// M: message by message, each with its own destination and time.
void LogIndividualMessages(Context& ctx, SentRun& run) {
    Screen& s = ctx.screen;
    for (;;) {
        std::optional<std::string> number = AskMessageNumber(ctx, run);
        if (!number) return;
        std::optional<int> found = FindBySerial(ctx.logIndex, *number);
        if (!found) {
            ShowEntryNotFound(ctx);
            continue;
        }
        std::optional<LogRecord> record = ReadForLogging(ctx, run.log, *found);
        if (!record) return;
        ShowRecordLine(ctx, *record);
        bool change = true;
        if (IsLogged(*record)) {
            SetBlinkingPromptColours(ctx);
            s.PrintLine("    MESSAGE ALREADY LOGGED");
            SetTextColours(ctx);
            s.PrintLine("CHANGE PREVIOUSLY LOGGED DESTINATION/TIME (Y/N)? ");
            change = UpperChar(ReadKey(ctx)) == 'Y';
        }
        if (change) {
            Next next = LogMessage(ctx, run, *found, *record, *number);
            if (next == Next::MainMenu) return;
            if (next == Next::AnotherNumber) continue;
        }
        if (!AskMoreMessages(ctx)) return;
    }
}

}  // namespace

std::string HandlingTimeWithNotice(Context& ctx, std::string_view received,
                                   std::string_view transmitted) {
    Date today = ctx.clock.Today();
    HandlingTimeResult result =
        HandlingTime(received, transmitted, today.day, DaysOfMonthBefore(today.year, today.month));
    if (result.notice == HandlingNotice::None) return result.text;
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("HANDLING TIME NEGATIVE");
    SetTextColours(ctx);
    AlarmTone(ctx);
    if (result.notice == HandlingNotice::NegativeWithKeyWait) WaitAnyKey(ctx);
    return result.text;
}

void LogTrafficSent(Context& ctx) {
    Screen& s = ctx.screen;
    ctx.currentMonth = ctx.clock.Today().month;
    s.Clear();
    SentRun run;
    if (DosError error = OpenMessageLog(ctx, run.log); error != DosError::None) {
        ReportLogReadError(ctx, error);
        return;
    }
    s.Locate(12, 23);
    SetPromptColours(ctx);
    s.Print("READING SEARCH KEYS... Please Wait");
    SetTextColours(ctx);
    ctx.terminal.Present(s);
    if (DosError error = LoadSerialKeys(ctx, run.log); error != DosError::None) {
        ReportLogReadError(ctx, error);
        return;
    }
    if (!ctx.logIndex.serialKeys.empty())
        run.firstSerial = std::string(ctx.logIndex.serialKeys[0].data(), 4);
    for (;;) {
        s.Clear();
        ShowForm(ctx, Form::LoggingMenu);
        char choice = ReadChoice(ctx, Form::LoggingMenu, "FMR", PromptCursor::OnMark);
        if (choice == 0) return;
        s.Clear();
        if (choice == 'R') return;
        if (choice == 'M') {
            LogIndividualMessages(ctx, run);
            return;
        }
        if (!LogWholeFile(ctx, run)) return;
    }
}
