// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/job_printer.h"

inline constexpr const char* PrintoutFolder = "PRINTOUT";
inline constexpr const char* PrintoutFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Paper as PDF files: one file per job in the folder PRINTOUT of the station, named by
// the report and the time it was printed, on sheets of the system's paper size: the form
// of 66 lines of 80 columns at 6 lines and 10 characters per inch, scaled down to leave
// half an inch on every side, in a font that has every glyph of code page 437. The PDF
// library is loaded with the first report.
class PdfPrinter : public JobPrinter {
  public:
    PdfPrinter(std::string workingDirectory, Clock& clock, std::string fontPath = PrintoutFont)
        : directory_(std::move(workingDirectory)), clock_(clock), font_(std::move(fontPath)) {}
    // Ready when the folder is there (it is made when it is not) and takes files, the
    // font can be read and the PDF library loads.
    int Status() override;

  protected:
    std::string Deliver(const PrintJob& job, std::string& place) override;

  private:
    std::string Folder() const { return directory_ + "/" + PrintoutFolder; }

    std::string directory_;
    Clock& clock_;
    std::string font_;
};

// The pages of a job as a continuous-form printer makes them, a form feed ending a
// page, a page holding 66 lines, a line longer than 80 columns going on in the next;
// but a page with nothing on it, which paper needs to stay aligned, is left out. The
// pages are views of the lines' own characters.
std::vector<std::vector<std::string_view>> PrintedPages(const std::vector<std::string_view>& lines);
