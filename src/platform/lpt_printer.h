// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/job_printer.h"

// The first parallel printer as the text file LPT1.PRN in the working directory:
// each job is appended whole, lines end CR LF, a form feed is the byte 12 on a line
// of its own.
class LptPrinter : public JobPrinter {
  public:
    explicit LptPrinter(std::string workingDirectory);
    // Selected and ready, or an I/O error when the file cannot be written.
    int Status() override;

  protected:
    std::string Deliver(const PrintJob& job, std::string& place) override;

  private:
    std::string path_;
};
