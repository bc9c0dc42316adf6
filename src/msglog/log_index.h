#pragma once

#include <string>
#include <vector>

// The in-memory search keys of the message log. Entry i of each table (0-based
// here) belongs to record i + 1.
struct LogIndex {
    std::vector<std::string> serialKeys;  // the 5-byte serial number fields as stored
    std::vector<float> dtgKeys;           // ddhhmm of each date-time group; 0 when voided
    std::vector<int> recordNumbers;
    int trafficCount = 0;
    bool indexLoaded = false;
};
