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

// One record the whole-file scan will write.
struct Logged {
    int recordNumber = 0;
    LogRecord record;
};

// F: every message of one destination file with one time, destination and operator.
// True to show the logging menu again, false to go back to the main menu.
bool LogWholeFile(Context& ctx, SentRun& run) {
    Screen& s = ctx.screen;
    StationConfig& c = ctx.config;
    std::optional<Answer> file = AskTyped(ctx, "FILE TO LOG ");
    if (!file) return false;
    Echo(ctx, *file);
    const std::string& fileName = file->text;
    std::optional<size_t> destination = FindDestination(ctx, Trim(fileName.substr(1)));

    std::string sentTo;
    if (Contains("&MAILED&PHONED&FILED", fileName)) {
        sentTo = fileName.substr(1);
    } else {
        std::optional<Answer> answer = AskTyped(ctx, "TRANSMITTED TO ");
        if (!answer) return false;
        Echo(ctx, *answer);
        sentTo = answer->text;
    }
    std::optional<std::string> time =
        AskTransmissionTime(ctx, "TIME OF TRANSMISSION (ZULU TIME form ddhhmm) ", false);
    if (!time) return false;
    std::string initials = c.operatorInitials;
    if (initials == "---") {
        SetPromptColours(ctx);
        NoticeTone(ctx);
        initials = Upper(AskLine(ctx, "INITIALS OF TRANSMITTING OPERATOR"));
        SetTextColours(ctx);
    }

    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine("IF A MESSAGE HAS ALREADY BEEN LOGGED, THE LOG ENTRY IS NOT CHANGED.");
    s.PrintLine("CORRESPONDING ENTRY IN MESSAGE LOG:");
    SetTextColours(ctx);
    std::string dosPath = DosPath(c.trafficDirectory, fileName);
    std::string hostPath = HostPath(ctx.workingDirectory, dosPath);
    std::string text;
    DosError error = ReadFileBytes(hostPath, text);
    if (error != DosError::None) {
        if (error == DosError::FileNotFound)
            ReportSentFileNotFound(ctx, fileName);
        else
            ReportUnreadableFile(ctx, dosPath, error);
        return false;
    }

    // The scan only shows what is to be written: the log changes once the file's
    // archive is safely written, so that a failed archive leaves both as they were.
    std::vector<Logged> logged;
    int notInLog = 0;
    for (const SentMessage& message : SentMessages(text, c.stationCall)) {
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
            ++notInLog;
            continue;
        }
        auto earlier = std::find_if(logged.begin(), logged.end(),
                                    [&](const Logged& l) { return l.recordNumber == *found; });
        std::optional<LogRecord> record;
        if (earlier != logged.end())
            record = earlier->record;
        else
            record = ReadForLogging(ctx, run.log, *found);
        if (!record) return false;
        if (!IsRecordOf(*record, message)) {
            ShowNotInThisLog(ctx, number);
            ++notInLog;
            continue;
        }
        if (IsLogged(*record)) {
            ShowRecordLine(ctx, *record);
            SetBlinkingPromptColours(ctx);
            s.PrintLine("    MESSAGE NR " + record->serialNumber + " ALREADY LOGGED");
            SetTextColours(ctx);
            continue;
        }
        record->transmittedTo = sentTo;
        record->timeTransmitted = *time;
        record->handlingTime = HandlingTimeWithNotice(ctx, record->timeReceived, *time);
        record->transmittedBy = initials;
        ShowRecordLine(ctx, *record);
        logged.push_back({*found, *record});
    }

    std::string archivePath = HostPath(ctx.workingDirectory, dosPath + ".SNT");
    std::string logPath = DosPath(c.programDirectory, MessageLogName);
    long long archived = -1, logSize = -1;
    // A size that cannot be learnt is no file the logging makes: taking it back would
    // remove it.
    if (DosError sizeError = JournalFileSize(archivePath, archived); sizeError != DosError::None) {
        ReportArchiveFailure(ctx, dosPath + ".SNT", dosPath, sizeError);
        return false;
    }
    if (DosError sizeError = JournalFileSize(HostPath(ctx.workingDirectory, logPath), logSize);
        sizeError != DosError::None) {
        ReportLogReadError(ctx, sizeError);
        return false;
    }
    // The next start takes back a logging cut off half-way: the records as they were, the
    // archive at its size.
    Journal journal;
    journal.job = JournalJob::Logging;
    journal.sourcePath = dosPath;
    journal.source = FingerprintOf(text);
    // A file not all logged is not archived: it keeps its place, and the job only its records.
    bool archive = notInLog == 0;
    if (archive) journal.files = {{dosPath + ".SNT", archived}};
    journal.log = {logPath, logSize};
    for (const Logged& l : logged) {
        std::string_view bytes;
        if (DosError readError = run.log.ReadRecordBytes(l.recordNumber, bytes);
            readError != DosError::None) {
            ReportLogReadError(ctx, readError);
            return false;
        }
        journal.records.push_back({l.recordNumber, std::string(bytes)});
    }
    JournaledJob writing(
        ctx, run.log, std::move(journal),
        archive ? std::vector<std::string>{archivePath} : std::vector<std::string>{});
    if (JobStop stop = writing.Begin(); stop.error != DosError::None) {
        if (stop.anotherJob)
            ShowJobInProgress(ctx);
        else
            ReportArchiveFailure(ctx, stop.dosPath, dosPath, stop.error);
        return false;
    }
    // Where the journal stays, only the next start may change the files again.
    auto endIfKept = [&](const JobStop& stop) {
        if (stop.journalKept) EndForTheNextStart(ctx, JournalJob::Logging, dosPath, false);
    };
    writing.BeginPiece();
    if (archive) error = writing.Append(0, SentArchiveText(text));
    if (error != DosError::None) {
        JobStop stop = writing.Stop(error, dosPath + ".SNT");
        ReportArchiveFailure(ctx, "SENT ARCHIVE " + dosPath + ".SNT", dosPath, error);
        endIfKept(stop);
        return false;
    }
    // The records reach the disk together, before the file they were logged from goes.
    for (const Logged& l : logged) {
        error = run.log.StoreRecord(l.recordNumber, l.record);
        if (error != DosError::None) break;
        if (destination) ++c.destinations[*destination].sentCount;
    }
    if (error != DosError::None) {
        // What is logged stays logged; the file and its archive stay as they were, so
        // that logging the file again logs the rest.
        JobStop stop = writing.Stop(error, logPath);
        ReportLogWriteError(ctx, error);
        endIfKept(stop);
        return false;
    }
    // The file goes once its archive, the records and the counts are on the disk.
    JobStop done = writing.Finish(archive ? hostPath : "", nullptr);
    if (done.sourceLeft) {
        ReportNotRemoved(ctx, dosPath, done.error);
        EndForTheNextStart(ctx, JournalJob::Logging, dosPath, true);
    }
    if (done.error != DosError::None) {
        ReportArchiveFailure(ctx, done.dosPath, dosPath, done.error);
        endIfKept(done);
        return false;
    }
    s.PrintLine();
    if (!archive) ShowFileKept(ctx, dosPath);
    // The notices of the scan would vanish with the menu drawn at once.
    WaitAnyKey(ctx);
    return true;
}

