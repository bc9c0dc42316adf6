// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The journal of a refile or of the logging of a whole file, in the program directory
// beside the log. It is written and synced before the job writes anything, and removed
// once the job's source file is gone (or holds only what the job leaves of it). One left
// behind means the job was interrupted: start-up takes back what it wrote, or only
// removes the journal when the job had finished.
inline constexpr const char* JournalName = "TFCWRITE.JNL";

// The bytes of a file as they are known again: their number and a hash of them.
struct Fingerprint {
    long long size = 0;
    std::string hash;  // 16 hexadecimal digits
    bool operator==(const Fingerprint&) const = default;
};
Fingerprint FingerprintOf(std::string_view bytes);

// Message: one message logged as sent by itself. Its source is TFC.CFN as it was: the
// save of the new sent count finishes it.
enum class JournalJob { Refile, Logging, Message };

// A file the job appends to, with its size before the job, or made by the job (written
// as the size -1): taking the job back removes it.
struct JournalFile {
    std::string path;  // as the screens show it
    bool madeByJob = false;
    long long size = 0;  // 0 when made by the job
    bool operator==(const JournalFile&) const = default;
};

// A record of the log the job writes over, as it was.
struct JournalRecord {
    int number = 0;
    std::string bytes;
    bool operator==(const JournalRecord&) const = default;
};

struct Journal {
    JournalJob job = JournalJob::Refile;
    // The file the job works from (the edited traffic file, the destination file logged),
    // as the screens show it, and its bytes when the job read it.
    std::string sourcePath;
    Fingerprint source;
    // The source is replaced by the text after its last end line, not removed.
    bool keepsRemainder = false;
    Fingerprint remainder;
    std::vector<JournalFile> files;
    JournalFile log;
    // TFC.CFN as it was before the job, which saves it: written back when the job is
    // taken back.
    bool savesConfig = false;
    std::string config;
    std::vector<JournalRecord> records;
    bool operator==(const Journal&) const = default;
};

// The journal as text, CR LF line ends.
std::string FormatJournal(const Journal& journal);
// False when the lines are not a whole journal.
bool ParseJournal(const std::vector<std::string>& lines, Journal& journal);
