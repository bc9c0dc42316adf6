// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/tfclog.h"

#include <optional>
#include <string_view>

#include "base/text.h"
#include "formats/log_record.h"
#include "platform/files.h"
#include "tfclog/log_csv.h"
#include "tfclog/log_file.h"
#include "tfclog/log_json.h"
#include "tfclog/log_location.h"
#include "tfclog/report.h"
#include "tfclog/report_figures.h"
#include "tfclog/summary.h"

namespace {

// Turns a station's message log into CSV, JSON, summary figures or a PDF of charts. RunTfclog
// answers help and version itself; otherwise ParseArguments makes a Request and RunPass carries it
// out. RunPass finds the log, reads it in pieces, checks each one, and calls Begin, Take and
// Finish in that order on one Pass, which holds the tallies between pieces. Text gathers in the
// run's out until Flush sends it on, while messages go to err through Tell. The exit code is 1
// when output cannot be written and 2 when the arguments or the log cannot be used.
constexpr const char* Usage =
    "usage: tfclog [--format csv|json] [FILE]     the log as data\n"
    "       tfclog summary [--format text|json] [FILE]\n"
    "                                             the figures of the register's summary\n"
    "       tfclog report OUT.pdf [FILE]           the period in charts\n"
    "       tfclog --help | --version\n"
    "FILE is the station's MSGLOG.DTA unless another log is named (MSGLOG.OLD, MSGLOG.JAN).\n";

enum class Command { Log, Summary, Report };

// Once ParseArguments has returned it, format is filled in and names holds one log at most, none
// meaning the station's own.
struct Request {
    Command command = Command::Log;
    std::string format;
    std::vector<std::string> names;
    std::string out;  // the PDF of a report
};

// Only the first line carries the program's name; those after it are indented as its continuation.
void Tell(TfclogRun& run, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        run.err += (i == 0 ? "tfclog: " : "  ") + Printable(lines[i], MessageLength) + "\n";
}

std::optional<Request> ParseArguments(const std::vector<std::string>& args, std::string& wrong) {
    Request request;
    size_t i = 0;
    // The command word counts only as the first argument: "--format json summary" asks for the log
    // named summary as data, and so does "-- summary", as CSV.
    if (!args.empty() && (args[0] == "summary" || args[0] == "report")) {
        request.command = args[0] == "summary" ? Command::Summary : Command::Report;
        i = 1;
    }
    bool options = true;
    for (; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--format" || arg.starts_with("--format="))) {
            if (arg == "--format" && i + 1 == args.size()) {
                wrong = "--format needs a format.";
                return std::nullopt;
            }
            // The separate form takes the next argument whatever it looks like. "--format=" is
            // nine characters long, so substr(9) leaves the value; an empty value falls back to
            // the default below, and a later --format replaces an earlier one.
            request.format = arg == "--format" ? args[++i] : std::string(arg.substr(9));
        } else if (options && arg.size() > 1 && arg.starts_with('-')) {
            // A lone "-" does not get here, being one character long: it is taken as a file name.
            wrong = "there is no option " + std::string(arg) + ".";
            return std::nullopt;
        } else {
            request.names.emplace_back(arg);
        }
    }
    if (request.command == Command::Report) {
        if (!request.format.empty()) {
            wrong = "a report is a PDF: it has no --format.";
            return std::nullopt;
        }
        // A log named where the PDF belongs would be written over.
        if (request.names.empty() || !Upper(request.names[0]).ends_with(".PDF")) {
            wrong = "the report needs the name of the PDF to write, ending in .pdf.";
            return std::nullopt;
        }
        // The PDF's name is moved out before names are counted, so "report OUT.pdf MSGLOG.OLD"
        // leaves one log and passes the limit below.
        request.out = request.names[0];
        request.names.erase(request.names.begin());
    }
    bool summary = request.command == Command::Summary;
    // A report gets "csv" here too, which passes the next check; nothing on the report's path
    // reads it.
    if (request.format.empty()) request.format = summary ? "text" : "csv";
    std::string other = summary ? "text" : "csv";
    if (request.format != other && request.format != "json") {
        wrong = "the format is " + other + " or json, not " + request.format + ".";
        return std::nullopt;
    }
    if (request.names.size() > 1) {
        wrong = "one log file at a time.";
        return std::nullopt;
    }
    return request;
}

// Where the output goes: kept in the run's out, or, when it goes to standard output, written
// there each time a piece of it stands ready, so that the whole of it is never held.
struct Output {
    // The caller's run, held by reference, so it must outlive this.
    TfclogRun& run;
    bool toStandardOutput;
};

