// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/dos_error.h"
#include "station/context.h"
#include "support/devices.h"

// The size of a file, or none when it cannot be looked at.
std::optional<long long> SizeOf(const std::string& hostPath);
// A failed expectation shows an error by its number.
inline void PrintTo(DosError error, std::ostream* os) {
    *os << "DosError " << DosErrorNumber(error);
}

// A station in a fresh temporary directory: the working directory holds TFC.CFN
// and is the program directory ("."), the traffic directory is "TRAFFIC". The
// context's configuration is filled in memory with the same values, so a command
// can run without a load; the devices are the test doubles.
class TestStation {
  public:
    TestStation();
    ~TestStation();
    TestStation(const TestStation&) = delete;
    TestStation& operator=(const TestStation&) = delete;

    // The lines of a standard TFC.CFN with these destinations ahead of the tail
    // FILED, MAILED, PHONED (every count 0).
    static std::vector<std::string> ConfigLines(const std::vector<std::string>& names = {});
    // Writes TFC.CFN from lines (CR LF after each).
    void WriteConfig(const std::vector<std::string>& lines);
    // The in-memory configuration the standard file holds.
    static StationConfig StandardConfig(const std::vector<std::string>& names = {});
    // Puts these destinations (ahead of the standard tail) into the in-memory configuration.
    void UseDestinations(const std::vector<std::string>& names);

    // Paths relative to the station directory.
    std::string Path(const std::string& relative) const { return dir + "/" + relative; }
    void WriteFile(const std::string& relative, const std::string& contents);
    // Lines joined with CR LF, a CR LF after the last.
    void WriteLines(const std::string& relative, const std::vector<std::string>& lines);
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Every file under the station's directory by its relative path, with its bytes.
    std::map<std::string, std::string> AllFiles() const;
    // Makes the station's directory hold what the other's holds, with the same
    // permissions and times of last change, and nothing else.
    void CopyFilesOf(const TestStation& other);

    Screen& screen() { return ctx.screen; }
    // The text of one row, trailing blanks removed.
    std::string Row(int row) const { return ctx.screen.RowText(row); }

    std::string dir;
    VirtualClock clock;
    ScriptedTerminal keys{clock};
    RecordingSpeaker speaker{clock};
    CapturingPrinter printer;
    Context ctx{keys, speaker, printer, clock};
};

// A traffic file the station holds out of its traffic directory, at ELSEWHERE/OUT.TFC and
// at OUT.TFC beside TFC.CFN, with the ways a typed name can lead to it: TRAFFIC/LINK.TFC
// a link to it, TRAFFIC/AWAY a link to its folder, TRAFFIC/SUB a folder, and drive C:
// standing for ELSEWHERE. NamesLeadingOut are those names; none names a file of the
// traffic directory.
void PutTrafficOutside(TestStation& st, const std::vector<std::string>& lines);
std::vector<std::string> NamesLeadingOut(const TestStation& st);

// Lines joined with CR LF, each ended by one.
std::string CrLf(const std::vector<std::string>& lines);

// The attributes of a stretch of one row, as runs: "E6x5 B0x3" is five cells of
// yellow (E) on brown (6), then three of light cyan (B) on black (0). Each run is the
// foreground digit (hex), the background digit, "*" when blinking, "x" and the length.
std::string Colours(const Screen& screen, int row, int column = 1, int length = ScreenColumns);
