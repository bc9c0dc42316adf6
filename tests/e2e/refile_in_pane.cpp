// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/refile_in_pane.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "formats/log_record.h"
#include "support/messages.h"

// Each key or line goes out only once the text it answers is on the pane. It returns right after
// the time is entered, without waiting for the refile, so a caller that needs the result must wait
// for it.
void RefileWholeFile(TmuxPane& pane, const std::string& name, const std::string& received) {
    pane.Send("R");
    ASSERT_TRUE(pane.WaitForText("R E F I L E")) << pane.Text();
    pane.Send("F");
    ASSERT_TRUE(pane.WaitForText("INPUT NAME OF DISK FILE CONTAINING EDITED TRAFFIC"))
        << pane.Text();
    pane.Paste(name);
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("TIME RECEIVED (ZULU TIME,form ddhhmm)")) << pane.Text();
    pane.Paste(received);
    pane.Send("Enter");
}

std::vector<std::string> SlowRefileLines(int messages) {
    std::vector<std::string> lines;
    for (int i = 0; i < messages; ++i) {
        std::vector<std::string> m = GoodMessage();
        m[0] = i % 2 ? "*** DENVER" : "*** DALLAS";
        m[1] = "DE AAX9ZZ NR " + std::to_string(1000 + i);
        // Inserted last, so that m[0] and m[1] above still mean the heading and DE lines.
        m.insert(m.begin() + 2, "T AAX2BB");
        lines.insert(lines.end(), m.begin(), m.end());
    }
    return lines;
}

void WaitForLogRecords(const TestStation& st, long long records) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A missing log counts as empty. Running out of time is not reported, so the caller has to
    // check the size itself.
    while (SizeOf(st.Path("MSGLOG.DTA")).value_or(0) < records * LogRecordLength &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
