#pragma once

#include <string>
#include <string_view>
#include <vector>

// The journal of a refile, in the program directory beside the log. It is written and
// synced before the refile writes anything, and removed once the edited file is gone
// (or holds only the text after its last end line). One left behind means the refile
// was interrupted: start-up takes back what it wrote, or removes it when it had finished.
inline constexpr const char* RefileJournalName = "REFILE.JNL";

// The bytes of a file as they are known again: their number and a hash of them.
struct Fingerprint {
    long long size = 0;
    std::string hash;  // 16 hexadecimal digits
    bool operator==(const Fingerprint&) const = default;
};
Fingerprint FingerprintOf(std::string_view bytes);

// A file the refile appends to, with its size before the refile: -1 when it was not there.
struct JournalFile {
    std::string path;  // as the screens show it
    long long size = -1;
    bool operator==(const JournalFile&) const = default;
};

struct RefileJournal {
    std::string editedPath;  // as the screens show it
    Fingerprint edited;      // the edited file as the refile read it
    // The edited file is replaced by the text after its last end line, not removed.
    bool keepsRemainder = false;
    Fingerprint remainder;
    JournalFile keepFile;
    std::vector<JournalFile> destinationFiles;
    JournalFile log;
    bool operator==(const RefileJournal&) const = default;
};

// The journal as text, CR LF line ends.
std::string FormatRefileJournal(const RefileJournal& journal);
// False when the lines are not a whole journal.
bool ParseRefileJournal(const std::vector<std::string>& lines, RefileJournal& journal);
