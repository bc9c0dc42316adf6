// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A CUPS scheduler of the test's own, on a socket in a temporary directory, with one
// queue TFCTEST (the default destination) whose backend writes each job to a file in
// OutFolder(). The test process, and what it starts, speak to it through CUPS_SERVER.
class PrivateCups {
  public:
    // Why a private scheduler cannot run here, or empty when it can.
    static std::string Missing();

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool Running() const { return running_; }
    std::string Socket() const { return dir_ + "/cups.sock"; }
    std::string OutFolder() const { return dir_ + "/out"; }
    // The text of the job numbered so, once the backend has written it all; empty when it
    // has not after some seconds.
    std::string WaitForJob(int number) const;
    // Runs a CUPS command (lpadmin, cupsreject, ...) against the scheduler; true on success.
    bool Command(const std::vector<std::string>& argv) const;
    void Stop();

  private:
    std::string dir_;
    int pid_ = -1;
    bool running_ = false;
};
