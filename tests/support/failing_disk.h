#pragma once

#include "platform/files.h"

// The file operations fail as the fault says for as long as this lives.
class FailingDisk {
  public:
    explicit FailingDisk(const FileFault& fault) { SetFileFault(fault); }
    ~FailingDisk() { ClearFileFault(); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
};

// Reads (and looks at a file's size) fail from the n-th on; every read and write moves
// at most piece bytes, so that a file is read in several steps.
inline FileFault ReadsFailFrom(long long n, size_t piece = 0) {
    FileFault fault;
    fault.kinds = FileReads;
    fault.failFrom = n;
    fault.piece = piece;
    return fault;
}

// The run ends before its n-th file change, as a kill would end it.
inline FileFault StopAtChange(long long n) {
    FileFault fault;
    fault.kinds = FileChanges;
    fault.failFrom = n;
    fault.action = FaultAction::Stop;
    return fault;
}

// The n-th file change fails with errnoValue; with onward every later one too, as on a
// disk that refuses every write from then on.
inline FileFault ChangesFailFrom(long long n, int errnoValue = ENOSPC, bool onward = false) {
    FileFault fault;
    fault.kinds = FileChanges;
    fault.failFrom = n;
    fault.onward = onward;
    fault.errnoValue = errnoValue;
    return fault;
}

// Directory reads (the opening, each read of an entry, the look at each entry listed)
// fail with errnoValue from the n-th on.
inline FileFault ListingsFailFrom(long long n, int errnoValue = EIO) {
    FileFault fault;
    fault.kinds = DirectoryReads;
    fault.failFrom = n;
    fault.errnoValue = errnoValue;
    return fault;
}
