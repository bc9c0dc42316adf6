// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/console_settings.h"

inline constexpr int MaxDestinations = 70;
// The last three destinations are the special dispositions; the last one is PHONED.
inline constexpr int DestinationTailSize = 3;

// The configuration file, in the working directory.
inline constexpr const char* StationConfigFileName = "TFC.CFN";
// What the programs add where there is no TFC.CFN.
inline constexpr const char* NoStationYet = "THIS IS NO STATION YET; 'tfcsetup' MAKES ONE.";

struct Destination {
    std::string name;
    int16_t sentCount = 0;
};

using DestinationList = std::vector<Destination>;

// The in-memory form of TFC.CFN.
struct StationConfig {
    std::string stationCall;
    std::string programDirectory;
    std::string trafficDirectory;
    std::string reservedLine4;
    std::string operatorInitials = "   ";
    std::string reservedLine6;
    std::string keepFileExtension = "001";
    int32_t titleShowingsLeft = 0;
    // soundOn, displayMode and the three colours, in their places in the file.
    ConsoleSettings settings;
    int16_t reservedLine14 = 0;
    int32_t maxKeepFileKilobytes = 0;
    int32_t maxKeepFileBytes = 0;
    DestinationList destinations;
};

// The directory a traffic file named by the operator lies in: the keep files lie with
// the log in the program directory, every other traffic file in the traffic directory.
const std::string& TrafficFileDirectory(const StationConfig& config, std::string_view name);

// What the text of TFC.CFN gave. When valid is false the file is damaged and the
// config holds what was read up to the damage.
struct ParsedStationConfig {
    StationConfig config;
    // The tenth value, displayMode, was read: monthend tells an old layout by it.
    bool displayModeRead = false;
    // The three colour lines were read: the error screen can use the station's colours.
    bool coloursRead = false;
    // Every destination was read, but the last is not PHONED.
    bool lastNotPhoned = false;
    bool valid = false;
};

// tfcdesk keeps the destinations sorted; monthend writes them back as it read them.
enum class DestinationOrder { Sorted, AsRead };

// Reads the lines of TFC.CFN; a valid result has maxKeepFileBytes set and its
// destinations sorted unless they are asked for as read.
ParsedStationConfig ParseStationConfig(const std::vector<std::string>& lines,
                                       DestinationOrder order = DestinationOrder::Sorted);

// How a destination line is laid out: tfcdesk writes "DALLAS ,       0 ", monthend
// "DALLAS,        0 ". Both put the count in the next 14-column print zone.
enum class DestinationLayout { BlankBeforeComma, CommaAfterName };

// The whole file, CR LF line ends, destinations in list order.
std::string FormatStationConfig(const StationConfig& config,
                                DestinationLayout layout = DestinationLayout::BlankBeforeComma);

// Sorts the names ahead of the fixed tail; the tail stays where it is.
void SortDestinations(DestinationList& list);
