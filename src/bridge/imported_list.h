// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/dos_error.h"

// IMPORTED.LST in the program directory: one line for every message taken in, "KIND
// IDENTITY TIME FILE" (TIME as 20270103T033400Z), so that no message is taken twice.
inline constexpr const char* ImportedListName = "IMPORTED.LST";
// Held by the import that writes the list: two at once would both take one message.
inline constexpr const char* ImportedLockName = "IMPORTED.LCK";
// The import being written, until the list holds it: what the next run finishes or
// takes back after a power cut. It names the edited file only for whoever reads it.
inline constexpr const char* ImportJournalName = "IMPORTED.JNL";
// The edited file while it is written, in the traffic directory.
inline constexpr const char* ImportTemporaryName = "IMPORT.$$$";

struct ImportedEntry {
    std::string kind;      // WINLINK, ENVELOPE, FLMSG or TEXT
    std::string identity;  // the Mid, the checksum and name, or a digest of the message
    std::string time;
    std::string file;
};

// A value as the list keeps it: no blank nor control byte, which would break its line.
std::string ListWord(std::string_view text);

std::string FormatImportedEntries(const std::vector<ImportedEntry>& entries);
// The entries of the list's bytes; a line that is not one is passed over.
std::vector<ImportedEntry> ParseImportedList(std::string_view bytes);

// The host paths an import writes: the list and its journal in the program directory, the
// edited file and its temporary in the traffic directory.
struct ImportPaths {
    std::string list;
    std::string journal;
    std::string temporary;
    std::string edited;
};

// Writes the edited file and then the list's new entries, as one: the edited file goes
// whole under its temporary name, the journal says what follows, the file takes its name,
// the entries are appended and synced, and the journal goes. None, or the error of the
// write that failed: named says whether the edited file had its name by then, when the
// journal stays for the next run to add the entries; before, all is taken back.
[[nodiscard]] DosError WriteImport(const ImportPaths& paths, const std::string& editedBytes,
                                   const std::vector<ImportedEntry>& entries, bool& named);

// Finishes an import a power cut or a kill stopped: once the edited file had its name the
// list gets its entries (the file may be refiled and gone by now), before that the
// temporary goes and the list is as it was. None when nothing was left or all is done;
// damaged gets why the journal cannot be used, and nothing is touched.
[[nodiscard]] DosError FinishStoppedImport(const ImportPaths& paths, std::string& damaged);
