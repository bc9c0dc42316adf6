// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/devices.h"

#include <cstdio>
#include <string>

#include "base/text.h"
#include "platform/alsa_speaker.h"
#include "platform/lpt_printer.h"
#include "platform/pdf_printer.h"
#include "platform/real_speaker.h"
#include "platform/spooler_printer.h"
#include "store/device_settings_file.h"

namespace {

// The printer of a DEVICES.CFG that names none: the spooler where the system has one,
// else PDF files. Asking the spooler loads its library, so the choice waits for the
// first report.
class DefaultPrinter : public Printer {
  public:
    explicit DefaultPrinter(Clock& clock) : clock_(clock) {}
    int Status() override { return Chosen().Status(); }
    void BeginJob(std::string_view report) override { Chosen().BeginJob(report); }
    void PrintLine(std::string_view text) override { Chosen().PrintLine(text); }
    void FormFeed() override { Chosen().FormFeed(); }
    // A run that printed nothing has no job to end, and asks no spooler.
    std::string EndJob() override { return chosen_ ? chosen_->EndJob() : ""; }
    std::string LastJobPlace() override { return chosen_ ? chosen_->LastJobPlace() : ""; }

  private:
    Printer& Chosen() {
        if (!chosen_) {
            if (SpoolerPresent())
                chosen_ = std::make_unique<SpoolerPrinter>();
            else
                chosen_ = std::make_unique<PdfPrinter>(".", clock_);
        }
        return *chosen_;
    }

    Clock& clock_;
    std::unique_ptr<Printer> chosen_;
};

}  // namespace

std::unique_ptr<Printer> OpenPrinter(const DeviceSettings& settings, Clock& clock) {
    if (!settings.printer) return std::make_unique<DefaultPrinter>(clock);
    switch (*settings.printer) {
        case PrinterChoice::Spooler:
            return std::make_unique<SpoolerPrinter>();
        case PrinterChoice::Pdf:
            return std::make_unique<PdfPrinter>(".", clock);
        case PrinterChoice::TextFile:
            break;
    }
    return std::make_unique<LptPrinter>(".");
}

std::unique_ptr<Speaker> OpenSpeaker(const DeviceSettings& settings, Terminal& terminal,
                                     Clock& clock) {
    if (settings.sound == SoundChoice::Bell) return std::make_unique<RealSpeaker>(terminal, clock);
    return std::make_unique<AlsaSpeaker>(terminal, clock, settings.soundDevice, settings.volume);
}

void TellFailure(const char* program, std::string_view text) {
    std::fprintf(stderr, "%s: %s\n", program, Printable(text, MessageLength).c_str());
}

bool LoadDevices(const char* program, DeviceSettings& settings) {
    std::string wrong = LoadDeviceSettings(".", settings);
    if (!wrong.empty()) TellFailure(program, wrong);
    return wrong.empty();
}
