#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/station_config.h"
#include "console/screen.h"
#include "msglog/log_index.h"
#include "platform/devices.h"
#include "traffic/word_tokenizer.h"

// The console's shared values.
struct ConsoleState {
    // The key read by the last WaitAnyKey, in upper case.
    char lastKey = 0;
    // Set by the file-open failure reports; callers clear it before an open.
    int fileErrorFlag = 0;
    bool editInProgress = false;
    int editStartColumn = 1;
};

struct MonthEntry {
    const char* abbreviation;
    int days;
};

// Index 0 repeats December so that the month before m is m - 1.
using MonthTable = std::array<MonthEntry, 13>;

// February always has 29 days.
inline constexpr MonthTable MonthsOfTheYear = {{{"DEC", 31},
                                                {"JAN", 31},
                                                {"FEB", 29},
                                                {"MAR", 31},
                                                {"APR", 30},
                                                {"MAY", 31},
                                                {"JUN", 30},
                                                {"JUL", 31},
                                                {"AUG", 31},
                                                {"SEP", 30},
                                                {"OCT", 31},
                                                {"NOV", 30},
                                                {"DEC", 31}}};

// One traffic-on-hand count per destination, kept from one scan to the next.
struct TrafficOnHand {
    std::string name;  // exactly 8 characters
    int flashCount = 0;
    int immediateCount = 0;
    int priorityCount = 0;
    int routineCount = 0;
};

// Everything the commands share. Every command receives it by reference; a test
// builds a fresh one.
struct Context {
    Context(Terminal& terminal, Speaker& speaker, Printer& printer, Clock& clock)
        : terminal(terminal), speaker(speaker), printer(printer), clock(clock) {}

    Terminal& terminal;
    Speaker& speaker;
    Printer& printer;
    Clock& clock;

    // The directory the program was started in, where TFC.CFN lives.
    std::string workingDirectory = ".";

    Screen screen;
    ConsoleState console;
    StationConfig config;
    LogIndex logIndex;
    MonthTable months{};
    int currentMonth = 0;
    WordTokenizer tokenizer;
    std::vector<TrafficOnHand> trafficOnHand;
    int pendingCount = 0;
};
