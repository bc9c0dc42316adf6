// SPDX-License-Identifier: GPL-3.0-or-later
// TFC.CFN as any editor may leave it: the reader never fails on it, and whatever it
// accepts is written so that the next start reads back the same configuration.

#include <tuple>

#include "formats/station_config.h"
#include "fuzz_support.h"

namespace {

// Ties references rather than copies, so the configuration must outlive the tuple. Destinations
// are left out and go through SameDestinations; a field added to StationConfig is compared only
// once it is listed here.
auto Fields(const StationConfig& c) {
    return std::tie(c.stationCall, c.programDirectory, c.trafficDirectory, c.reservedLine4,
                    c.operatorInitials, c.reservedLine6, c.keepFileExtension, c.titleShowingsLeft,
                    c.settings.soundOn, c.settings.displayMode, c.settings.promptColour,
                    c.settings.textColour, c.settings.backgroundColour, c.reservedLine14,
                    c.maxKeepFileKilobytes, c.maxKeepFileBytes);
}

bool SameDestinations(const DestinationList& a, const DestinationList& b) {
    // Equal sizes keep b[i] in range below; order counts, so the same names rearranged differ.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].sentCount != b[i].sentCount) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParsedStationConfig parsed = ParseStationConfig(TextLines(InputText(data, size)));
    if (!parsed.valid) return 0;
    const StationConfig& c = parsed.config;
    FUZZ_CHECK(parsed.coloursRead);
    FUZZ_CHECK(c.operatorInitials.size() == 3);
    FUZZ_CHECK(!c.destinations.empty() && c.destinations.size() <= MaxDestinations);
    FUZZ_CHECK(c.destinations.back().name == "PHONED");
    // The LL suffix widens the product: 3000000 kilobytes give 3000000000 bytes, more than a
    // 32-bit int holds.
    FUZZ_CHECK(static_cast<long long>(c.maxKeepFileBytes) == c.maxKeepFileKilobytes * 1000LL);

    std::string written = FormatStationConfig(c);
    ParsedStationConfig again = ParseStationConfig(TextLines(written));
    FUZZ_CHECK(again.valid);
    FUZZ_CHECK(Fields(again.config) == Fields(c));
    FUZZ_CHECK(SameDestinations(again.config.destinations, c.destinations));
    // Comparing text byte for byte also catches a written difference in anything Fields does not
    // list.
    FUZZ_CHECK(FormatStationConfig(again.config) == written);
    return 0;
}
