#pragma once

#include <string>

#include "platform/devices.h"

// The first parallel printer as the text file LPT1.PRN in the working directory:
// lines end CR LF, a form feed is the byte 12 on a line of its own.
class LptPrinter : public Printer {
  public:
    explicit LptPrinter(std::string workingDirectory);
    // Selected and ready, or an I/O error when the file cannot be written.
    int Status() override;
    // Throws std::system_error when the line cannot be written.
    void PrintLine(std::string_view text) override;
    void FormFeed() override;

  private:
    void Append(std::string_view bytes);

    std::string path_;
};
