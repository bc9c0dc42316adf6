// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/job_printer.h"

// lp by its full path: what runs is not for PATH to choose.
inline constexpr const char* SystemLp = "/usr/bin/lp";

// The system's print spooler (CUPS): each job is fed to lp on its standard input, for
// the spooler's default destination, as UTF-8 text of the code page 437 glyphs.
class SpoolerPrinter : public JobPrinter {
  public:
    // The spooler's lp command; a test puts a stand-in there.
    explicit SpoolerPrinter(std::string lpPath = SystemLp) : lp_(std::move(lpPath)) {}
    // Ready when lp is there and the default destination exists and accepts jobs.
    int Status() override;

  protected:
    std::string Deliver(const PrintJob& job, std::string& place) override;

  private:
    std::string lp_;
};

// Whether the system has a spooler with a default destination.
bool SpoolerPresent();
