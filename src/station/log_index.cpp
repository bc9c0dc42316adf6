// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/log_index.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "console/kit.h"
#include "platform/host_path.h"
#include "station/context.h"
#include "store/message_log.h"

namespace {

bool IsBlank(std::string_view field) {
    return field.find_first_not_of(' ') == std::string_view::npos;
}

// The ddhhmm of a date-time group as NumericValue reads it, the usual six digits and a
// letter at once.
float DateTimeKey(std::string_view dtg) {
    if (dtg.size() >= 7 && static_cast<unsigned char>(dtg[6] - '0') > 9) {
        unsigned value = 0, bad = 0;
        for (int i = 0; i < 6; ++i) {
            unsigned d = static_cast<unsigned char>(dtg[i] - '0');
            bad |= d > 9;
            value = value * 10 + d;
        }
        if (!bad) return static_cast<float>(value);
    }
    return static_cast<float>(NumericValue(dtg.substr(0, 7)));
}

// Keys for the records of the log; with the dates also the progress display. A read
// that fails leaves an empty index, not loaded: part of the log is never the log.
DosError ReadKeys(Context& ctx, MessageLog& log, bool withDates) {
    LogIndex& index = ctx.logIndex;
    int n = log.RecordCount();
    index.serialKeys.clear();
    index.serialKeys.reserve(n);
    index.recordNumbers.resize(n);
    std::iota(index.recordNumbers.begin(), index.recordNumbers.end(), 1);
    if (withDates) {
        index.dtgKeys.assign(n, 0);
        index.trafficCount = 0;
    }
    for (int i = 1; i <= n;) {
        std::string_view records;
        if (DosError error = log.ReadRecordsBytes(i, records); error != DosError::None) {
            index = LogIndex();
            return error;
        }
        for (size_t at = 0; at + LogRecordLength <= records.size() && i <= n;
             at += LogRecordLength, ++i) {
            LogRecordKeys record = LogRecordKeysFromBytes(records.substr(at, LogRecordLength));
            index.serialKeys.emplace_back(record.serialNumber);
            if (!withDates) continue;
            // The running serial number is drawn when the terminal is shown it, which is
            // what the operator sees of it; painting every record would only slow the read.
            if (i % 512 == 0 || i == n) {
                ctx.screen.Locate(13, 36);
                ctx.screen.Print(record.serialNumber);
                ctx.terminal.Present(ctx.screen);
            }
            if (!IsBlank(record.timeReceived)) ++index.trafficCount;
            if (!IsBlank(record.transmittedTo)) ++index.trafficCount;
            index.dtgKeys[i - 1] = DateTimeKey(record.dateTimeGroup);
        }
    }
    return DosError::None;
}

}  // namespace

DosError OpenMessageLog(Context& ctx, MessageLog& log) {
    return log.Open(
        HostPath(ctx.workingDirectory, DosPath(ctx.config.programDirectory, MessageLogName)));
}

DosError LoadIndex(Context& ctx, MessageLog& log) {
    Screen& s = ctx.screen;
    s.Clear();
    ShowWaitNotice(ctx, {.row = 12, .column = 20, .lead = "READING MESSAGE LOG....PLEASE "});
    ctx.terminal.Present(s);
    if (DosError error = ReadKeys(ctx, log, true); error != DosError::None) return error;

    s.Clear();
    s.Locate(12, 21);
    SetPromptColours(ctx);
    s.Print("CHECKING FOR DUPLICATE LOG ENTRIES");
    ShowWaitNotice(ctx, {.row = 13, .column = 33, .lead = "PLEASE "});
    s.EndLine();
    ctx.terminal.Present(s);
    CheckDuplicateSerials(ctx);
    ctx.logIndex.indexLoaded = true;
    return DosError::None;
}

DosError LoadSerialKeys(Context& ctx, MessageLog& log) {
    return ReadKeys(ctx, log, false);
}

void CheckDuplicateSerials(Context& ctx) {
    const LogIndex& index = ctx.logIndex;
    bool found = false;
    // Only neighbours are compared: records are appended in serial order.
    for (size_t i = 0; i + 1 < index.serialKeys.size(); ++i) {
        const std::string &a = index.serialKeys[i], &b = index.serialKeys[i + 1];
        // The fields are all five bytes: compared without a call.
        bool same =
            a.size() == 5 && b.size() == 5 ? std::memcmp(a.data(), b.data(), 5) == 0 : a == b;
        if (!same) continue;
        ctx.screen.Print("DUPLICATE MESSAGE NUMBERS, ");
        ctx.screen.Print(NumberText(index.recordNumbers[i]));
        ctx.screen.Print(" AND ");
        ctx.screen.PrintLine(NumberText(index.recordNumbers[i + 1]));
        found = true;
    }
    if (found) WaitAnyKey(ctx);
}

std::optional<int> FindBySerial(const LogIndex& index, std::string_view key) {
    int low = 1;
    int high = static_cast<int>(index.serialKeys.size());
    std::string_view t;
    int mid = 0;
    // Serial numbers compare as text: four digits with leading zeros sort as numbers.
    while (low <= high) {
        mid = (low + high) / 2;
        t = index.serialKeys[mid - 1];
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (key == t) break;
        if (key > t)
            low = mid + 1;
        else
            high = mid - 1;
    }
    if (mid > 0 && key == t) return mid;
    return std::nullopt;
}

std::optional<int> FindByDateTimeGroup(const LogIndex& index, float value) {
    const std::vector<float>& keys = index.dtgKeys;
    constexpr size_t Block = 16;
    size_t i = 0;
    // Whole blocks are compared without a branch per key, and as bits: the keys are
    // whole numbers, never -0 or NaN, so that the compiler can compare side by side.
    // The block that holds the value is then looked through.
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (; i + Block <= keys.size(); i += Block) {
        uint32_t block[Block];
        std::memcpy(block, keys.data() + i, sizeof block);
        uint32_t matches = 0;
        for (uint32_t key : block) matches += key == bits;
        if (matches != 0) break;
    }
    for (; i < keys.size(); ++i)
        if (keys[i] == value) return static_cast<int>(i) + 1;
    return std::nullopt;
}

void PrintLogHeader(Context& ctx) {
    SetPromptColours(ctx);
    ctx.screen.PrintLine(std::string(73, '='));
    ctx.screen.PrintLine(
        " NR   ORIG.   DATE-TIME GRP  PR  GR  RECD    BY   XMTD  HNDT   BY  XMT TO");
    ctx.screen.PrintLine(
        "---- ------- --------------  -- --- ------- --- ------- ----- --- -------");
    SetTextColours(ctx);
}

void ReportLogWriteError(Context& ctx, DosError error) {
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine(error == DosError::DiskFull ? "DISK FULL: MESSAGE LOG NOT UPDATED"
                                                     : "MESSAGE LOG NOT UPDATED");
    if (error != DosError::DiskFull) ReportDosError(ctx, error);
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}

void ReportLogReadError(Context& ctx, DosError error) {
    AlarmTone(ctx);
    SetBlinkingPromptColours(ctx);
    ctx.screen.PrintLine("MESSAGE LOG COULD NOT BE READ");
    ReportDosError(ctx, error);
    SetTextColours(ctx);
    WaitAnyKey(ctx);
}
