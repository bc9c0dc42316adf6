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
#include "tfclog/summary.h"

namespace {

constexpr const char* Usage =
    "usage: tfclog [--format csv|json] [FILE]     the log as data\n"
    "       tfclog summary [--format text|json] [FILE]\n"
    "                                             the figures of the register's summary\n"
    "       tfclog report OUT.pdf [FILE]           the period in charts\n"
    "FILE is the station's MSGLOG.DTA unless another log is named (MSGLOG.OLD, MSGLOG.JAN).\n";

enum class Command { Log, Summary, Report };

struct Request {
    Command command = Command::Log;
    std::string format;
    std::vector<std::string> names;
    std::string out;  // the PDF of a report
};

void Tell(TfclogRun& run, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        run.err += (i == 0 ? "tfclog: " : "  ") + Printable(lines[i], MessageLength) + "\n";
}

std::optional<Request> ParseArguments(const std::vector<std::string>& args, std::string& wrong) {
    Request request;
    size_t i = 0;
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
            request.format = arg == "--format" ? args[++i] : std::string(arg.substr(9));
        } else if (options && arg.size() > 1 && arg.starts_with('-')) {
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
        request.out = request.names[0];
        request.names.erase(request.names.begin());
    }
    bool summary = request.command == Command::Summary;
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

// The whole records of the log to read; false, after telling why, when there is none.
bool ReadLog(TfclogRun& run, const TfclogStation& station, const std::string& file, LogFile& log,
             std::string& name) {
    LogLocation location = LocateLog(station, file);
    name = location.name;
    if (!location.problem.empty()) {
        Tell(run, location.problem);
        return false;
    }
    if (location.noLogYet) {
        Tell(run, {"The station has no " + location.name + " yet: it has logged no message."});
        return true;
    }
    if (IsDirectory(location.hostPath)) {
        Tell(run, {location.name + " is a directory, not a log file."});
        return false;
    }
    std::string bytes;
    if (DosError error = ReadFileBytes(location.hostPath, bytes); error != DosError::None) {
        Tell(run, {location.name + " cannot be read: " + DosErrorWords(error, MessageLength)});
        return false;
    }
    if (std::string reason = NotALogReason(bytes); !reason.empty()) {
        Tell(run, {location.name + " is not a message log: " + reason + "."});
        return false;
    }
    log = LogFileFromBytes(std::move(bytes));
    if (log.partBytes > 0)
        Tell(run, {location.name + " ends in part of record " +
                   std::to_string(log.recordCount + 1) + " (" + std::to_string(log.partBytes) +
                   " of " + std::to_string(LogRecordLength) + " bytes), which is left out."});
    return true;
}

// The charts of the log written to the PDF named, which replaces any file of that name
// whole.
void WriteReport(TfclogRun& run, const TfclogStation& station, const std::string& out,
                 const LogFile& log, const std::string& logName) {
    Canvas canvas = ReportCanvas(FiguresOfRecords(log.records), station.stationCall, logName,
                                 SystemPaperSize());
    std::string bytes;
    std::string error = CanvasPdf(canvas, bytes);
    std::string path = out.starts_with('/') ? out : station.wd.path + "/" + out;
    if (DosError written = error.empty() ? ReplaceFile(path, bytes) : DosError::None;
        written != DosError::None)
        error = DosErrorWords(written, MessageLength);
    if (error.empty()) return;
    Tell(run, {out + " cannot be written: " + error});
    run.exitCode = 1;
}

}  // namespace

TfclogRun RunTfclog(const std::vector<std::string>& args, const std::string& workingDirectory,
                    bool outputIsTerminal) {
    TfclogRun run;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        run.out = Usage;
        return run;
    }
    std::string wrong;
    std::optional<Request> request = ParseArguments(args, wrong);
    if (!request) {
        Tell(run, {wrong});
        run.err += Usage;
        run.exitCode = 2;
        return run;
    }
    TfclogStation station = FindTfclogStation(workingDirectory);
    LogFile log;
    std::string name;
    if (!ReadLog(run, station, request->names.empty() ? "" : request->names[0], log, name)) {
        run.exitCode = 2;
        return run;
    }
    if (request->command == Command::Report) {
        WriteReport(run, station, request->out, log, name);
    } else if (request->command == Command::Summary) {
        LogSummary summary = SummaryOfRecords(log.records);
        run.out = request->format == "json" ? SummaryJson(summary) : SummaryText(summary);
    } else if (request->format == "json") {
        run.out = LogAsJson(log.records);
    } else {
        run.out = LogAsCsv(log.records, outputIsTerminal);
    }
    return run;
}
