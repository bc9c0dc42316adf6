#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MaxDestinations = 70;
// The last three destinations are the special dispositions; the last one is PHONED.
inline constexpr int DestinationTailSize = 3;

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
    int16_t soundOn = -1;
    std::string displayMode = "C";
    int16_t promptColour = 14;
    int16_t textColour = 7;
    int16_t backgroundColour = 0;
    int16_t reservedLine14 = 0;
    int32_t maxKeepFileKilobytes = 0;
    int32_t maxKeepFileBytes = 0;
    DestinationList destinations;
};
