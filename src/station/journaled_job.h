// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/journal.h"
#include "formats/log_record.h"
#include "platform/files.h"
#include "station/context.h"
#include "store/message_log.h"

// A file the job appends to.
struct JobFile {
    std::string dosPath{};  // as the screens show it
    std::string hostPath{};
};

// What becomes of the job's source once everything it wrote is on the disk.
enum class SourceEnd {
    Removed,
    Replaced,  // by the plan's remainder
    Kept,      // a message logged by itself, a file not all logged
};

// What a job will change, as the command planned it; the job measures the files and
// reads the records before it writes anything.
struct JobPlan {
    JournalJob job = JournalJob::Refile;
    // The file the job works from, as the screens show it and here, and its bytes as the
    // command read them. A message logged by itself has TFC.CFN, which the job reads.
    std::string sourcePath{};
    std::string sourceHostPath{};
    std::string source{};
    SourceEnd end = SourceEnd::Removed;
    std::string remainder{};
    std::vector<JobFile> files{};
    // The records of the open log the job writes over.
    std::vector<int> recordsWritten{};
};

// A text a piece appends to a file of the plan. ownLine: a file that does not end in a
// line end gets one first (one edited by hand may lack it).
struct PieceText {
    size_t file = 0;
    std::string text{};
    bool ownLine = false;
};

// A record a piece writes over, and the destination whose sent count it adds to.
struct PieceRecord {
    int number = 0;
    LogRecord record{};
    std::optional<size_t> countsFor{};
};

// One piece of the job: its texts, then its new records, then the records it writes
// over. What it appends is all there or taken back; records written over before a
// failure stand, as the counts they add to.
struct JobPiece {
    std::vector<PieceText> texts{};
    std::vector<LogRecord> appended{};
    std::vector<PieceRecord> stored{};
};

// Where a job ended, for the command's screen.
// Everything is on the disk, TFC.CFN saved, the source gone, replaced or kept, and the
// journal gone.
struct JobDone {};
// Another program's journal is there: its job is under way. Nothing was written.
struct JobRefused {};
// A file could not be read or written. What the pieces before wrote stands, on the disk
// with TFC.CFN; nothing of the piece in hand stays; the journal is gone.
struct JobStopped {
    DosError error = DosError::None;
    std::string dosPath;
    bool reading = false;
};
// A file could not be written, and what the job wrote could not all be made sure: the
// journal stays, and the next start takes the whole job back. partsLeft: the files the
// piece in hand could not be taken back out of; each may hold a part of it.
struct JobLeftForNextStart {
    DosError error = DosError::None;
    std::string dosPath;
    std::vector<std::string> partsLeft;
};
// Everything is written and saved; only the source could not be removed or replaced.
// The journal stays.
struct JobSourceLeft {
    DosError error = DosError::None;
};
using JobEnd = std::variant<JobDone, JobRefused, JobStopped, JobLeftForNextStart, JobSourceLeft>;

// A refile, the logging of a whole file or of one message, all or nothing across a kill
// or a power cut. The journal, with the sizes of the files, the records written over and
// TFC.CFN as they were, reaches the disk before anything else is written; each piece is
// written whole with the signals that end the program held; at the end every file
// written is synced, and the directory of every file made; TFC.CFN is saved with what
// the job changed in ctx.config; the source goes; the journal goes last.
class JournaledJob {
  public:
    // The log is open.
    JournaledJob(Context& ctx, MessageLog& log, JobPlan plan);
    JournaledJob(const JournaledJob&) = delete;
    JournaledJob& operator=(const JournaledJob&) = delete;

    // Records what the job will change and makes it reach the disk. An end (JobStopped,
    // JobRefused) when it could not: nothing is written.
    [[nodiscard]] std::optional<JobEnd> Begin();
    // Writes one piece; an end when it could not.
    [[nodiscard]] std::optional<JobEnd> Write(const JobPiece& piece);
    // Everything is written: makes it sure, saves TFC.CFN, then the source and the
    // journal go.
    [[nodiscard]] JobEnd Finish();

  private:
    struct File {
        std::unique_ptr<AppendFile> file;
        std::optional<long long> pieceSize;  // measured at the piece's first append
        std::optional<int> lastByte;         // as ReadLastByte gives it, once known
        bool opened = false;
    };
    DosError Append(const PieceText& text);
    // A record the piece failed to write over, which may hold a part of it, is put back
    // as it was; false when it could not be.
    bool PutBack(int number);
    // Takes the piece in hand back; the files it could not be taken out of.
    std::vector<std::string> TakeBackPiece();
    // Stops the job where writing dosPath failed: the piece in hand is taken back, and
    // what the pieces before wrote reaches the disk with TFC.CFN.
    JobEnd Stop(DosError error, const std::string& dosPath);
    // Syncs and closes every file written and the log, and the directories of the files
    // made. On an error failedPath names what failed.
    DosError MakeSure(std::string& failedPath);

    Context& ctx_;
    MessageLog& log_;
    JobPlan plan_;
    std::string logPath_;
    Journal journal_;
    std::vector<File> files_;
    bool logInPart_ = false;  // a record written over in part could not be put back
};
