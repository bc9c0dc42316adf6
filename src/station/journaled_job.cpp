// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/journaled_job.h"

#include <set>

#include "formats/station_config.h"
#include "station/journal_file.h"
#include "station/station_config_file.h"

namespace {

std::string DirectoryOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? "." : hostPath.substr(0, slash);
}

}  // namespace

JournaledJob::JournaledJob(Context& ctx, MessageLog& log, Journal journal,
                           std::vector<std::string> hostPaths)
    : ctx_(ctx), log_(log), journal_(std::move(journal)) {
    for (std::string& path : hostPaths) files_.push_back({std::move(path), nullptr, -1, false, -2});
}

JobStop JournaledJob::Begin() {
    // Taking the job back puts TFC.CFN back as it was, as the job saves it. Without a
    // TFC.CFN (a command run on its own) there is none to keep in step.
    DosError error =
        ReadFileBytes(HostPath(ctx_.workingDirectory, StationConfigFileName), journal_.config);
    journal_.savesConfig = error == DosError::None;
    if (error != DosError::None && error != DosError::FileNotFound)
        return {.error = error, .dosPath = StationConfigFileName, .reading = true};
    if (journal_.job == JournalJob::Message) journal_.source = FingerprintOf(journal_.config);
    if ((error = WriteJournal(ctx_, journal_)) != DosError::None)
        return {.error = error,
                .dosPath = DosPath(ctx_.config.programDirectory, JournalName),
                .anotherJob = error == JobInProgress};
    return {};
}

void JournaledJob::BeginPiece() {
    for (File& f : files_) f.pieceSize = -1;
}

DosError JournaledJob::Append(size_t index, const std::string& text, bool ownLine) {
    File& f = files_[index];
    if (!f.file) {
        f.file = std::make_unique<AppendFile>();
        f.opened = true;
        if (DosError error = f.file->Open(f.hostPath); error != DosError::None) return error;
    }
    // A file is cut back only to a size it was measured at.
    if (f.pieceSize < 0) {
        long long size = 0;
        if (DosError error = f.file->Size(size); error != DosError::None) return error;
        f.pieceSize = size;
    }
    std::string lineEnd;
    if (ownLine) {
        // A file edited by hand may lack its last line end.
        // Read once; what the job appends after is known here.
        if (f.lastByte == -2)
            if (DosError error = ReadLastByte(f.hostPath, f.lastByte); error != DosError::None) {
                f.lastByte = -2;
                return error;
            }
        int last = f.lastByte;
        lineEnd = last == -1 || last == '\n' ? "" : last == '\r' ? "\n" : "\r\n";
    }
    std::string bytes = lineEnd + text;
    DosError error = f.file->Append(bytes);
    f.lastByte =
        error == DosError::None && !bytes.empty() ? static_cast<unsigned char>(bytes.back()) : -2;
    return error;
}

DosError JournaledJob::MakeSure(std::string& failedPath) {
    std::set<std::string> madeDirectories;
    for (size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        if (f.opened && journal_.files[i].size < 0) madeDirectories.insert(DirectoryOf(f.hostPath));
        if (!f.file) continue;
        DosError error = f.file->Sync();
        if (DosError closeError = f.file->Close(); error == DosError::None) error = closeError;
        if (error != DosError::None) {
            failedPath = journal_.files[i].path;
            return error;
        }
        f.file.reset();
    }
    if (DosError error = log_.Sync(); error != DosError::None) {
        failedPath = journal_.log.path;
        return error;
    }
    if (journal_.log.size < 0)
        madeDirectories.insert(DirectoryOf(HostPath(ctx_.workingDirectory, journal_.log.path)));
    for (const std::string& directory : madeDirectories) {
        if (DosError error = SyncDirectoryOf(directory + "/"); error != DosError::None) {
            failedPath = directory;
            return error;
        }
    }
    return DosError::None;
}

JobStop JournaledJob::Stop(DosError error, const std::string& dosPath) {
    JobStop stop{.error = error, .dosPath = dosPath};
    for (size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        if (f.pieceSize < 0) continue;
        if (!f.file->IsOpen() && f.file->Open(f.hostPath) != DosError::None) {
            stop.partsLeft.push_back(journal_.files[i].path);
            continue;
        }
        if (f.file->TakeBack(f.pieceSize) != DosError::None) {
            stop.partsLeft.push_back(journal_.files[i].path);
        } else if (journal_.files[i].size < 0 && f.pieceSize == 0) {
            // A file the job made and that holds nothing goes again.
            (void)f.file->Close();
            f.file.reset();
            if (RemoveFile(f.hostPath) != DosError::None)
                stop.partsLeft.push_back(journal_.files[i].path);
        }
        f.pieceSize = -1;
        f.lastByte = -2;
    }
    if (log_.EndsInPart()) stop.partsLeft.push_back(journal_.log.path);
    // What the pieces before wrote stays: it reaches the disk, with what they changed in
    // TFC.CFN, before the journal goes.
    std::string failed;
    stop.journalKept = !stop.partsLeft.empty() || MakeSure(failed) != DosError::None ||
                       (journal_.savesConfig && WriteStationConfig(ctx_) != DosError::None) ||
                       !RemoveJournal(ctx_);
    return stop;
}

JobStop JournaledJob::Finish(const std::string& sourceHostPath, const std::string* remainder) {
    BeginPiece();
    std::string failed;
    // A job not sure on the disk, or whose TFC.CFN could not be saved, is taken back
    // whole by the next start.
    if (DosError error = MakeSure(failed); error != DosError::None)
        return {.error = error, .dosPath = failed, .journalKept = true};
    if (DosError error = journal_.savesConfig ? WriteStationConfig(ctx_) : DosError::None;
        error != DosError::None)
        return {.error = error, .dosPath = StationConfigFileName, .journalKept = true};
    // A message logged by itself is finished by the save of its count.
    if (journal_.job == JournalJob::Message) {
        (void)RemoveJournal(ctx_);
        return {};
    }
    DosError error =
        remainder ? ReplaceFile(sourceHostPath, *remainder) : RemoveFile(sourceHostPath);
    // A source gone whose removal may not have reached the disk: the journal stays, for
    // the next start to remove or to take the job back by.
    if (error != DosError::None && !remainder && !FileExists(sourceHostPath)) return {};
    if (error != DosError::None)
        return {.error = error,
                .dosPath = journal_.sourcePath,
                .sourceLeft = true,
                .journalKept = true};
    // A journal whose source is gone is removed by the next start, should it stay now.
    (void)RemoveJournal(ctx_);
    return {};
}
