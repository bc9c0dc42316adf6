#include "platform/lpt_printer.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

LptPrinter::LptPrinter(std::string workingDirectory) : path_(workingDirectory + "/LPT1.PRN") {}

int LptPrinter::Status() {
    constexpr int Selected = 0x10, NotBusy = 0x80, IoError = 0x08;
    // A printout that cannot reach the file must not look as if it had been printed.
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    if (!f) return Selected | NotBusy | IoError;
    std::fclose(f);
    return Selected | NotBusy;
}

void LptPrinter::PrintLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    Append(line);
}

void LptPrinter::FormFeed() {
    Append("\f\r\n");
}

void LptPrinter::Append(std::string_view bytes) {
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    if (!f) throw std::system_error(errno, std::generic_category(), "LPT1.PRN");
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    int error = written == bytes.size() ? 0 : errno;
    if (std::fclose(f) != 0 && error == 0) error = errno;
    if (error != 0 || written != bytes.size())
        throw std::system_error(error ? error : EIO, std::generic_category(), "LPT1.PRN");
}
