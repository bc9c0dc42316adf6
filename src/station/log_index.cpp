// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/log_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/kit.h"
#include "platform/host_path.h"
#include "station/context.h"
#include "store/message_log.h"

namespace {

// The bytes from..to of eight, in memory order, as a mask of a word loaded from them.
uint64_t BytesMask(size_t from, size_t to) {
    unsigned char bytes[8] = {};
    std::memset(bytes + from, 0xFF, to - from);
    uint64_t mask;
    std::memcpy(&mask, bytes, sizeof mask);
    return mask;
}

// A field of at most eight bytes that ends at byte 8 or later, seen as the eight bytes
// ending where it ends, with the field's own picked out: one load and one compare.
struct FieldWord {
    size_t at = 0;
    uint64_t mask = 0;
};

FieldWord WordOf(std::string LogRecord::*field) {
    LogFieldPlace place = PlaceOfLogField(field);
    return {.at = place.at + place.width - 8, .mask = BytesMask(8 - place.width, 8)};
}

uint64_t Load(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool IsBlank(const char* record, FieldWord field) {
    constexpr uint64_t Blanks = 0x2020202020202020;
    return ((Load(record + field.at) ^ Blanks) & field.mask) == 0;
}

// The ddhhmm of a date-time group as NumericValue reads it, the usual six digits and a
// letter at once.
uint32_t DateTimeKey(const char* dtg) {
    if (static_cast<unsigned char>(dtg[6] - '0') > 9) {
        uint32_t value = 0, bad = 0;
        for (int i = 0; i < 6; ++i) {
            uint32_t d = static_cast<unsigned char>(dtg[i] - '0');
            bad |= d > 9;
            value = value * 10 + d;
        }
        if (!bad) return value;
    }
    return static_cast<uint32_t>(NumericValue(std::string_view(dtg, 7)));
}

// Keys for the records of the log; with the dates also the progress display and
// whether two neighbours have the same serial number (records are appended in serial
// order). A read that fails leaves an empty index, not loaded: part of the log is never
// the log.
DosError ReadKeys(Context& ctx, MessageLog& log, bool withDates, bool& duplicates) {
    LogIndex& index = ctx.logIndex;
    int n = log.RecordCount();
    index.serialKeys.resize(n);
    if (withDates) {
        index.dtgFields.resize(n);
        index.dtgKeys.clear();
        index.dtgOrder.clear();
        index.trafficCount = 0;
    }
    const size_t serialAt = PlaceOfLogField(&LogRecord::serialNumber).at;
    const uint64_t serialMask = BytesMask(0, SerialWidth);
    const size_t dtgAt = PlaceOfLogField(&LogRecord::dateTimeGroup).at;
    const FieldWord received = WordOf(&LogRecord::timeReceived);
    const FieldWord sentTo = WordOf(&LogRecord::transmittedTo);
    SerialField* serials = index.serialKeys.data();
    DateTimeField* dates = index.dtgFields.data();
    int count = 0;
    // A serial's word ends in three zero bytes: this one equals none. The least of the
    // differences of neighbours is zero when two are the same.
    uint64_t previous = ~uint64_t{0}, least = ~uint64_t{0};
    for (int i = 1; i <= n;) {
        std::string_view records;
        if (DosError error = log.ReadRecordsBytes(i, records); error != DosError::None) {
            index = LogIndex();
            return error;
        }
        int last = std::min(n, i - 1 + static_cast<int>(records.size() / LogRecordLength));
        const char* record = records.data();
        if (!withDates) {
            for (; i <= last; ++i, record += LogRecordLength) {
                uint64_t serial = Load(record + serialAt) & serialMask;
                std::memcpy(serials[i - 1].data(), &serial, sizeof serial);
            }
            continue;
        }
        while (i <= last) {
            // The running serial number is drawn when the terminal is shown it, which is
            // what the operator sees of it; painting every record would only slow the read.
            int shown = std::min(last, (i + 511) / 512 * 512);
            for (; i <= shown; ++i, record += LogRecordLength) {
                uint64_t serial = Load(record + serialAt) & serialMask;
                std::memcpy(serials[i - 1].data(), &serial, sizeof serial);
                least = std::min(least, serial ^ previous);
                previous = serial;
                count += !IsBlank(record, received) + !IsBlank(record, sentTo);
                std::memcpy(dates[i - 1].data(), record + dtgAt, sizeof(DateTimeField));
            }
            if (shown % 512 != 0 && shown != n) continue;
            ctx.screen.Locate(13, 36);
            ctx.screen.Print(std::string_view(record - LogRecordLength + serialAt, SerialWidth));
            ctx.terminal.Present(ctx.screen);
        }
    }
    if (withDates) index.trafficCount = count;
    duplicates = least == 0;
    return DosError::None;
}

// The keys of the date-time groups read, once.
void MakeDateTimeKeys(LogIndex& index) {
    if (index.dtgKeys.size() == index.dtgFields.size()) return;
    index.dtgKeys.resize(index.dtgFields.size());
    for (size_t i = 0; i < index.dtgFields.size(); ++i)
        index.dtgKeys[i] = DateTimeKey(index.dtgFields[i].data());
}

// Prints each pair of neighbouring records with equal serial numbers, and waits for a
// key.
void ReportDuplicateSerials(Context& ctx) {
    const std::vector<SerialField>& keys = ctx.logIndex.serialKeys;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i - 1] != keys[i]) continue;
        ctx.screen.Print("DUPLICATE MESSAGE NUMBERS, ");
        ctx.screen.Print(NumberText(static_cast<long>(i)));
        ctx.screen.Print(" AND ");
        ctx.screen.PrintLine(NumberText(static_cast<long>(i) + 1));
    }
    WaitAnyKey(ctx);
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
    bool duplicates = false;
    if (DosError error = ReadKeys(ctx, log, true, duplicates); error != DosError::None)
        return error;

    s.Clear();
    s.Locate(12, 21);
    SetPromptColours(ctx);
    s.Print("CHECKING FOR DUPLICATE LOG ENTRIES");
    ShowWaitNotice(ctx, {.row = 13, .column = 33, .lead = "PLEASE "});
    s.EndLine();
    ctx.terminal.Present(s);
    if (duplicates) ReportDuplicateSerials(ctx);
    ctx.logIndex.indexLoaded = true;
    return DosError::None;
}

