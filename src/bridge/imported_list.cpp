// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/imported_list.h"

#include "base/text.h"
#include "bridge/plain_text.h"
#include "platform/files.h"

namespace {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && ListWord(name) == name;
}

// Whether the list holds, from size on, exactly the entries' bytes.
bool ListHolds(const std::string& listPath, long long size, const std::string& bytes) {
    std::string data;
    if (ReadFileBytes(listPath, data) != DosError::None) return false;
    return static_cast<long long>(data.size()) == size + static_cast<long long>(bytes.size()) &&
           data.compare(static_cast<size_t>(size), std::string::npos, bytes) == 0;
}

// Cuts the list back to size and appends the bytes, synced.
DosError AppendAt(const std::string& listPath, long long size, const std::string& bytes) {
    AppendFile list;
    if (DosError error = list.Open(listPath); error != DosError::None) return error;
    long long now = 0;
    if (DosError error = list.Size(now); error != DosError::None) return error;
    if (now != size)
        if (DosError error = list.TakeBack(size); error != DosError::None) return error;
    if (!bytes.empty())
        if (DosError error = list.Append(bytes); error != DosError::None) return error;
    if (DosError error = list.Sync(); error != DosError::None) return error;
    return list.Close();
}

}  // namespace

std::string ListWord(std::string_view text) {
    std::string word;
    for (char c : text) word += static_cast<unsigned char>(c) <= ' ' || c == 0x7F ? '_' : c;
    return word.empty() ? "_" : word;
}

std::string FormatImportedEntries(const std::vector<ImportedEntry>& entries) {
    std::string text;
    for (const ImportedEntry& e : entries)
        text += ListWord(e.kind) + " " + ListWord(e.identity) + " " + ListWord(e.time) + " " +
                ListWord(e.file) + "\r\n";
    return text;
}

std::vector<ImportedEntry> ParseImportedList(std::string_view bytes) {
    std::vector<ImportedEntry> entries;
    size_t pos = 0;
    std::string_view line;
    while (NextTextLine(bytes, pos, line)) {
        ImportedEntry e;
        std::string* parts[] = {&e.kind, &e.identity, &e.time, &e.file};
        size_t at = 0, k = 0;
        for (; k < 4 && at <= line.size(); ++k) {
            size_t blank = k == 3 ? line.size() : line.find(' ', at);
            if (blank == std::string_view::npos) break;
            *parts[k] = std::string(line.substr(at, blank - at));
            at = blank + 1;
        }
        if (k == 4 && !e.kind.empty() && !e.identity.empty()) entries.push_back(e);
    }
    return entries;
}

DosError WriteImport(const ImportPaths& paths, const std::string& editedBytes,
                     const std::vector<ImportedEntry>& entries, bool& named) {
    named = false;
    long long size = 0;
    if (FileExists(paths.list))
        if (DosError error = ReadFileSize(paths.list, size); error != DosError::None) return error;
    if (DosError error = CreateWholeFile(paths.temporary, editedBytes); error != DosError::None)
        return error;
    std::string added = FormatImportedEntries(entries);
    std::string name = paths.edited.substr(paths.edited.find_last_of('/') + 1);
    std::string journal =
        "FILE " + name + "\r\nSIZE " + std::to_string(size) + "\r\n" + added + "END\r\n";
    if (DosError error = CreateWholeFile(paths.journal, journal); error != DosError::None) {
        (void)RemoveFile(paths.temporary);
        return error;
    }
    if (DosError error = RenameFile(paths.temporary, paths.edited); error != DosError::None) {
        // Without its temporary the file has its name, and only the name's sync failed: the
        // journal stays for the next run. Else taken back as the next run would, the
        // temporary last, for a journal without it says the edited file had its name.
        named = !FileExists(paths.temporary);
        if (!named && RemoveFile(paths.journal) == DosError::None)
            (void)RemoveFile(paths.temporary);
        return error;
    }
    named = true;
    // Should the list refuse its entries, the journal stays and the next run adds them.
    if (DosError error = AppendAt(paths.list, size, added); error != DosError::None) return error;
    return RemoveFile(paths.journal);
}

DosError FinishStoppedImport(const ImportPaths& paths, std::string& damaged) {
    damaged.clear();
    // A whole-file write stopped before its rename leaves only its own temporary.
    for (const std::string& path : {paths.temporary, paths.journal})
        if (FileExists(path + ".$$$"))
            if (DosError error = RemoveFile(path + ".$$$"); error != DosError::None) return error;
    if (!FileExists(paths.journal)) {
        // Stopped before the journal was there: the temporary is all that was written.
        if (FileExists(paths.temporary)) return RemoveFile(paths.temporary);
        return DosError::None;
    }
    std::string data;
    if (DosError error = ReadFileBytes(paths.journal, data); error != DosError::None) return error;
    std::vector<std::string> lines = LinesOfText(data);
    std::string_view name, size;
    if (lines.size() < 3 || !KeyedValue(lines[0], "FILE", name) ||
        !KeyedValue(lines[1], "SIZE", size) || size.empty() || size.size() > 15 ||
        !IsAllDigits(size) || lines.back() != "END" || !IsPlainName(name)) {
        damaged =
            "IMPORTED.JNL is damaged: see which file of the traffic directory it names, "
            "then remove it.";
        return DosError::None;
    }
    long long before = std::stoll(std::string(size));
    std::string added;
    for (size_t i = 2; i + 1 < lines.size(); ++i) added += lines[i] + "\r\n";
    if (FileExists(paths.temporary)) {
        // The temporary goes last: until the journal has gone it tells the next run that
        // the edited file never had its name.
        if (FileExists(paths.list))
            if (DosError error = AppendAt(paths.list, before, ""); error != DosError::None)
                return error;
        if (DosError error = RemoveFile(paths.journal); error != DosError::None) return error;
        return RemoveFile(paths.temporary);
    }
    if (!ListHolds(paths.list, before, added)) {
        // The edited file had its name: the list must say so, whatever became of the file.
        if (DosError error = AppendAt(paths.list, before, added); error != DosError::None)
            return error;
    }
    return RemoveFile(paths.journal);
}
