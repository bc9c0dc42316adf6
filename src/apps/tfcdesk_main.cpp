#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "console/kit.h"
#include "formats/device_settings.h"
#include "platform/alsa_speaker.h"
#include "platform/files.h"
#include "platform/lpt_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/pdf_printer.h"
#include "platform/real_speaker.h"
#include "platform/spooler_printer.h"
#include "platform/system_clock.h"
#include "shell/shell.h"

namespace {

// The run-time error report: one line with the error's number and text, left on
// the screen as the program ends. System errors keep the DOS number the screens use.
void ReportRunTimeError(Context& ctx, int number, const std::string& text) {
    if (ctx.screen.Column() != 1) ctx.screen.EndLine();
    ctx.screen.PrintLine("RUN-TIME ERROR " + std::to_string(number) + ": " + text);
    ctx.terminal.Present(ctx.screen);
}

std::unique_ptr<Printer> OpenPrinter(const DeviceSettings& settings, Clock& clock) {
    PrinterChoice choice =
        settings.printer.value_or(SpoolerPresent() ? PrinterChoice::Spooler : PrinterChoice::Pdf);
    switch (choice) {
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

}  // namespace

int main() {
    try {
        DeviceSettings devices;
        // A wrong setting stops the program before it takes the terminal, so that the
        // message stays readable.
        if (std::string wrong = LoadDeviceSettings(".", devices); !wrong.empty()) {
            std::fprintf(stderr, "tfcdesk: %s\n", wrong.c_str());
            return 2;
        }
        SystemClock clock;
        std::unique_ptr<Printer> printer = OpenPrinter(devices, clock);
        NcursesTerminal terminal;
        std::unique_ptr<Speaker> speaker = OpenSpeaker(devices, terminal, clock);
        Context ctx(terminal, *speaker, *printer, clock);
        ctx.workingDirectory = ".";
        int exitCode = 2;
        try {
            RunTfcdesk(ctx);
            exitCode = 0;
        } catch (const ProgramEnd& end) {
            exitCode = end.exitCode;
        } catch (const std::filesystem::filesystem_error& e) {
            ReportRunTimeError(ctx, DosErrorCode(e.code().value()), e.what());
        } catch (const std::system_error& e) {
            ReportRunTimeError(ctx, DosErrorCode(e.code().value()), e.what());
        } catch (const std::bad_alloc&) {
            ReportRunTimeError(ctx, 8, "OUT OF MEMORY");
        } catch (const std::exception& e) {
            ReportRunTimeError(ctx, 31, e.what());
        }
        // The terminal is given back first, then the last screen is written to it.
        terminal.End();
        // A report cut short by the end of the program still reaches the paper.
        if (std::string error = printer->EndJob(); !error.empty())
            std::fprintf(stderr, "tfcdesk: %s\n", error.c_str());
        return exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tfcdesk: %s\n", e.what());
        return 2;
    }
}
