/*
 * Turns the station's device settings into one concrete printer and one concrete speaker, which
 * the caller owns through their base types.
 */
#include "apps/devices.h"

#include "platform/alsa_speaker.h"
#include "platform/lpt_printer.h"
#include "platform/pdf_printer.h"
#include "platform/real_speaker.h"
#include "platform/spooler_printer.h"

std::unique_ptr<Printer> OpenPrinter(const DeviceSettings& settings, Clock& clock) {
    // A printer set in the settings wins over the default, but value_or evaluates its argument
    // first, so SpoolerPresent() runs either way.
    PrinterChoice choice =
        settings.printer.value_or(SpoolerPresent() ? PrinterChoice::Spooler : PrinterChoice::Pdf);
    switch (choice) {
        case PrinterChoice::Spooler:
            return std::make_unique<SpoolerPrinter>();
        case PrinterChoice::Pdf:
            return std::make_unique<PdfPrinter>(".", clock);
        // Leaves the switch for the return at the end, which also serves any value without a case.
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