// Writes what stands in out; false, the run's end set, when the output cannot be
// written: a reader that went away ends it quietly.
bool Flush(Output& output, bool all) {
    constexpr size_t Piece = 65536;
    TfclogRun& run = output.run;
    // Below 65536 bytes the text waits for more, unless all asks for the rest. Past that the whole
    // of out goes, not just one piece: 70000 bytes are written as 70000.
    if (!output.toStandardOutput || (!all && run.out.size() < Piece)) return true;
    std::string failure;
    OutputWrite written = WriteStandardOutput(run.out, failure);
    // Cleared whether or not the write succeeded, so that no byte is sent twice and out ends
    // empty.
    run.out.clear();
    if (written == OutputWrite::Written) return true;
    if (written == OutputWrite::Failed) Tell(run, {"the output could not be written: " + failure});
    run.exitCode = 1;
    return false;
}

// What each command makes of the records, a piece at a time.
struct Pass {
    const Request& request;
    bool outputIsTerminal;
    SummaryTally summary;
    ReportTally report;
    // Tells the JSON writer whether objects already stand in the list, both when more are appended
    // and when the list is closed.
    bool any = false;  // records have been taken
};

// Writes what stands before the first record, so it must run once, ahead of any Take. Only the log
// as data has such a start; the figures and the report are made whole in Finish.
void Begin(Pass& pass, std::string& out) {
    if (pass.request.command != Command::Log) return;
    if (pass.request.format == "json")
        out += JsonListStart;
    else
        AppendCsvHeader(out);
}

void Take(Pass& pass, std::string_view records, std::string& out) {
    // A piece whose very first record is bad comes here empty; any must then stay as it was.
    if (records.empty()) return;
    switch (pass.request.command) {
        case Command::Log:
            if (pass.request.format == "json")
                AppendJsonObjects(out, records, !pass.any);
            else
                AppendCsvRows(out, records, pass.outputIsTerminal);
            break;
        case Command::Summary:
            AddRecordsToSummaryTally(pass.summary, records);
            break;
        case Command::Report:
            AddToReportTally(pass.report, records);
            break;
    }
    // Set only after the records are appended, because the first JSON objects are written with any
    // still false.
    pass.any = true;
}

// The charts of the log written to the PDF named, which replaces any file of that name
// whole.
void WriteReport(TfclogRun& run, const TfclogStation& station, const std::string& out,
                 const ReportTally& tally, const std::string& logName) {
    Canvas canvas =
        ReportCanvas(FiguresOfTally(tally), station.stationCall, logName, SystemPaperSize());
    std::string bytes;
    std::string error = CanvasPdf(canvas, bytes);
    std::string path = out.starts_with('/') ? out : station.wd.path + "/" + out;
    // When the PDF could not be made, ReplaceFile is not called: a file already there stays, and
    // error keeps the words from CanvasPdf.
    if (DosError written = error.empty() ? ReplaceFile(path, bytes) : DosError::None;
        written != DosError::None)
        error = DosErrorWords(written, MessageLength);
    if (error.empty()) return;
    Tell(run, {out + " cannot be written: " + error});
    run.exitCode = 1;
}

// Runs once, after the last record. CSV rows need no ending, so that case falls through all the
// branches.
void Finish(Pass& pass, std::string& out, TfclogRun& run, const TfclogStation& station,
            const std::string& logName) {
    const Request& request = pass.request;
    if (request.command == Command::Report)
        WriteReport(run, station, request.out, pass.report, logName);
    else if (request.command == Command::Summary)
        out += request.format == "json" ? SummaryJson(pass.summary) : SummaryText(pass.summary);
    else if (request.format == "json")
        AppendJsonListEnd(out, pass.any);
}

// A record that is none of a log's, where the output stops: the file is no log when it
// is the first, else damaged from there.
void TellNotALog(TfclogRun& run, const std::string& name, const LogCheck& check, long number) {
    // The number is that of the bad record itself, as RunPass has already added the good ones: 500
    // good in one piece and 12 in the next give 513.
    if (number == 1)
        Tell(run, {name + " is not a message log: " + check.reason + "."});
    else
        Tell(run,
             {name + " is damaged: " + check.reason + "; nothing of it is written from there."});
}

// Where a pass stops short of the log's end: the log as data keeps what it has written,
// unfinished; the figures and the report are made of no part of a log.
void StopShort(Output& output, const Request& request) {
    // Flush may still change this to 1 when the output cannot be written either.
    output.run.exitCode = 2;
    if (request.command == Command::Log)
        (void)Flush(output, true);
    else
        output.run.out.clear();
}

