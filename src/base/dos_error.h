// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>

// The DOS error codes the station's screens have always reported a refusal with.
enum class DosCode : unsigned char {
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

// Why an operation was refused: its DOS code and, when the system refused it, the cause:
// the system's error number, the operation ("open", "rename") and the path. It compares
// and switches as its code, so that a caller asks only which refusal it was; the screen
// that shows it decides how much of the cause to say. An operation that gives a value as
// well takes it as its last argument and returns this.
// The cause is made only on a failure: the common None costs a pointer test to copy.
class [[nodiscard]] DosError {
  public:
    constexpr DosError(DosCode code = DosCode::None) : code_(code) {}
    // operation is a static text.
    DosError(DosCode code, int systemError, const char* operation, std::string_view path)
        : code_(code), cause_(new Cause{systemError, operation, std::string(path)}) {}
    constexpr DosError(const DosError& other)
        : code_(other.code_), cause_(other.cause_ ? new Cause(*other.cause_) : nullptr) {}
    constexpr DosError(DosError&& other) noexcept
        : code_(other.code_), cause_(std::exchange(other.cause_, nullptr)) {}
    constexpr DosError& operator=(DosError other) noexcept {
        code_ = other.code_;
        std::swap(cause_, other.cause_);
        return *this;
    }
    constexpr ~DosError() { delete cause_; }

    constexpr operator DosCode() const { return code_; }
    // The system's error number, 0 for a refusal the program found itself (a directory
    // where a file should be, a copy that does not match).
    int SystemError() const { return cause_ ? cause_->systemError : 0; }
    // What was tried, and on which path; empty when not known.
    std::string_view Operation() const { return cause_ ? cause_->operation : ""; }
    std::string_view Path() const { return cause_ ? std::string_view(cause_->path) : ""; }

    static const DosError None, FileNotFound, PathNotFound, AccessDenied, InvalidHandle,
        NotEnoughMemory, DataError, ReadFault, GeneralFailure, DiskFull, FileExists;

  private:
    struct Cause {
        int systemError;
        const char* operation;
        std::string path;
    };
    DosCode code_;
    Cause* cause_ = nullptr;
};

inline constexpr DosError DosError::None{DosCode::None};
inline constexpr DosError DosError::FileNotFound{DosCode::FileNotFound};
inline constexpr DosError DosError::PathNotFound{DosCode::PathNotFound};
inline constexpr DosError DosError::AccessDenied{DosCode::AccessDenied};
inline constexpr DosError DosError::InvalidHandle{DosCode::InvalidHandle};
inline constexpr DosError DosError::NotEnoughMemory{DosCode::NotEnoughMemory};
inline constexpr DosError DosError::DataError{DosCode::DataError};
inline constexpr DosError DosError::ReadFault{DosCode::ReadFault};
inline constexpr DosError DosError::GeneralFailure{DosCode::GeneralFailure};
inline constexpr DosError DosError::DiskFull{DosCode::DiskFull};
inline constexpr DosError DosError::FileExists{DosCode::FileExists};

// The number the error is shown with.
constexpr int DosErrorNumber(DosCode code) {
    return static_cast<int>(code);
}

// The words an error is reported with, as DOS took them from its code's low four bits.
constexpr std::string_view DosErrorText(DosCode code) {
    switch (DosErrorNumber(code) & 15) {
        case DosErrorNumber(DosCode::FileNotFound):
            return "FILE NOT FOUND";
        case DosErrorNumber(DosCode::PathNotFound):
            return "PATH NOT FOUND";
        case DosErrorNumber(DosCode::AccessDenied):
            return "ACCESS DENIED";
        default:
            return "UNRECOGNIZED ERROR";
    }
}
