// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/job_printer.h"

#include "platform/files.h"

// Gathers a report's lines in one growing text and hands them to Deliver as a single job. BeginJob
// opens a job, PrintLine adds to it, and EndJob cuts the text into lines, delivers them and
// empties the buffers for the next.
void JobPrinter::BeginJob(std::string_view report) {
    if (report_) {
        std::string error = EndJob();
        if (!error.empty()) earlierError_ = error;
    }
    report_ = std::string(report);
}

void JobPrinter::PrintLine(std::string_view text) {
    if (!report_) BeginJob("REPORT");
    text_ += text;
    // Offsets stay good when text_ grows and moves; views taken now would not.
    lineEnds_.push_back(text_.size());
}

void JobPrinter::FormFeed() {
    PrintLine("\f");
}

std::string JobPrinter::EndJob() {
    std::string error;
    // Taking the error out of the member means it is told only once.
    std::swap(error, earlierError_);
    place_.clear();
    if (!report_) return error;
    PrintJob job{std::move(*report_), {}};
    report_.reset();
    job.lines.reserve(lineEnds_.size());
    // Lines AB and C leave ends 2 and 3, so the cuts are 0 to 2 and 2 to 3.
    for (size_t start = 0; size_t end : lineEnds_) {
        job.lines.push_back(std::string_view(text_).substr(start, end - start));
        start = end;
    }
    // A report that printed nothing makes no job.
    std::string place, delivered;
    if (!job.lines.empty()) delivered = Deliver(job, place);
    // The text goes once it is on paper: a register's is as large as the log.
    text_ = {};
    lineEnds_ = {};
    if (delivered.empty()) place_ = std::move(place);
    return error.empty() ? delivered : error;
}

std::string FileErrorText(const std::string& name, DosError error) {
    switch (error) {
        case DosError::PathNotFound:
        case DosError::AccessDenied:
            return name + ": " + std::string(DosErrorText(error));
        case DosError::DiskFull:
            return name + ": DISK FULL";
        default:
            return name + ": CANNOT BE WRITTEN (ERROR " + std::to_string(DosErrorNumber(error)) +
                   (error.SystemError() ? ": " + SystemErrorWords(error.SystemError()) : "") + ")";
    }
}
