// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/job_printer.h"

#include "platform/files.h"

void JobPrinter::BeginJob(std::string_view report) {
    if (job_) {
        std::string error = EndJob();
        if (!error.empty()) earlierError_ = error;
    }
    job_ = PrintJob{std::string(report), {}};
}

void JobPrinter::PrintLine(std::string_view text) {
    if (!job_) BeginJob("REPORT");
    job_->lines.emplace_back(text);
}

void JobPrinter::FormFeed() {
    PrintLine("\f");
}

std::string JobPrinter::EndJob() {
    std::string error;
    std::swap(error, earlierError_);
    if (!job_) return error;
    PrintJob job = std::move(*job_);
    job_.reset();
    // A report that printed nothing makes no job.
    if (job.lines.empty()) return error;
    std::string delivered = Deliver(job);
    return error.empty() ? delivered : error;
}

std::string FileErrorText(const std::string& name, DosError error) {
    switch (error) {
        case DosError::PathNotFound:
            return name + ": PATH NOT FOUND";
        case DosError::AccessDenied:
            return name + ": ACCESS DENIED";
        case DosError::DiskFull:
            return name + ": DISK FULL";
        default:
            return name + ": CANNOT BE WRITTEN (ERROR " + std::to_string(DosErrorNumber(error)) +
                   (error.SystemError() ? ": " + SystemErrorWords(error.SystemError()) : "") + ")";
    }
}
