// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "bridge/tfcbridge.h"
#include "support/station.h"

// A station of the destinations AAX9YY, DALLAS and DENVER, on file and in memory.
inline void MakeBridgeStation(TestStation& st) {
    std::vector<std::string> names = {"AAX9YY", "DALLAS", "DENVER"};
    st.WriteConfig(TestStation::ConfigLines(names));
    st.UseDestinations(names);
}

// 2027-01-03 03:34:00 UTC.
inline constexpr std::time_t BridgeNow = 1798947240;

inline TfcbridgeRun Bridge(const TestStation& st, const std::vector<std::string>& args,
                           const BridgeEnvironment& environment = {}) {
    return RunTfcbridge(args, st.dir, BridgeNow, environment);
}

// A message in the station's layout, as another station sends it.
inline std::vector<std::string> SentMessage(const std::string& number, const std::string& to,
                                            const std::string& text = "ONE TWO THREE") {
    return {"DE AAX9ZZ NR " + number,
            "R 211530Z JUL 91",
            "FM AAZ0ZZ",
            "TO " + to,
            "BT",
            text,
            "BT",
            "",
            "NNNN"};
}

// The lines as a text file of LF line ends holds them.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}
