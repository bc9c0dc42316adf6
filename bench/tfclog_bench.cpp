// SPDX-License-Identifier: GPL-3.0-or-later
// tfclog on a log of 500,000 records (36 MB): the release program's CSV, JSON, summary
// and report, each run against a floor in this process that reads the same file in the
// same pieces and writes the same bytes (checked once, byte for byte, before the
// timing): the same quoting and code page conversion, the same figures, the same PDF
// drawn from them. Program and floor run in turns, seven pairs; the medians are kept,
// and the program's peak memory (its VmHWM).
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/months.h"
#include "bench_station.h"
#include "formats/station_config.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/paper_size.h"
#include "support/log_files.h"
#include "tfclog/report.h"

namespace {

constexpr int LogRecords = 500000;
// The smallest multiple of the 73-byte record that is not under 64 KiB: 73 * 897 is 65,481 and 73
// * 898 is 65,554. A full read therefore ends on a record boundary and leaves no tail to carry
// over.
constexpr size_t Piece = 73 * 898;

// Sent, mailed, waiting and now and then voided or negative; forty destinations, four
// precedences, 28 days of the month; an origin with a comma, another with a letter of
// code page 437.
std::string LongLog() {
    // R stands twice, so two records in five get it and the others one in five each.
    static const char* const precedences[] = {"R", "R", "P", "O", "Z"};
    std::string bytes;
    bytes.reserve(static_cast<size_t>(LogRecords) * 73);
    for (int i = 1; i <= LogRecords; ++i) {
        char received[8];
        std::snprintf(received, sizeof received, "%02d1545Z", i % 28 + 1);
        std::string to = i % 3 == 0   ? ""
                         : i % 3 == 1 ? "MAILED"
                                      : "AAX" + std::to_string(i % 40) + "CC";
        // Serial numbers run from 1 to 8000 and start again, so a serial does not identify one
        // record in this log.
        LogRecord r = TestRecord(i % 8000 + 1, received, to);
        r.precedence = precedences[i % 5];
        if (i % 3 != 0) {
            r.timeTransmitted = "291015Z";
            // Hours run from 10 to 89, always with 30 minutes; the longest time, 89:30, is shared
            // by many records, which makes the list of longest serials a long one.
            r.handlingTime = i % 211 == 0 ? "**:**" : std::to_string(10 + i % 80) + ":30";
            r.transmittedBy = "DEF";
        }
        if (i % 97 == 0) r.stationOfOrigin = "AA,X1";
        if (i % 89 == 0) r.stationOfOrigin = "M\x81LLER";
        // The void comes last because it replaces the whole record, with whatever the lines above
        // put in it; only the serial is set again.
        if (i % 101 == 0) {
            r = BlankLogRecord();
            r.serialNumber = TestRecord(i % 8000 + 1).serialNumber;
            r.stationOfOrigin = "VOID";
            r.dateTimeGroup = "ENT'D IN ERROR";
        }
        bytes += LogRecordBytes(r);
    }
    return bytes;
}

// ---- The floors: plain code over the bytes, writing what tfclog writes. ----

struct Field {
    size_t at, width;
};
// Offset and width of each column within the record, in the order of Names. Entries 8 and 9 share
// the bytes at 56: the first is the handling time as text, the second the same time turned into
// minutes, which is why the writers treat index 9 apart. Byte 28 belongs to no column, and the
// last field ends at 73.
constexpr std::array<Field, 12> Fields = {{{0, 5},
                                           {5, 8},
                                           {13, 15},
                                           {29, 3},
                                           {32, 4},
                                           {36, 8},
                                           {44, 4},
                                           {48, 8},
                                           {56, 6},
                                           {56, 6},
                                           {62, 4},
                                           {66, 7}}};
constexpr const char* Names[] = {"serial",           "origin",           "date_time_group",
                                 "precedence",       "groups",           "time_received",
                                 "received_by",      "time_transmitted", "handling_time",
                                 "handling_minutes", "transmitted_by",   "transmitted_to"};

// Drops trailing spaces only, so leading ones reach the output. The result is a view into the
// record and lasts no longer than the read buffer behind it; an all-blank field gives an empty
// view.
std::string_view Trimmed(std::string_view record, Field f) {
    std::string_view field = record.substr(f.at, f.width);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
}

// Hours and minutes as minutes, or -1 when the text is not one or more digits, a colon and exactly
// two digits. 10:30 gives 630; a blank field, a leading space or **:** gives -1, so callers test
// for m >= 0 and zero minutes counts as a real time.
long Minutes(std::string_view field) {
    size_t colon = field.find(':');
    if (colon == 0 || colon == std::string_view::npos || field.size() != colon + 3) return -1;
    long hours = 0;
    for (char c : field.substr(0, colon)) {
        if (c < '0' || c > '9') return -1;
        hours = hours * 10 + (c - '0');
    }
    char a = field[colon + 1], b = field[colon + 2];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return hours * 60 + (a - '0') * 10 + (b - '0');
}

// The UTF-8 of each byte of code page 437, a control byte left as it is.
struct Utf8 {
    char bytes[4];
    size_t size;
};
const std::array<Utf8, 256>& Utf8Table() {
    // Built once, on first use. In the CSV and JSON runs that is the untimed comparison, so
    // building it does not weigh on the floor's times.
    static const std::array<Utf8, 256> table = [] {
        std::array<Utf8, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string utf8 = b < 0x7F ? std::string(1, static_cast<char>(b))
                                        : Cp437ToUtf8(std::string(1, static_cast<char>(b)));
            t[b].size = utf8.copy(t[b].bytes, sizeof t[b].bytes);
        }
        return t;
    }();
    return table;
}