// One message logged by itself: its record and its destination's sent count in TFC.CFN,
// both or neither. False when it stopped, reported.
bool LogOneMessage(Context& ctx, SentRun& run, int recordNumber, const LogRecord& record,
                   size_t destination, const std::string& number) {
    StationConfig& c = ctx.config;
    std::string logPath = DosPath(c.programDirectory, MessageLogName);
    Journal journal;
    journal.job = JournalJob::Message;
    journal.sourcePath = StationConfigFileName;
    std::string_view bytes;
    DosError error = JournalFileSize(HostPath(ctx.workingDirectory, logPath), journal.log.size);
    if (error == DosError::None) error = run.log.ReadRecordBytes(recordNumber, bytes);
    if (error != DosError::None) {
        ReportLogReadError(ctx, error);
        return false;
    }
    journal.log.path = logPath;
    journal.records.push_back({recordNumber, std::string(bytes)});
    JournaledJob writing(ctx, run.log, std::move(journal), {});
    JobStop stop = writing.Begin();
    if (stop.error == DosError::None) {
        if (DosError storeError = run.log.StoreRecord(recordNumber, record);
            storeError != DosError::None) {
            // The record may be written in part: the next start puts it back.
            ReportLogWriteError(ctx, storeError);
            EndForTheNextStart(ctx, JournalJob::Message, StationConfigFileName, false);
        }
        ++c.destinations[destination].sentCount;
        stop = writing.Finish("", nullptr);
    }
    if (stop.error == DosError::None) return true;
    if (stop.anotherJob) {
        ShowJobInProgress(ctx);
        return false;
    }
    ReportArchiveFailure(ctx, stop.dosPath, "MESSAGE NR " + number, stop.error);
    if (stop.journalKept)
        EndForTheNextStart(ctx, JournalJob::Message, StationConfigFileName, false);
    return false;
}

