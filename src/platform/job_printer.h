// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_error.h"
#include "platform/devices.h"

// The status bytes of the real printers: selected and not busy, and the same with an
// I/O error.
inline constexpr int PrinterReady = 0x90;
inline constexpr int PrinterFailed = 0x98;

// Why a printout could not be written to the named file.
std::string FileErrorText(const std::string& name, DosError error);

// One report as the printer got it; a line "\f" is a form feed. The lines stand in the
// printer's keeping until the job has been delivered.
struct PrintJob {
    std::string report;
    std::vector<std::string_view> lines;
};

// A printer that keeps a report's lines until the report ends and then puts them on
// paper in one piece. A line that comes outside a job begins one; a job begun while
// another is open ends that one first.
class JobPrinter : public Printer {
  public:
    void BeginJob(std::string_view report) override;
    void PrintLine(std::string_view text) override;
    void FormFeed() override;
    std::string EndJob() override;
    std::string LastJobPlace() override { return place_; }

  protected:
    // Puts one whole job on paper: empty when it went, with where it went in place,
    // else why it did not.
    virtual std::string Deliver(const PrintJob& job, std::string& place) = 0;

  private:
    // The open job: its name, and its lines one after the other in one text, which a
    // report of thousands of lines fills without a piece of memory for each.
    std::optional<std::string> report_;
    std::string text_;
    std::vector<size_t> lineEnds_;
    std::string place_;
    // Why a job ended by the next one's beginning did not go, told at the next end.
    std::string earlierError_;
};
