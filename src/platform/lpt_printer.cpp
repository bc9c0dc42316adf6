// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lpt_printer.h"

#include "platform/files.h"

LptPrinter::LptPrinter(std::string workingDirectory) : path_(workingDirectory + "/LPT1.PRN") {}

int LptPrinter::Status() {
    // A printout that cannot reach the file must not look as if it had been printed.
    AppendFile file;
    return file.OpenPort(path_) == DosError::None ? PrinterReady : PrinterFailed;
}

std::string LptPrinter::Deliver(const PrintJob& job, std::string& place) {
    size_t size = 0;
    for (std::string_view line : job.lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (std::string_view line : job.lines) text.append(line).append("\r\n");
    AppendFile file;
    DosError error = file.OpenPort(path_);
    if (error == DosError::None) error = file.Append(text);
    if (error == DosError::None) error = file.Sync();
    // The ready test may have made the file: its name must reach the disk too.
    if (error == DosError::None) error = SyncDirectoryOf(path_);
    if (error != DosError::None) return FileErrorText("LPT1.PRN", error);
    place = "LPT1.PRN";
    return "";
}