// Reads the log a piece at a time, each checked before anything is made of it, and
// writes the output as it grows.
void RunPass(Output& output, const TfclogStation& station, const Request& request,
             bool outputIsTerminal) {
    TfclogRun& run = output.run;
    LogLocation location = LocateLog(station, request.names.empty() ? "" : request.names[0]);
    if (!location.problem.empty()) {
        Tell(run, location.problem);
        run.exitCode = 2;
        return;
    }
    Pass pass{request, outputIsTerminal, {}, {}};
    // A station without a log is no failure: the exit code stays 0 and the output is that of an
    // empty log, such as a CSV header alone.
    if (location.noLogYet) {
        Tell(run, {"The station has no " + location.name + " yet: it has logged no message."});
        Begin(pass, run.out);
        Finish(pass, run.out, run, station, location.name);
        (void)Flush(output, true);
        return;
    }
    RecordFileReader reader(LogRecordLength);
    if (DosError error = reader.Open(location.hostPath); error != DosError::None) {
        Tell(run,
             {location.name + (error == DosError::AccessDenied && IsDirectory(location.hostPath)
                                   ? " is a directory, not a log file."
                                   : " cannot be read: " + DosErrorWords(error, MessageLength))});
        run.exitCode = 2;
        return;
    }
    long number = 1;  // of the next record in the file
    std::string_view records;
    while (reader.Next(records)) {
        LogCheck check = CheckLogRecords(records, number);
        // The start waits for a good first record, so a file that is no log gets no header. Later
        // pieces find number above 1 and do not write it again.
        if (number == 1 && check.records > 0) Begin(pass, run.out);
        // Only the records before the fault are taken: with three good ones, the first 3 x 73 =
        // 219 bytes.
        Take(pass, records.substr(0, check.records * LogRecordLength), run.out);
        // Must come before the fault is told, which needs the number of the record that failed.
        number += static_cast<long>(check.records);
        if (!check.reason.empty()) {
            TellNotALog(run, location.name, check, number);
            StopShort(output, request);
            return;
        }
        if (!Flush(output, false)) return;
    }
    // Next gives false at the end of the file and on a failed read alike, so the error is looked
    // at before the file counts as read through.
    if (reader.Error() != DosError::None) {
        std::string words = DosErrorWords(reader.Error(), MessageLength);
        Tell(run, {location.name + (number == 1
                                        ? " cannot be read: " + words
                                        : " cannot be read to its end: the read after "
                                          "record " +
                                              std::to_string(number - 1) + " failed: " + words)});
        StopShort(output, request);
        return;
    }
    std::string_view tail = reader.Tail();
    // The bytes of an unfinished last record are checked as well. A file shorter than one record
    // never enters the loop's checks, and without this one it would pass for an empty log.
    if (LogCheck check = CheckLogRecords(tail, number); !check.reason.empty()) {
        TellNotALog(run, location.name, check, number);
        StopShort(output, request);
        return;
    }
    // No whole record was read, so the loop never wrote the start; Finish needs it in place.
    if (number == 1) Begin(pass, run.out);
    // A cut last record is only a warning: the whole records before it are still finished and the
    // exit code stays 0.
    if (!tail.empty())
        Tell(run, {location.name + " ends in part of record " + std::to_string(number) + " (" +
                   std::to_string(tail.size()) + " of " + std::to_string(LogRecordLength) +
                   " bytes), which is left out."});
    Finish(pass, run.out, run, station, location.name);
    (void)Flush(output, true);
}

}  // namespace

TfclogRun RunTfclog(const std::vector<std::string>& args, const std::string& workingDirectory,
                    bool outputIsTerminal, bool toStandardOutput) {
    TfclogRun run;
    Output output{run, toStandardOutput};
    // Looked for ahead of the parsing, so "report --help" shows the usage instead of complaining
    // of a missing PDF name.
    for (const std::string& arg : args) {
        // After "--" an argument is a file name, even one spelt "--help".
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            run.out = Usage;
            (void)Flush(output, true);
            return run;
        }
        if (arg == "--version") {
            run.out = "tfclog (tfcdesk) " TFC_VERSION "\n";
            (void)Flush(output, true);
            return run;
        }
    }
    std::string wrong;
    std::optional<Request> request = ParseArguments(args, wrong);
    if (!request) {
        Tell(run, {wrong});
        run.err += Usage;
        run.exitCode = 2;
        return run;
    }
    // The station made here lives until RunPass returns, which is as long as the references to it
    // are used.
    RunPass(output, FindTfclogStation(workingDirectory), *request, outputIsTerminal);
    return run;
}
