// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/tfclog.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "formats/log_record.h"
#include "platform/files.h"
#include "tfclog/log_csv.h"
#include "tfclog/log_file.h"
#include "tfclog/log_json.h"
#include "tfclog/log_location.h"
#include "tfclog/summary.h"

namespace {

constexpr const char* Usage =
    "usage: tfclog [--format csv|json] [FILE]     the log as data\n"
    "       tfclog summary [--format text|json] [FILE]\n"
    "                                             the figures of the register's summary\n"
    "FILE is the station's MSGLOG.DTA unless another log is named (MSGLOG.OLD, MSGLOG.JAN).\n";

enum class Command { Log, Summary };

struct Request {
    Command command = Command::Log;
    std::string format;
    std::vector<std::string> names;
};

// The length of the UTF-8 sequence at text[at] that stands for a printable character,
// or 0: a control character, a C1 control or a byte that begins no sequence.
size_t PrintableSequence(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // U+0080 to U+009F are controls too.
    if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;
    return length;
}

// The text with every byte that could act on a terminal written as \xNN.
std::string Printable(std::string_view text) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        if (size_t length = PrintableSequence(text, at)) {
            shown.append(text.substr(at, length));
            at += length;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
        shown += escaped;
        ++at;
    }
    return shown;
}

void Tell(TfclogRun& run, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        run.err += (i == 0 ? "tfclog: " : "  ") + Printable(lines[i]) + "\n";
}

std::optional<Request> ParseArguments(const std::vector<std::string>& args, std::string& wrong) {
    Request request;
    size_t i = 0;
    if (!args.empty() && args[0] == "summary") {
        request.command = Command::Summary;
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
bool ReadLog(TfclogRun& run, const std::string& workingDirectory, const std::string& file,
             LogFile& log) {
    TfclogStation station = FindTfclogStation(workingDirectory);
    LogLocation location = LocateLog(station, file);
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
    int error = 0;
    if (!ReadFileBytes(location.hostPath, bytes, error)) {
        Tell(run, {location.name + " cannot be read: " + std::string(DosErrorText(error))});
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
    LogFile log;
    if (!ReadLog(run, workingDirectory, request->names.empty() ? "" : request->names[0], log)) {
        run.exitCode = 2;
        return run;
    }
    if (request->command == Command::Summary) {
        LogSummary summary = SummaryOfRecords(log.records);
        run.out = request->format == "json" ? SummaryJson(summary) : SummaryText(summary);
    } else if (request->format == "json") {
        run.out = LogAsJson(log.records);
    } else {
        run.out = LogAsCsv(log.records, outputIsTerminal);
    }
    return run;
}