DosError LoadSerialKeys(Context& ctx, MessageLog& log) {
    bool duplicates = false;
    return ReadKeys(ctx, log, false, duplicates);
}

std::optional<int> FindBySerial(const LogIndex& index, std::string_view key) {
    int low = 1;
    int high = static_cast<int>(index.serialKeys.size());
    std::string_view t;
    int mid = 0;
    // Serial numbers compare as text: four digits with leading zeros sort as numbers.
    while (low <= high) {
        mid = (low + high) / 2;
        const SerialField& field = index.serialKeys[mid - 1];
        t = std::string_view(field.data(), SerialWidth);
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

std::optional<int> FindByDateTimeGroup(LogIndex& index, uint32_t value) {
    MakeDateTimeKeys(index);
    std::vector<uint64_t>& order = index.dtgOrder;
    if (order.size() != index.dtgKeys.size()) {
        order.resize(index.dtgKeys.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = uint64_t{index.dtgKeys[i]} << 32 | i;
        std::sort(order.begin(), order.end());
    }
    // Equal keys stand in record order: the first of them is the first in the file.
    auto found = std::lower_bound(order.begin(), order.end(), uint64_t{value} << 32);
    if (found == order.end() || *found >> 32 != value) return std::nullopt;
    return static_cast<int>(*found & 0xFFFFFFFF) + 1;
}

void SetDateTimeKey(LogIndex& index, int recordNumber, uint32_t value) {
    MakeDateTimeKeys(index);
    if (recordNumber < 1 || recordNumber > static_cast<int>(index.dtgKeys.size())) return;
    index.dtgKeys[recordNumber - 1] = value;
    index.dtgOrder.clear();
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
