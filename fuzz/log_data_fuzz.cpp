// SPDX-License-Identifier: GPL-3.0-or-later
// A file of log records as tfclog reads it: any bytes are a log or are refused; a log
// read comes out as CSV that an RFC 4180 reader splits into a header and a row of 13
// fields per whole record, as JSON whose only control bytes are the line ends between
// objects, as CSV for a terminal with no control byte in a field, and as charts that
// count every record that is not voided once.

#include "fuzz_support.h"
#include "tfclog/log_csv.h"
#include "tfclog/log_file.h"
#include "tfclog/log_json.h"
#include "tfclog/report_figures.h"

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
    bool refused = !NotALogReason(bytes).empty();
    LogFile log = LogFileFromBytes(std::string(bytes));
    FUZZ_CHECK(log.records.size() == static_cast<size_t>(log.recordCount) * LogRecordLength);
    FUZZ_CHECK(static_cast<size_t>(log.partBytes) == size % LogRecordLength);
    FUZZ_CHECK(bytes.starts_with(log.records));
    if (refused) return 0;

    std::vector<std::vector<std::string>> rows;
    FUZZ_CHECK(ReadCsv(LogAsCsv(log.records, false), rows));
    FUZZ_CHECK(rows.size() == static_cast<size_t>(log.recordCount) + 1);
    for (const auto& row : rows) FUZZ_CHECK(row.size() == 13);
    FUZZ_CHECK(rows[0][0] == "serial" && rows[0][12] == "void");

    std::string terminal = LogAsCsv(log.records, true);
    for (size_t i = 0; i < terminal.size(); ++i)
        if (static_cast<unsigned char>(terminal[i]) < 0x20)
            FUZZ_CHECK(terminal.compare(i, 2, "\r\n") == 0 || (i > 0 && terminal[i - 1] == '\r'));

    std::string json = LogAsJson(log.records);
    FUZZ_CHECK(json.starts_with('[') && json.ends_with("]\n"));
    for (char c : json) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\n');

    ReportFigures figures = FiguresOfRecords(log.records);
    int counted = figures.records - figures.voided;
    FUZZ_CHECK(figures.records == log.recordCount);
    FUZZ_CHECK(Sum(figures.byPrecedence) == counted);
    FUZZ_CHECK(Sum(figures.byDestination) == counted);
    FUZZ_CHECK(Sum(figures.receivedPerDay) <= counted);
    FUZZ_CHECK(Sum(figures.handlingBins) + figures.negativeTimes <= counted);
    FUZZ_CHECK(figures.receivedPerDay.size() >= 28 && figures.receivedPerDay.size() <= 31);
    FUZZ_CHECK(figures.handlingBins.size() <= 24);
    return 0;
}