// M: message by message, each with its own destination and time.
void LogIndividualMessages(Context& ctx, SentRun& run) {
    Screen& s = ctx.screen;
    StationConfig& c = ctx.config;
    for (;;) {
        s.Clear();
        SetPromptColours(ctx);
        s.Print("MESSAGE NUMBER ");
        SetTextColours(ctx);
        std::string value;
        EditLine(ctx, value);
        if (IsEscape(value)) {
            s.Clear();
            return;
        }
        s.EndLine();
        if (value.empty()) {
            AlarmTone(ctx);
            if (WaitAnyKey(ctx) == keys::Esc) return;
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
        if (!run.firstSerial.empty() && number < run.firstSerial) {
            AlarmTone(ctx);
            s.PrintLine();
            SetPromptColours(ctx);
            s.PrintLine("MESSAGE NUMBER " + number +
                        " WAS LOGGED ON A PREVIOUSLY USED WORKING DISK");
            SetTextColours(ctx);
            s.PrintLine();
            SetPromptColours(ctx);
            s.PrintLine("  Press any key... ");
            ReadKey(ctx);
            SetTextColours(ctx);
            s.Clear();
            return;
        }
        std::optional<int> found = FindBySerial(ctx.logIndex, number);
        if (!found) {
            AlarmTone(ctx);
            s.PrintLine();
            SetBlinkingPromptColours(ctx);
            s.PrintLine("ENTRY NOT FOUND IN MESSAGE LOG");
            SetPromptColours(ctx);
            s.PrintLine();
            WaitAnyKey(ctx);
            SetTextColours(ctx);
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
            SetPromptColours(ctx);
            std::string sentTo =
                Upper(AskLine(ctx, "TRANSMITTED TO ", AnswerColours::Text)).substr(0, 7);
            std::string name = sentTo;
            if (!Contains("FILEDPHONEDMAILED", sentTo)) {
                int row = s.Row(), column = s.Column();
                for (;;) {
                    s.Locate(row, column);
                    s.PrintLine(std::string(79, ' '));
                    s.PrintLine(std::string(79, ' '));
                    s.Print(std::string(30, ' '));
                    s.Locate(row, column);
                    SetPromptColours(ctx);
                    std::string answer =
                        Upper(AskLine(ctx, "DESTINATION FILE WHERE MESSAGE SHOULD BE ROUTED",
                                      AnswerColours::Text));
                    if (StartsWith(answer, "&")) {
                        name = answer.substr(1);
                        break;
                    }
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
            std::optional<size_t> destination = FindDestination(ctx, Trim(name));
            if (!destination) {
                SetPromptColours(ctx);
                s.Print("    DESTINATION FILE ");
                SetBlinkingPromptColours(ctx);
                s.PrintLine("NOT FOUND");
                SetTextColours(ctx);
                AlarmTone(ctx);
                WaitAnyKey(ctx);
                return;
            }
            std::string routedPath =
                DosPath(c.trafficDirectory, "&" + Trim(c.destinations[*destination].name));
            if (HoldsEarlierMessage(ctx, routedPath, *record, number)) {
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
                continue;
            }
            std::optional<std::string> time =
                AskTransmissionTime(ctx, "TIME TRANSMITTED (ZULU TIME, form ddhhmm) ", true);
            if (!time) return;
            record->transmittedTo = sentTo;
            record->timeTransmitted = *time;
            record->handlingTime = HandlingTimeWithNotice(ctx, record->timeReceived, *time);
            if (c.operatorInitials != "---") {
                record->transmittedBy = c.operatorInitials;
            } else {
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
                    if (IsEscape(typed)) return;
                    initials = Upper(ApplyBackspaces(typed));
                }
                record->transmittedBy = initials;
            }
            s.Clear();
            SetPromptColours(ctx);
            s.PrintLine("MESSAGE NUMBER " + number);
            SetTextColours(ctx);
            ShowRecordLine(ctx, *record);
            if (!LogOneMessage(ctx, run, *found, *record, *destination, number)) return;
            s.PrintLine();
        }
        SetPromptColours(ctx);
        s.PrintLine("MORE MESSAGES TO LOG (Y/N)? ");
        SetTextColours(ctx);
        for (;;) {
            char answer = UpperChar(ReadKey(ctx));
            if (answer == 'Y') break;
            if (answer == 'N') {
                s.Clear();
                return;
            }
            AlarmTone(ctx);
        }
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
