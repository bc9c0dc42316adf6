// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/journaled_job.h"

#include <algorithm>
#include <set>

#include "formats/station_config.h"
#include "platform/held_signals.h"
#include "station/journal_file.h"
#include "station/station_config_file.h"

namespace {

std::string DirectoryOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? "." : hostPath.substr(0, slash);
}

// The size a file of the job is cut back to, or that the job makes it. A file that
// cannot be looked at must never count as one the job made, or taking the job back
// would remove it.
DosError SizeBefore(const std::string& hostPath, JournalFile& file) {
    DosError error = ReadFileSize(hostPath, file.size);
    file.madeByJob = error == DosError::FileNotFound;
    return file.madeByJob ? DosError::None : error;
}

}  // namespace

JournaledJob::JournaledJob(Context& ctx, MessageLog& log, JobPlan plan)
    : ctx_(ctx),
      log_(log),
      plan_(std::move(plan)),
      logPath_(DosPath(ctx.config.programDirectory, MessageLogName)) {}

std::optional<JobEnd> JournaledJob::Begin() {
    Journal& j = journal_;
    j.job = plan_.job;
    j.sourcePath = plan_.sourcePath;
    j.source = FingerprintOf(plan_.source);
    j.keepsRemainder = plan_.end == SourceEnd::Replaced;
    if (j.keepsRemainder) j.remainder = FingerprintOf(plan_.remainder);
    for (const JobFile& file : plan_.files) {
        j.files.push_back({file.dosPath});
        if (DosError error = SizeBefore(file.hostPath, j.files.back()); error != DosError::None)
            return JobStopped{error, file.dosPath, true};
    }
    j.log.path = logPath_;
    if (DosError error = SizeBefore(HostPath(ctx_.workingDirectory, logPath_), j.log);
        error != DosError::None)
        return JobStopped{error, logPath_, true};
    for (int number : plan_.recordsWritten) {
        std::string_view bytes;
        if (DosError error = log_.ReadRecordBytes(number, bytes); error != DosError::None)
            return JobStopped{error, logPath_, true};
        j.records.push_back({number, std::string(bytes)});
    }
    // Taking the job back puts TFC.CFN back as it was, as the job saves it. Without a
    // TFC.CFN (a command run on its own) there is none to keep in step.
    DosError error =
        ReadFileBytes(HostPath(ctx_.workingDirectory, StationConfigFileName), j.config);
    j.savesConfig = error == DosError::None;
    if (error != DosError::None && error != DosError::FileNotFound)
        return JobStopped{error, StationConfigFileName, true};
    if (j.job == JournalJob::Message) j.source = FingerprintOf(j.config);
    if ((error = WriteJournal(ctx_, j)) == JobInProgress) return JobRefused{};
    if (error != DosError::None)
        return JobStopped{error, DosPath(ctx_.config.programDirectory, JournalName)};
    files_.resize(plan_.files.size());
    return std::nullopt;
}

DosError JournaledJob::Append(const PieceText& text) {
    File& f = files_[text.file];
    const std::string& hostPath = plan_.files[text.file].hostPath;
    if (!f.file) f.file = std::make_unique<AppendFile>();
    if (!f.file->IsOpen()) {
        if (DosError error = f.file->Open(hostPath); error != DosError::None) return error;
        f.opened = true;
    }
    // A file is cut back only to a size it was measured at.
    if (!f.pieceSize) {
        long long size = 0;
        if (DosError error = f.file->Size(size); error != DosError::None) return error;
        f.pieceSize = size;
    }
    std::string lineEnd;
    if (text.ownLine) {
        // Read once; what the job appends after is known here.
        if (!f.lastByte) {
            int last = 0;
            if (DosError error = ReadLastByte(hostPath, last); error != DosError::None)
                return error;
            f.lastByte = last;
        }
        int last = *f.lastByte;
        lineEnd = last == -1 || last == '\n' ? "" : last == '\r' ? "\n" : "\r\n";
    }
    std::string bytes = lineEnd + text.text;
    DosError error = f.file->Append(bytes);
    f.lastByte.reset();
    if (error == DosError::None && !bytes.empty())
        f.lastByte = static_cast<unsigned char>(bytes.back());
    return error;
}

std::optional<JobEnd> JournaledJob::Write(const JobPiece& piece) {
    // Either the whole piece is written, or nothing of it stays; a hang-up waits for it.
    HeldSignals held;
    for (File& f : files_) f.pieceSize.reset();
    for (const PieceText& text : piece.texts)
        if (DosError error = Append(text); error != DosError::None)
            return Stop(error, plan_.files[text.file].dosPath);
    for (const LogRecord& record : piece.appended)
        if (DosError error = log_.AppendRecord(record); error != DosError::None)
            return Stop(error, logPath_);
    for (const PieceRecord& stored : piece.stored) {
        if (DosError error = log_.StoreRecord(stored.number, stored.record);
            error != DosError::None) {
            logInPart_ = !PutBack(stored.number);
            return Stop(error, logPath_);
        }
        if (stored.countsFor) ++ctx_.config.destinations[*stored.countsFor].sentCount;
    }
    return std::nullopt;
}