// Whether the field stands as it is: printable ASCII but the two bytes given.
bool Plain(std::string_view field, char a, char b) {
    // The flags are gathered without leaving early, which keeps the loop free of branches. Bytes
    // from 0x80 up are caught whether char is signed or not: as negative values they fall below
    // 0x20, as positive ones they exceed 0x7E.
    unsigned other = 0;
    for (char c : field) other |= (c < 0x20) | (c > 0x7E) | (c == a) | (c == b);
    return other == 0;
}

void AppendConverted(std::string& out, char c) {
    const Utf8& u = Utf8Table()[static_cast<unsigned char>(c)];
    out.append(u.bytes, u.size);
}

// Conversion and quoting are separate matters: a field with a code page 437 letter is converted
// but stays unquoted, while AA,X1 is put in quotes. A quote inside the field is doubled, and it
// also forces the surrounding quotes.
void CsvField(std::string& out, std::string_view field) {
    if (Plain(field, ',', '"')) {
        out += field;
        return;
    }
    bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quote) out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        AppendConverted(out, c);
    }
    if (quote) out += '"';
}

void JsonString(std::string& out, std::string_view field) {
    out += '"';
    if (Plain(field, '"', '\\')) {
        out += field;
        out += '"';
        return;
    }
    for (char c : field) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        AppendConverted(out, c);
    }
    out += '"';
}

// Only the first four bytes of the origin are compared, so an origin that merely begins with VOID
// counts as voided too.
bool Voided(std::string_view record) {
    return record.substr(5, 4) == "VOID";
}

// Reads the file in pieces and hands each piece of whole records to take.
template <typename Take>
bool ReadPieces(const std::string& path, Take take) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // One buffer serves the whole file, so the view given to take is good only during that call.
    std::string buffer(Piece, '\0');
    size_t kept = 0;
    for (;;) {
        // The read goes in behind the tail kept from the last round. After a short read of 100
        // bytes, 73 are handed on, 27 move to the front, and the next read starts at offset 27.
        // The tail is always under 73 bytes, so there is always room and a zero result can only
        // mean the end of the file.
        ssize_t n = ::read(fd, buffer.data() + kept, buffer.size() - kept);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        size_t size = kept + static_cast<size_t>(n);
        size_t whole = size - size % 73;
        // At the end of the file this is called once more with an empty view, and an incomplete
        // last record is dropped.
        take(std::string_view(buffer.data(), whole));
        kept = size - whole;
        std::copy(buffer.begin() + whole, buffer.begin() + size, buffer.begin());
        if (n == 0) break;
    }
    return ::close(fd) == 0;
}

