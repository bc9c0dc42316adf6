// SPDX-License-Identifier: GPL-3.0-or-later
// A file of log records as tfclog reads it: any bytes are a log or are refused; a log
// read comes out as CSV that an RFC 4180 reader splits into a header and a row of 13
// fields per whole record, as JSON whose only control bytes are the line ends between
// objects, as CSV for a terminal with no control byte in a field, and as charts that
// count every record that is not voided once; read in two pieces, the same.

#include "fuzz_support.h"
#include "tfclog/log_csv.h"
#include "tfclog/log_file.h"
#include "tfclog/log_json.h"
#include "tfclog/report_figures.h"
#include "tfclog/summary.h"

namespace {

// The rows of RFC 4180 text, or false when it breaks the form: a quote inside a bare
// field, text after a closing quote, a quote left open, a line end without CR.
bool ReadCsv(std::string_view text, std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> row(1);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"' && row.back().empty()) {
            for (++i;; ++i) {
                if (i >= text.size()) return false;
                if (text[i] != '"') {
                    row.back() += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    row.back() += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            if (i < text.size() && text[i] != ',' && text[i] != '\r') return false;
            continue;
        }
        if (text[i] == ',') {
            row.emplace_back();
        } else if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
            rows.push_back(row);
            row.assign(1, "");
            ++i;
        } else if (text[i] == '"' || text[i] == '\n') {
            return false;
        } else {
            row.back() += text[i];
        }
        ++i;
    }
    return row.size() == 1 && row[0].empty();
}

int Sum(const std::vector<int>& counts) {
    int sum = 0;
    for (int count : counts) sum += count;
    return sum;
}

int Sum(const std::vector<ChartCount>& counts) {
    int sum = 0;
    for (const ChartCount& count : counts) sum += count.second;
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = InputText(data, size);
    LogCheck check = CheckLogRecords(bytes, 1);
    size_t whole = size / LogRecordLength;
    FUZZ_CHECK(check.records <= whole + 1);
    FUZZ_CHECK(check.reason.empty() == (check.records * LogRecordLength >= size));
    // Checked in two pieces split at a record, the same record is the first refused.
    size_t split = whole / 2 * LogRecordLength;
    LogCheck first = CheckLogRecords(bytes.substr(0, split), 1);
    LogCheck second =
        CheckLogRecords(bytes.substr(split), 1 + static_cast<long>(split / LogRecordLength));
    FUZZ_CHECK(first.reason.empty() ? second.reason == check.reason : first.reason == check.reason);
    if (!check.reason.empty()) return 0;
    std::string_view records = bytes.substr(0, whole * LogRecordLength);

    std::vector<std::vector<std::string>> rows;
    FUZZ_CHECK(ReadCsv(LogAsCsv(records, false), rows));
    FUZZ_CHECK(rows.size() == whole + 1);
    for (const auto& row : rows) FUZZ_CHECK(row.size() == 13);
    FUZZ_CHECK(rows[0][0] == "serial" && rows[0][12] == "void");

    std::string terminal = LogAsCsv(records, true);
    for (size_t i = 0; i < terminal.size(); ++i)
        if (static_cast<unsigned char>(terminal[i]) < 0x20)
            FUZZ_CHECK(terminal.compare(i, 2, "\r\n") == 0 || (i > 0 && terminal[i - 1] == '\r'));

    std::string json = LogAsJson(records);
    FUZZ_CHECK(json.starts_with('[') && json.ends_with("]\n"));
    for (char c : json) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    // The list made a piece at a time is the list made at once.
    std::string pieces(JsonListStart);
    AppendJsonObjects(pieces, records.substr(0, split), true);
    AppendJsonObjects(pieces, records.substr(split), split == 0);
    AppendJsonListEnd(pieces, whole > 0);
    FUZZ_CHECK(pieces == json);

    ReportFigures figures = FiguresOfRecords(records);
    const SummaryTally& tally = figures.tally;
    int counted = static_cast<int>(tally.records - tally.voided);
    FUZZ_CHECK(tally.records == static_cast<long>(whole));
    FUZZ_CHECK(Sum(figures.byPrecedence) == counted);
    FUZZ_CHECK(Sum(figures.byDestination) == counted);
    FUZZ_CHECK(Sum(figures.receivedPerDay) <= counted);
    FUZZ_CHECK(Sum(figures.handlingBins) == tally.summary.timedCount);
    FUZZ_CHECK(Sum(figures.handlingBins) + tally.negativeTimes <= counted);
    FUZZ_CHECK(figures.receivedPerDay.size() >= 28 && figures.receivedPerDay.size() <= 31);
    FUZZ_CHECK(figures.handlingBins.size() <= 24);
    ReportTally inPieces;
    AddToReportTally(inPieces, records.substr(0, split));
    AddToReportTally(inPieces, records.substr(split));
    ReportFigures again = FiguresOfTally(inPieces);
    FUZZ_CHECK(again.byDestination == figures.byDestination &&
               again.handlingBins == figures.handlingBins &&
               again.tally.summary.maxSerials == tally.summary.maxSerials);
    return 0;
}
