/*
 * Writes a RefileJournal as lines of text, parses such lines back, and computes the size and hash
 * by which a file is recognised. Both directions follow one order: heading, EDITED, an optional
 * REMAINDER, KEEP, the DESTINATION lines, LOG, END. The parser moves a single position through the
 * lines, while Number and ParseFingerprint shorten a view of the current one. Paths and hashes are
 * copied out, so the journal does not depend on the lines afterwards.
 */
#include "formats/refile_journal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view Heading = "TFC REFILE JOURNAL";
constexpr std::string_view End = "END";

// The rest of a line "KEY rest", or false when the line has another key.
bool Value(const std::vector<std::string>& lines, size_t& at, std::string_view key,
           std::string_view& rest) {
    if (at >= lines.size()) return false;
    std::string_view line = lines[at];
    // The blank must come right after the key, so "KEEPER 1" is not a KEEP line. The length is
    // tested first because that place may lie past the end.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
        return false;
    rest = line.substr(key.size() + 1);
    // Moves on only after a match, which leaves a line with another key for the next attempt. The
    // optional REMAINDER line depends on this.
    ++at;
    return true;
}

// A number at the start of text and the blank after it; text keeps what follows.
bool Number(std::string_view& text, long long& number, long long least) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end is tested before *end is read. "40 B.TXT" gives 40 and leaves "B.TXT".
    if (error != std::errc() || number < least || end == text.data() + text.size() || *end != ' ')
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

bool IsHash(std::string_view text) {
    return text.size() == 16 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// "size hash", the hash ending the line or followed by a blank and more.
bool ParseFingerprint(std::string_view& text, Fingerprint& fingerprint, bool more) {
    if (!Number(text, fingerprint.size, 0)) return false;
    fingerprint.hash = std::string(text.substr(0, 16));
    // Short text makes substr return fewer than 16 characters without failing; this test must come
    // before the prefix is removed.
    if (!IsHash(fingerprint.hash)) return false;
    text.remove_prefix(16);
    if (!more) return text.empty();
    if (text.size() < 2 || text[0] != ' ') return false;
    text.remove_prefix(1);
    return true;
}

bool ParseFile(const std::vector<std::string>& lines, size_t& at, std::string_view key,
               JournalFile& file) {
    std::string_view rest;
    if (!Value(lines, at, key, rest) || !Number(rest, file.size, -1) || rest.empty()) return false;
    file.path = std::string(rest);
    return true;
}

}  // namespace

Fingerprint FingerprintOf(std::string_view bytes) {
    // FNV-1a: any change of a byte, or of the order of two, changes it.
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : bytes) {
        // Unsigned, since a negative char would widen with its sign and flip the high bits of the
        // hash too. The product wraps at 64 bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
    return {static_cast<long long>(bytes.size()), text};
}

std::string FormatRefileJournal(const RefileJournal& journal) {
    std::string text = std::string(Heading) + "\r\n";
    auto line = [&text](std::string_view key, long long size, std::string_view rest) {
        text += std::string(key) + " " + std::to_string(size) + " " + std::string(rest) + "\r\n";
    };
    // The path stands last because it may hold blanks: all that follows the hash is read back as
    // the path.
    line("EDITED", journal.edited.size, journal.edited.hash + " " + journal.editedPath);
    if (journal.keepsRemainder) line("REMAINDER", journal.remainder.size, journal.remainder.hash);
    line("KEEP", journal.keepFile.size, journal.keepFile.path);
    for (const JournalFile& file : journal.destinationFiles)
        line("DESTINATION", file.size, file.path);
    line("LOG", journal.log.size, journal.log.path);
    return text + std::string(End) + "\r\n";
}

bool ParseRefileJournal(const std::vector<std::string>& lines, RefileJournal& journal) {
    // Clears what the caller's journal held, such as destination files that push_back would
    // otherwise add to. After a false return it may be partly filled.
    journal = RefileJournal{};
    size_t at = 0;
    if (lines.empty() || lines[at++] != Heading) return false;
    std::string_view rest;
    if (!Value(lines, at, "EDITED", rest) || !ParseFingerprint(rest, journal.edited, true))
        return false;
    journal.editedPath = std::string(rest);
    if (Value(lines, at, "REMAINDER", rest)) {
        journal.keepsRemainder = true;
        if (!ParseFingerprint(rest, journal.remainder, false)) return false;
    }
    if (!ParseFile(lines, at, "KEEP", journal.keepFile)) return false;
    JournalFile file;
    while (ParseFile(lines, at, "DESTINATION", file)) journal.destinationFiles.push_back(file);
    if (!ParseFile(lines, at, "LOG", journal.log)) return false;
    // The last line shows that the journal was written whole.
    return at + 1 == lines.size() && lines[at] == End;
}