// Gathers output until at least 64 KiB is waiting, unless all is set, which the callers do once at
// the end to send the rest. A failed or short write aborts, since a floor that wrote less would
// give a meaningless time.
void WriteOut(int fd, std::string& out, bool all) {
    if (!all && out.size() < 65536) return;
    if (::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::abort();
    out.clear();
}

void FloorCsv(const std::string& path, int fd) {
    std::string out;
    for (size_t f = 0; f < 12; ++f) out += std::string(f ? "," : "") + Names[f];
    out += ",void\r\n";
    ReadPieces(path, [&](std::string_view records) {
        for (size_t at = 0; at < records.size(); at += 73) {
            std::string_view record = records.substr(at, 73);
            // Most records need no quote and no conversion: their fields go as they are.
            bool plain = Plain(record, ',', '"');
            for (size_t f = 0; f < 12; ++f) {
                if (f) out += ',';
                if (f == 9) {
                    // With no valid handling time the column stays empty between its commas, where
                    // the JSON writes null.
                    if (long m = Minutes(Trimmed(record, Fields[f])); m >= 0)
                        out += std::to_string(m);
                } else if (plain) {
                    out += Trimmed(record, Fields[f]);
                } else {
                    CsvField(out, Trimmed(record, Fields[f]));
                }
            }
            out += Voided(record) ? ",true\r\n" : ",false\r\n";
        }
        WriteOut(fd, out, false);
    });
    WriteOut(fd, out, true);
}

void FloorJson(const std::string& path, int fd) {
    // The separators and quoted names are joined once beforehand, so a record only appends ready
    // pieces; the opening brace is part of the first key.
    static const std::array<std::string, 12> keys = [] {
        std::array<std::string, 12> k;
        for (size_t f = 0; f < 12; ++f) k[f] = std::string(f ? ",\"" : "{\"") + Names[f] + "\":";
        return k;
    }();
    std::string out = "[";
    // Lives outside the lambda so that it holds across pieces: only the first record of the file
    // goes without a comma before it. A log with no records comes out as [] and a newline.
    bool first = true;
    ReadPieces(path, [&](std::string_view records) {
        for (size_t at = 0; at < records.size(); at += 73) {
            std::string_view record = records.substr(at, 73);
            out += first ? "\n" : ",\n";
            first = false;
            // One test of the 73 bytes stands for all the fields, as each is a slice of them. When
            // it fails, JsonString tests field by field, so one odd origin does not slow the
            // others down.
            bool plain = Plain(record, '"', '\\');
            for (size_t f = 0; f < 12; ++f) {
                out += keys[f];
                if (f == 9) {
                    long m = Minutes(Trimmed(record, Fields[f]));
                    out += m >= 0 ? std::to_string(m) : "null";
                } else if (plain) {
                    out += '"';
                    out += Trimmed(record, Fields[f]);
                    out += '"';
                } else {
                    JsonString(out, Trimmed(record, Fields[f]));
                }
            }
            out += Voided(record) ? ",\"void\":true}" : ",\"void\":false}";
        }
        WriteOut(fd, out, false);
    });
    out += first ? "]\n" : "\n]\n";
    WriteOut(fd, out, true);
}

// The register's figures and the charts' counts, in one plain pass.
struct FloorCounts {
    long records = 0, voided = 0, sent = 0, handled = 0, timed = 0, negative = 0;
    long long sum = 0;
    // Starts below any real time, so that a time of 0 minutes can still become the longest.
    long longest = -1;
    std::vector<long> longestSerials;
    // The transparent comparison lets Count look up a string_view without making a string; a
    // string is made only when a key is new.
    std::map<std::string, int, std::less<>> periods, precedences, destinations;
    std::vector<int> days = std::vector<int>(31), hours;
    int notSent = 0;
};

std::string_view BothTrimmed(std::string_view record, Field f) {
    std::string_view field = Trimmed(record, f);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    return field;
}

void Count(std::map<std::string, int, std::less<>>& counts, std::string_view key) {
    auto found = counts.find(key);
    if (found == counts.end())
        counts.emplace(key, 1);
    else
        ++found->second;
}

// Adds one piece's records to the running figures, so it may be called any number of times on the
// same counts. A voided record adds to records and voided and nothing else. charts turns on the
// periods, days, hours, precedences and destinations, which the summary does not use and should
// not pay for.
void CountRecords(FloorCounts& c, std::string_view records, bool charts) {
    for (size_t at = 0; at < records.size(); at += 73) {
        std::string_view record = records.substr(at, 73);
        ++c.records;
        if (Voided(record)) {
            ++c.voided;
            continue;
        }
        std::string_view to = BothTrimmed(record, Fields[11]);
        // A message counts once for being received and once more when it has been sent on.
        c.handled += to.empty() ? 1 : 2;
        c.sent += !to.empty();
        std::string_view handling = Trimmed(record, Fields[8]);
        if (long m = Minutes(handling); m >= 0) {
            ++c.timed;
            c.sum += m;
            if (m > c.longest) {
                c.longest = m;
                c.longestSerials.clear();
            }
            // Also takes the record that has just set a new longest. Times of 630, 690 and 690
            // minutes leave the serials of the second and third, in log order.
            if (m == c.longest) c.longestSerials.push_back(NumericValue(record.substr(0, 5)));
            if (charts) {
                // Grows to the longest hour seen, so its size less one is the longest whole hour;
                // 89:30 makes it 90 entries long.
                if (c.hours.size() <= static_cast<size_t>(m / 60)) c.hours.resize(m / 60 + 1);
                ++c.hours[m / 60];
            }
        } else if (handling == "**:**") {
            ++c.negative;
        }
        if (!charts) continue;
        // The last seven bytes of the date-time group, holding month and year such as DEC 26.
        // Anything that is not six characters after trimming is left out of the periods, though
        // the record still counts in the other charts.
        if (std::string_view period = BothTrimmed(record.substr(21, 7), {0, 7}); period.size() == 6)
            Count(c.periods, period);
        if (long day = NumericValue(record.substr(36, 2)); day >= 1 && day <= 31) ++c.days[day - 1];
        std::string_view precedence = BothTrimmed(record, Fields[3]);
        Count(c.precedences, precedence.empty() ? "NONE" : precedence);
        if (to.empty())
            ++c.notSent;
        else
            Count(c.destinations, to);
    }
}

std::string Serial(long serial) {
    // At least four digits, padded with zeros: 7 becomes 0007, and a five-digit serial keeps all
    // its digits.
    char text[16];
    std::snprintf(text, sizeof text, "%04ld", serial);
    return text;
}

std::string HoursAndMinutes(long minutes) {
    return std::to_string(minutes / 60) + " HOURS, " + std::to_string(minutes % 60) + " MINUTES";
}

// Rounds to the nearest minute, a half going to the even one: 5 over 2 stays 2, 7 over 2 becomes
// 4. It works in whole numbers, so no floating-point error can tip a half. timed must not be zero;
// FloorSummary tests that first.
long Average(const FloorCounts& c) {
    long long q = c.sum / c.timed, r = c.sum % c.timed;
    if (2 * r > c.timed || (2 * r == c.timed && q % 2 == 1)) ++q;
    return static_cast<long>(q);
}

void FloorSummary(const std::string& path, int fd) {
    FloorCounts c;
    ReadPieces(path, [&](std::string_view records) { CountRecords(c, records, false); });
    std::string out = "MESSAGES HANDLED: " + std::to_string(c.handled) + "\n";
    // With no time to average, the reason is looked for in order: nothing but voided records, or
    // none at all; then nothing sent; then messages sent but without a usable time.
    if (c.timed == 0) {
        out += c.records == c.voided ? "NO MESSAGES IN THE LOG\n"
               : c.sent == 0         ? "ALL RECEIVED MESSAGES STILL IN STATION\n"
                                     : "NO MESSAGE SENT HAS A HANDLING TIME\n";
    } else {
        out += "AVERAGE HANDLING TIME: " + HoursAndMinutes(Average(c)) + "\n";
        out += "MAXIMUM HANDLING TIME: " + HoursAndMinutes(c.longest) + "\n";
        out += "MAXIMUM HANDLING TIME OCCURRED ON THE FOLLOWING MESSAGE(S):";
        for (long serial : c.longestSerials) out += " " + Serial(serial);
        out += "\n";
    }
    WriteOut(fd, out, true);
}

// The figures the charts are drawn from, counted by the floor's own pass; the pages
// are drawn and written as tfclog draws them.
void FloorReport(const std::string& path, const std::string& call, const std::string& pdf) {
    FloorCounts c;
    ReadPieces(path, [&](std::string_view records) { CountRecords(c, records, true); });
    ReportFigures f;
    f.tally.records = c.records;
    f.tally.voided = c.voided;
    f.tally.sent = c.sent;
    f.tally.negativeTimes = c.negative;
    // The -1 that marks no time at all becomes 0 here.
    f.tally.summary = {c.timed, c.sum, std::max(c.longest, 0L), c.handled, c.longestSerials};
    int most = 0;
    // The busiest month names the report. Only a strictly greater count replaces the one held, so
    // on a tie the period first in alphabetical order wins, DEC 26 before JAN 26.
    for (const auto& [period, count] : c.periods)
        if (count > most) most = count, f.period = period;
    int days = 0;
    for (int month = 1; month <= 12; ++month)
        if (f.period.substr(0, 3) == MonthsOfTheYear[month].abbreviation)
            days = DaysInMonth(2000 + static_cast<int>(NumericValue(f.period.substr(4))), month);
    // Trailing days without messages are cut, then the list is filled with zeros to the length of
    // the month, or to 31 days if the month is not recognised. A day counted beyond the month's
    // end is kept, which is why the larger of the two lengths is taken.
    size_t last = 31;
    while (last > 0 && c.days[last - 1] == 0) --last;
    f.receivedPerDay.assign(c.days.begin(), c.days.begin() + last);
    f.receivedPerDay.resize(std::max<size_t>(last, days ? days : 31));
    long longestHours = static_cast<long>(c.hours.size()) - 1;
    // Takes the narrowest width that gives at most 24 bins. For 89 hours, widths 1, 2 and 3 give
    // quotients 89, 44 and 29, and 4 gives 22, so there are 23 bins of four hours. The six-byte
    // field holds at most 999 hours, for which 48 is enough, so a width is always found. The max
    // covers an empty list, where longestHours is -1.
    for (int width : {1, 2, 3, 4, 6, 8, 12, 24, 48, 72, 168, 336, 720})
        if (std::max(longestHours, 0L) / width < 24) {
            f.binHours = width;
            break;
        }
    if (!c.hours.empty()) f.handlingBins.resize(longestHours / f.binHours + 1);
    for (size_t h = 0; h < c.hours.size(); ++h) f.handlingBins[h / f.binHours] += c.hours[h];
    static const char* const order[] = {"ZZ", "Z", "OO", "O", "PP", "P", "RR", "R"};
    for (const char* p : order)
        if (auto found = c.precedences.find(std::string_view(p)); found != c.precedences.end())
            f.byPrecedence.emplace_back(found->first, found->second);
    // Precedences not in the fixed order, NONE among them, follow alphabetically, so that no count
    // is lost from the chart.
    for (const auto& [p, count] : c.precedences)
        if (std::find(std::begin(order), std::end(order), p) == std::end(order))
            f.byPrecedence.emplace_back(p, count);
    f.byDestination.assign(c.destinations.begin(), c.destinations.end());
    // The map gave the names in alphabetical order, and the stable sort keeps that order among
    // equal counts. An unstable one could order ties differently and break the byte comparison of
    // the PDFs.
    std::stable_sort(f.byDestination.begin(), f.byDestination.end(),
                     [](const ChartCount& a, const ChartCount& b) { return a.second > b.second; });
    // Fifteen destinations fit as they are; beyond that the first 14 stay and the rest are summed
    // into OTHERS. This log has 41, forty call signs and MAILED, so 27 are folded together. NOT
    // SENT is added afterwards and can never disappear into OTHERS.
    if (f.byDestination.size() > 15) {
        int others = 0;
        for (size_t i = 14; i < f.byDestination.size(); ++i) others += f.byDestination[i].second;
        f.byDestination.resize(14);
        f.byDestination.emplace_back("OTHERS", others);
    }
    if (c.notSent > 0) f.byDestination.emplace_back("NOT SENT", c.notSent);
    Canvas canvas = ReportCanvas(f, call, "MSGLOG.DTA", SystemPaperSize());
    std::string bytes;
    if (!CanvasPdf(canvas, bytes).empty()) std::abort();
    // Replaced whole, as tfclog replaces it: a file beside it, synced, renamed, the
    // directory synced.
    std::string temporary = pdf + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Each step runs only if the one before succeeded, so the rename never puts a partly written
    // or unsynced file under the final name.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), pdf.c_str()) != 0)
        std::abort();
    // pdf must contain a slash, as the part before the last one is opened as the directory.
    int directory = ::open(pdf.substr(0, pdf.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0 || ::fsync(directory) != 0 || ::close(directory) != 0) std::abort();
}

// ---- The program, run as a child. ----

std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (ReadFileBytes(path, bytes) != DosError::None) return "";
    return bytes;
}

// The peak of the process's resident memory so far, in MB, from /proc.
double PeakMB(pid_t pid) {
    std::string status = FileBytes("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmHWM:");
    // The number is in kB, hence the division; stod skips the blanks before it and stops at the
    // unit. 0 stands for not known.
    return at == std::string::npos ? 0 : std::stod(status.substr(at + 6)) / 1024;
}

// The seconds the release tfclog took with its arguments, started in the directory, its
// standard output to the file named, and its peak memory in MB. The peak is read as the
// program ends, its memory still there: a child's own count would include the memory of
// this process, which it starts as a copy of.
bool RunProgram(const std::string& directory, const std::vector<std::string>& args,
                const std::string& out, double& seconds, double& peakMB) {
    std::vector<std::string> argv = {TFC_TFCLOG_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv, which must not change or go away before the exec.
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // Opened before the fork, so a relative name is resolved in this process's directory and not
    // in the one the child changes to. The descriptor itself closes at the exec; its copy on 1
    // stays open.
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves by _exit so that it does not flush buffers or run exit handlers copied
        // from this process.
        if (::chdir(directory.c_str()) != 0 || ::dup2(fd, 1) < 0) ::_exit(126);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(fd);
    if (pid < 0) return false;
    int status = 0;
    peakMB = 0;
    // A traced child stops at its exec, at each signal and at its exit, and goes on only when told
    // to. If tracing was refused there are no such stops, the first wait returns the end, and
    // peakMB stays 0.
    for (;;) {
        if (::waitpid(pid, &status, 0) != pid) return false;
        if (!WIFSTOPPED(status)) break;
        int signal = WSTOPSIG(status);
        // Must be tested before the plain SIGTRAP, because the exit stop reports that signal too
        // and differs only in the event above it. The signal is set to 0 in both cases so that the
        // trap is not delivered to the program; other signals are passed on.
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peakMB = PeakMB(pid);
            signal = 0;
        } else if (signal == SIGTRAP) {  // at the exec: from here on, stop at the end
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
            signal = 0;
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    // Covers the fork, the exec, the run and the stops for tracing.
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Output { Csv, Json, Summary, Report };

void TimeAgainstFloor(benchmark::State& state, Output output) {
    // Static, so the four benchmarks share one station and the long log is made only once.
    static BenchStation b;
    static bool written = false;
    if (!written) {
        b.st.WriteConfig(TestStation::ConfigLines());
        b.st.WriteFile("MSGLOG.DTA", LongLog());
        written = true;
    }
    std::string log = b.st.Path("MSGLOG.DTA");
    std::string programPdf = b.st.Path("program.pdf"), floorPdf = b.st.Path("floor.pdf");
    std::vector<std::string> args;
    if (output == Output::Json) args = {"--format", "json"};
    if (output == Output::Summary) args = {"summary"};
    // A relative name, which lands at programPdf because RunProgram starts the child in the
    // station's directory.
    if (output == Output::Report) args = {"report", "program.pdf"};
    std::string call = TestStation::StandardConfig().stationCall;
    // For the report the file named by out is opened but stays empty; the PDF goes to floorPdf.
    auto floor = [&](const std::string& out) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output == Output::Csv) FloorCsv(log, fd);
        if (output == Output::Json) FloorJson(log, fd);
        if (output == Output::Summary) FloorSummary(log, fd);
        if (output == Output::Report) FloorReport(log, call, floorPdf);
        ::close(fd);
    };

    // The same bytes, once, before anything is timed.
    double seconds = 0, peak = 0, highest = 0;
    std::string programOut = b.st.Path("program.out"), floorOut = b.st.Path("floor.out");
    if (!RunProgram(b.st.dir, args, programOut, seconds, peak)) {
        state.SkipWithError("tfclog did not run");
        return;
    }
    floor(floorOut);
    // The report is compared by its PDF, the other outputs by what went to standard output.
    bool same = output == Output::Report ? FileBytes(programPdf) == FileBytes(floorPdf)
                                         : FileBytes(programOut) == FileBytes(floorOut);
    if (!same) {
        state.SkipWithError("the floor does not write what tfclog writes");
        return;
    }
    std::vector<double> program, plain;
    for (auto _ : state) {
        if (!RunProgram(b.st.dir, args, "/dev/null", seconds, peak))
            state.SkipWithError("tfclog failed");
        program.push_back(seconds);
        // The highest peak of the timed runs is kept, not a median.
        highest = std::max(highest, peak);
        auto start = std::chrono::steady_clock::now();
        floor("/dev/null");
        plain.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["program_s"] = Median(program);
    state.counters["floor_s"] = Median(plain);
    // Without a trace of the program (ptrace refused) its peak is not known.
    if (highest > 0) state.counters["peak_MB"] = highest;
}

void BM_TfclogCsv(benchmark::State& state) {
    TimeAgainstFloor(state, Output::Csv);
}
void BM_TfclogJson(benchmark::State& state) {
    TimeAgainstFloor(state, Output::Json);
}
void BM_TfclogSummary(benchmark::State& state) {
    TimeAgainstFloor(state, Output::Summary);
}
void BM_TfclogReport(benchmark::State& state) {
    TimeAgainstFloor(state, Output::Report);
}

}  // namespace

// The fixed count gives the seven pairs and keeps the library from choosing its own. The time the
// library prints covers program and floor together, as its clock is never paused; the counters
// hold the separate figures.
BENCHMARK(BM_TfclogCsv)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TfclogJson)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TfclogSummary)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TfclogReport)->Iterations(7)->Unit(benchmark::kMillisecond);
