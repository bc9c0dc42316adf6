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
    Held,      // this program holds the station
    InUse,     // another program does
    InTheWay,  // the lock's place holds no plain file of its own, or it cannot be opened
    NotHere,   // the filesystem takes no lock at all
};

// What keeps the lock from being taken where it is InTheWay. A second name is a file
// with more than one: writing the holder would empty the station file it is a name of.
enum class LockObstacle { None, Link, Directory, NotPlainFile, SecondName, NotOpened };

struct LockTaken {
    LockResult result = LockResult::NotHere;
    // Held: this program, since then; InUse: what the holder's file says (read as data: a
    // few kilobytes at most).
    LockHolder holder;
    LockObstacle obstacle = LockObstacle::None;
    // NotHere, and an obstacle NotOpened: why, in the system's words.
    std::string reason;
};

class StationLock {
  public:
    StationLock() = default;
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;
    // Closing the file lets go of the lock.
    ~StationLock();

    // Takes the lock on the file, without waiting and without following a link in its
    // place. Held: the file then says who holds it.
    LockTaken Take(const std::string& hostPath, const std::string& program,
                   const std::string& since);

  private:
    int fd_ = -1;
};