std::vector<std::string> JournaledJob::TakeBackPiece() {
    std::vector<std::string> partsLeft;
    for (size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        if (!f.pieceSize) continue;
        const JobFile& file = plan_.files[i];
        if (!f.file->IsOpen() && f.file->Open(file.hostPath) != DosError::None) {
            partsLeft.push_back(file.dosPath);
            continue;
        }
        if (f.file->TakeBack(*f.pieceSize) != DosError::None) {
            partsLeft.push_back(file.dosPath);
        } else if (journal_.files[i].madeByJob && *f.pieceSize == 0) {
            // A file the job made and that holds nothing goes again.
            (void)f.file->Close();
            f.file.reset();
            if (RemoveFile(file.hostPath) != DosError::None) partsLeft.push_back(file.dosPath);
        }
        f.pieceSize.reset();
        f.lastByte.reset();
    }
    if (log_.EndsInPart() || logInPart_) partsLeft.push_back(logPath_);
    return partsLeft;
}

bool JournaledJob::PutBack(int number) {
    auto before = std::find_if(journal_.records.begin(), journal_.records.end(),
                               [number](const JournalRecord& r) { return r.number == number; });
    if (before == journal_.records.end()) return false;
    std::string_view now;
    if (log_.ReadRecordBytes(number, now) == DosError::None && now == before->bytes) return true;
    return log_.StoreRecord(number, LogRecordFromBytes(before->bytes)) == DosError::None;
}

JobEnd JournaledJob::Stop(DosError error, const std::string& dosPath) {
    std::vector<std::string> partsLeft = TakeBackPiece();
    // A message logged by itself is finished by the save of TFC.CFN: stopped, it is left
    // to the next start to take back, the record it may have written in part with it.
    if (plan_.job == JournalJob::Message || !partsLeft.empty())
        return JobLeftForNextStart{error, dosPath, partsLeft};
    // What the pieces before wrote stays: it reaches the disk, with what they changed in
    // TFC.CFN, before the journal goes.
    std::string failed;
    if (MakeSure(failed) != DosError::None ||
        (journal_.savesConfig && WriteStationConfig(ctx_) != DosError::None) ||
        RemoveJournal(ctx_) != DosError::None)
        return JobLeftForNextStart{error, dosPath, {}};
    return JobStopped{error, dosPath};
}

DosError JournaledJob::MakeSure(std::string& failedPath) {
    std::set<std::string> madeDirectories;
    for (size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        const JobFile& file = plan_.files[i];
        if (f.opened && journal_.files[i].madeByJob)
            madeDirectories.insert(DirectoryOf(file.hostPath));
        if (!f.file) continue;
        DosError error = f.file->Sync();
        if (DosError closeError = f.file->Close(); error == DosError::None) error = closeError;
        if (error != DosError::None) {
            failedPath = file.dosPath;
            return error;
        }
        f.file.reset();
    }
    if (DosError error = log_.Sync(); error != DosError::None) {
        failedPath = logPath_;
        return error;
    }
    if (journal_.log.madeByJob)
        madeDirectories.insert(DirectoryOf(HostPath(ctx_.workingDirectory, logPath_)));
    for (const std::string& directory : madeDirectories) {
        if (DosError error = SyncDirectoryOf(directory + "/"); error != DosError::None) {
            failedPath = directory;
            return error;
        }
    }
    return DosError::None;
}

JobEnd JournaledJob::Finish() {
    HeldSignals held;
    for (File& f : files_) f.pieceSize.reset();
    std::string failed;
    // A job not sure on the disk, or whose TFC.CFN could not be saved, is taken back
    // whole by the next start.
    if (DosError error = MakeSure(failed); error != DosError::None)
        return JobLeftForNextStart{error, failed, {}};
    if (DosError error = journal_.savesConfig ? WriteStationConfig(ctx_) : DosError::None;
        error != DosError::None)
        return JobLeftForNextStart{error, StationConfigFileName, {}};
    if (plan_.end == SourceEnd::Kept) {
        // A message logged by itself is finished by the save of its count; a file not all
        // logged only once its journal is gone.
        DosError error = RemoveJournal(ctx_);
        if (error == DosError::None || plan_.job == JournalJob::Message) return JobDone{};
        return JobLeftForNextStart{error, DosPath(ctx_.config.programDirectory, JournalName), {}};
    }
    bool replaced = plan_.end == SourceEnd::Replaced;
    DosError error = replaced ? ReplaceFile(plan_.sourceHostPath, plan_.remainder)
                              : RemoveFile(plan_.sourceHostPath);
    // A source gone whose removal may not have reached the disk: the journal stays, for
    // the next start to remove or to take the job back by.
    if (error != DosError::None && !replaced && !FileExists(plan_.sourceHostPath)) return JobDone{};
    if (error != DosError::None) return JobSourceLeft{error};
    // A journal whose source is gone is removed by the next start, should it stay now.
    (void)RemoveJournal(ctx_);
    return JobDone{};
}
