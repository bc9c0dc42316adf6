// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/journal.h"
#include "platform/files.h"
#include "station/context.h"
#include "store/message_log.h"

// Where a journaled job stopped, for the command's screen; error None: the job is done.
struct JobStop {
    DosError error = DosError::None;
    std::string dosPath{};  // the file that failed, as the screens show it
    bool reading = false;   // it could not be read
    // Files the piece in hand could not be taken back out of: each may hold a part of it.
    std::vector<std::string> partsLeft{};
    // Everything is written and saved; only the source could not be removed.
    bool sourceLeft = false;
    // The journal stays: the next start finishes the job or takes it back.
    bool journalKept = false;
    // Another program's journal is there: its job is under way, and nothing was written.
    bool anotherJob = false;
};

// A refile, the logging of a whole file or of one message, all or nothing across a kill
// or a power cut. The journal, with TFC.CFN as it was, reaches the disk before anything
// else is written; each text is appended with the size its file is cut back to; the command
// stores its records in the log; at the end every file written is synced, and the
// directory of every file the job made; TFC.CFN is saved with what the job changed in
// ctx.config; the source goes; the journal goes last.
class JournaledJob {
  public:
    // The journal's files are the files the job appends to, at these paths here; the log
    // is open. The job's kind, source and records are the command's.
    JournaledJob(Context& ctx, MessageLog& log, Journal journal,
                 std::vector<std::string> hostPaths);
    JournaledJob(const JournaledJob&) = delete;
    JournaledJob& operator=(const JournaledJob&) = delete;

    // Writes the journal and makes it reach the disk. Stopped, nothing is written.
    [[nodiscard]] JobStop Begin();
    // From here to the next piece, what is appended is all there or taken back.
    void BeginPiece();
    // Appends text to the journal's file. ownLine: a file that does not end in a line
    // end gets one first.
    DosError Append(size_t file, const std::string& text, bool ownLine = false);
    // Stops the job where writing dosPath failed: the piece in hand is taken back, and
    // what the pieces before it wrote reaches the disk with TFC.CFN; the journal then
    // goes, unless a part of the piece stays or something could not be made sure.
    [[nodiscard]] JobStop Stop(DosError error, const std::string& dosPath);
    // Everything is written: makes it sure, saves TFC.CFN, removes the source (or
    // replaces it by the remainder; a message logged by itself has none) and the journal.
    [[nodiscard]] JobStop Finish(const std::string& sourceHostPath, const std::string* remainder);

  private:
    struct File {
        std::string hostPath;
        std::unique_ptr<AppendFile> file;
        long long pieceSize = -1;  // measured at the piece's first append; -1 not yet
        bool opened = false;
        int lastByte = -2;  // as ReadLastByte gives it; -2 not known
    };
    // Syncs and closes every file written and the log, and the directories of the files
    // made. On an error failedPath names what failed.
    DosError MakeSure(std::string& failedPath);

    Context& ctx_;
    MessageLog& log_;
    Journal journal_;
    std::vector<File> files_;
};
