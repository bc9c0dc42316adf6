// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// One program at a time on a station: tfcdesk, monthend and tfcsetup each hold an
// exclusive lock on TFC.LCK beside TFC.CFN while they run. The lock decides, not the
// file: the kernel drops it when its program ends, however it ends, so that one left by
// a crash never blocks. The file only tells a second program who holds the station.
inline constexpr const char* StationLockFileName = "TFC.LCK";

// Who holds the station, as the holder's file says; a part it does not say is empty.
struct LockHolder {
    std::string program;
    std::string processId;
    std::string terminal;
    std::string since;
};

enum class LockResult {
    Held,     // this program holds the station
    InUse,    // another program does
    NotHere,  // the filesystem takes no lock (or the file cannot be opened)
};

class StationLock {
  public:
    StationLock() = default;
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;
    // Closing the file lets go of the lock.
    ~StationLock();

    // Takes the lock on the file, without waiting. Held: the file then says who holds
    // it, this program, since then. InUse: holder gets what the file says (read as data:
    // a few kilobytes at most). NotHere: reason says why, in the system's words.
    LockResult Take(const std::string& hostPath, const std::string& program,
                    const std::string& since, LockHolder& holder, std::string& reason);

  private:
    int fd_ = -1;
};
