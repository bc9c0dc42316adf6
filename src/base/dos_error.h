// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Why the system refused an operation, by the DOS error code the station's screens
// have always reported it with. An operation that gives a value as well takes it as its
// last argument and returns this.
// The formatter takes the attribute for the name and would join the brace to it.
// clang-format off
enum class [[nodiscard]] DosError {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    // An operation on a file that is not open.
    InvalidHandle = 6,
    NotEnoughMemory = 8,
    // A copy read back that does not hold what was written.
    DataError = 23,
    // A file that opened but could not be read.
    ReadFault = 30,
    // Any other refusal of the system.
    GeneralFailure = 31,
    DiskFull = 39,
    FileExists = 80,
};
// clang-format on

// The number the error is shown with.
constexpr int DosErrorNumber(DosError error) {
    return static_cast<int>(error);
}

// The words an error is reported with, as DOS took them from its code's low four bits.
constexpr std::string_view DosErrorText(DosError error) {
    switch (DosErrorNumber(error) & 15) {
        case DosErrorNumber(DosError::FileNotFound):
            return "FILE NOT FOUND";
        case DosErrorNumber(DosError::PathNotFound):
            return "PATH NOT FOUND";
        case DosErrorNumber(DosError::AccessDenied):
            return "ACCESS DENIED";
        default:
            return "UNRECOGNIZED ERROR";
    }
}
