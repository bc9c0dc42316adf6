// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/journal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "base/text.h"
#include "formats/log_record.h"

namespace {

constexpr std::string_view Heading = "TFC JOURNAL";
constexpr std::string_view End = "END";
constexpr std::string_view Hex = "0123456789ABCDEF";

// The rest of a line "KEY rest", or false when the line has another key.
bool Value(const std::vector<std::string>& lines, size_t& at, std::string_view key,
           std::string_view& rest) {
    if (at >= lines.size() || !KeyedValue(lines[at], key, rest)) return false;
    ++at;
    return true;
}

// A number at the start of text and the blank after it; text keeps what follows.
template <typename Int>
bool Number(std::string_view& text, Int& number, Int least) {
    // The type of least must be that of number, hence 0LL and -1LL for sizes. "512 A.TXT" gives
    // 512 and leaves "A.TXT"; "512" alone fails, as no blank follows it.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || number < least || end == text.data() + text.size() || *end != ' ')
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

// Empty text passes and small letters fail, so callers check the length themselves.
bool IsHex(std::string_view text) {
    return text.find_first_not_of(Hex) == std::string_view::npos;
}

// "size hash", the hash ending the line or followed by a blank and more.
bool ParseFingerprint(std::string_view& text, Fingerprint& fingerprint, bool more) {
    if (!Number(text, fingerprint.size, 0LL) || text.size() < 16 || !IsHex(text.substr(0, 16)))
        return false;
    fingerprint.hash = std::string(text.substr(0, 16));
    text.remove_prefix(16);
    if (!more) return text.empty();
    if (text.size() < 2 || text[0] != ' ') return false;
    text.remove_prefix(1);
    return true;
}

bool ParseFile(const std::vector<std::string>& lines, size_t& at, std::string_view key,
               JournalFile& file) {
    std::string_view rest;
    size_t line = at;
    long long size = 0;
    if (!Value(lines, at, key, rest) || !Number(rest, size, -1LL) || rest.empty()) {
        at = line;
        return false;
    }
    file = {std::string(rest), size < 0, size < 0 ? 0 : size};
    return true;
}

// Written in hexadecimal, so that any byte a damaged log holds keeps to one line.
std::string ToHex(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Unsigned, since a negative char would give an index outside Hex. Byte 65 becomes "41":
        // 65 >> 4 is 4 and 65 & 15 is 1.
        auto b = static_cast<unsigned char>(c);
        text += Hex[b >> 4];
        text += Hex[b & 15];
    }
    return text;
}

// Leaves bytes as they were when the text is refused. Empty text is accepted and gives no bytes.
bool FromHex(std::string_view text, std::string& bytes) {
    if (text.size() % 2 != 0 || !IsHex(text)) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2)
        bytes += static_cast<char>(Hex.find(text[i]) * 16 + Hex.find(text[i + 1]));
    return true;
}

std::string_view KindName(JournalJob job) {
    return job == JournalJob::Refile    ? "REFILE"
           : job == JournalJob::Logging ? "LOGGING"
                                        : "MESSAGE";
}

}  // namespace

Fingerprint FingerprintOf(std::string_view bytes) {
    // FNV-1a: any change of a byte, or of the order of two, changes it.
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // Sixteen digits and the closing zero. Leading zeros are kept because ParseFingerprint takes
    // exactly 16 digits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
    return {static_cast<long long>(bytes.size()), text};
}

std::string FormatJournal(const Journal& journal) {
    std::string text = std::string(Heading) + "\r\n";
    auto line = [&text](std::string_view key, long long number, std::string_view rest) {
        text += std::string(key) + " " + std::to_string(number) + " " + std::string(rest) + "\r\n";
    };
    line(KindName(journal.job), journal.source.size,
         journal.source.hash + " " + journal.sourcePath);
    if (journal.keepsRemainder) line("REMAINDER", journal.remainder.size, journal.remainder.hash);
    auto sizeBefore = [](const JournalFile& file) { return file.madeByJob ? -1 : file.size; };
    for (const JournalFile& file : journal.files) line("FILE", sizeBefore(file), file.path);
    line("LOG", sizeBefore(journal.log), journal.log.path);
    if (journal.savesConfig)
        line("CONFIG", static_cast<long long>(journal.config.size()), ToHex(journal.config));
    for (const JournalRecord& record : journal.records)
        line("RECORD", record.number, ToHex(record.bytes));
    return text + std::string(End) + "\r\n";
}

bool ParseJournal(const std::vector<std::string>& lines, Journal& journal) {
    journal = Journal{};
    size_t at = 0;
    if (lines.empty() || lines[at++] != Heading) return false;
    std::string_view rest;
    bool kind = false;
    for (JournalJob job : {JournalJob::Refile, JournalJob::Logging, JournalJob::Message}) {
        kind = Value(lines, at, KindName(job), rest);
        if (kind) {
            journal.job = job;
            break;
        }
    }
    if (!kind) return false;
    if (!ParseFingerprint(rest, journal.source, true)) return false;
    journal.sourcePath = std::string(rest);
    if (Value(lines, at, "REMAINDER", rest)) {
        journal.keepsRemainder = true;
        if (!ParseFingerprint(rest, journal.remainder, false)) return false;
    }
    JournalFile file;
    while (ParseFile(lines, at, "FILE", file)) journal.files.push_back(file);
    if (!ParseFile(lines, at, "LOG", journal.log)) return false;
    if (Value(lines, at, "CONFIG", rest)) {
        long long size = 0;
        journal.savesConfig = true;
        if (!Number(rest, size, 0LL) || !FromHex(rest, journal.config) ||
            static_cast<long long>(journal.config.size()) != size)
            return false;
    }
    // A record is put back whole and only where the log had one: one of another length, or
    // past the log's end, would write over its neighbours or make the log longer.
    const long long recordsBefore = journal.log.size / LogRecordLength;
    while (Value(lines, at, "RECORD", rest)) {
        JournalRecord record;
        if (!Number(rest, record.number, 1) || record.number > recordsBefore ||
            rest.size() != 2 * LogRecordLength || !FromHex(rest, record.bytes))
            return false;
        journal.records.push_back(record);
    }
    // The last line shows that the journal was written whole.
    return at + 1 == lines.size() && lines[at] == End;
}
