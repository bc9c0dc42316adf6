// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/new_station.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "base/text.h"
#include "console/kit.h"
#include "formats/call_sign.h"
#include "formats/destination_name.h"
#include "formats/device_settings.h"
#include "formats/station_config.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/station_lock.h"
#include "store/message_log.h"

namespace {

// The fixed tail of the destination list: the dispositions, PHONED last.
constexpr std::array<const char*, DestinationTailSize> Dispositions = {"FILED", "MAILED", "PHONED"};
constexpr const char* FirstKeepFile = "#KEEPTFC.001";
// The devices as tfcdesk takes them when nothing is set, written out to be changed.
constexpr const char* DevicesText =
    "# Where tfcdesk prints and how it sounds (see the README); a setting left out\r\n"
    "# keeps its default.  printer = spooler, pdf or file: by default the spooler\r\n"
    "# where the system has one, else pdf.\r\n"
    "sound = alsa\r\n"
    "sound_device = default\r\n"
    "volume = 25\r\n";
// The set-up screen shows the size in seven characters (999,000); below 10 thousand
// bytes a month's refiles would use up the 999 extensions.
constexpr int MinKeepKilobytes = 10;
constexpr int MaxKeepKilobytes = 999;

[[noreturn]] void EndUnwritten(Console& ctx) {
    Screen& s = ctx.screen;
    s.Clear();
    SetTextColours(ctx);
    s.PrintLine("NO STATION HAS BEEN MADE.  NOTHING HAS BEEN WRITTEN.");
    EndProgram(ctx, 1);
}

// The prompt in prompt colours, then the answer in text colours with the line editor;
// Enter alone takes the default. Esc, or a Backspace on the empty answer, leaves.
std::string Ask(Console& ctx, const std::string& prompt, std::string_view byDefault = {}) {
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    s.Print(prompt);
    if (!byDefault.empty()) s.Print(" [" + std::string(byDefault) + "]");
    s.Print(": ");
    SetTextColours(ctx);
    std::string value;
    EditLine(ctx, value);
    if (IsEscape(value)) EndUnwritten(ctx);
    std::string answer = Trim(ApplyBackspaces(value));
    // The editor's cursor goes; a default taken stands where it was.
    s.Print(answer.empty() && !byDefault.empty() ? std::string(byDefault) : " ");
    s.EndLine();
    return answer.empty() ? std::string(byDefault) : answer;
}

// True when there is no fault; else the fault is shown under the answer, to be asked again.
bool Accepted(Console& ctx, std::string_view fault) {
    if (fault.empty()) return true;
    AlarmTone(ctx);
    SetPromptColours(ctx);
    ctx.screen.PrintLine("  " + std::string(fault));
    return false;
}

std::string CallSignFault(std::string_view call) {
    if (call.empty()) return "THE STATION NEEDS ITS CALL SIGN.";
    if (!std::all_of(call.begin(), call.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return "A CALL SIGN HOLDS ONLY LETTERS AND DIGITS.";
    // Log records and the station of origin hold seven characters.
    if (call.size() > 7) return "A CALL SIGN HAS 7 CHARACTERS AT MOST.";
    if (IsValidCallSign(call)) return {};
    std::string fault = "A CALL SIGN BEGINS WITH ";
    for (size_t i = 0; i < CallSignPrefixes.size(); ++i) {
        if (i > 0) fault += i + 1 < CallSignPrefixes.size() ? ", " : " OR ";
        fault += CallSignPrefixes[i];
    }
    return fault + ".";
}

std::string InitialsFault(std::string_view initials) {
    bool letters = !initials.empty() && initials.size() <= 3 &&
                   std::all_of(initials.begin(), initials.end(),
                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    if (letters || initials == "---") return {};
    return "INITIALS ARE 1 TO 3 LETTERS, OR --- TO BE ASKED FOR THEM AT EVERY REFILE.";
}

// A directory of this machine; the program directory must not hold a station already.
std::string DirectoryFault(Console& ctx, const std::string& directory, bool program) {
    // The directory becomes a line of TFC.CFN, whose reader ends a value at a comma.
    if (directory.find(',') != std::string::npos) return "TFC.CFN CANNOT HOLD A COMMA HERE.";
    if (std::any_of(directory.begin(), directory.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return "ONLY PRINTABLE CHARACTERS CAN BE USED.";
    if (IsDrivePath(directory))
        return "A DRIVE LETTER MEANS NOTHING HERE: NAME A DIRECTORY OF THIS MACHINE.";
    std::string host = HostPath(ctx.workingDirectory, directory);
    long long size = 0;
    if (ReadFileSize(host, size) == DosError::None && !IsDirectory(host))
        return "THAT IS A FILE, NOT A DIRECTORY.";
    if (!program || !IsDirectory(host)) return {};
    if (FileExists(HostPath(ctx.workingDirectory, DosPath(directory, StationConfigFileName))))
        return "ANOTHER STATION'S TFC.CFN IS THERE.";
    std::vector<std::string> names;
    // Records not seen in part of a listing could be taken for none.
    if (DosError error = ListFileNames(host, names); error != DosError::None) {
        // One row of the screen.
        const std::string said = "ITS FILES CANNOT BE LISTED: ";
        return said + DosErrorWords(error, 79 - said.size()) + ".";
    }
    for (const std::string& name : names) {
        std::string upper = Upper(name);
        bool records = upper == MessageLogName || upper.starts_with("#KEEPTFC.");
        if (records && ReadFileSize(host + "/" + name, size) == DosError::None && size > 0)
            return "A STATION'S RECORDS ARE THERE (" + upper + "): THEY ARE NEVER WRITTEN OVER.";
    }
    return {};
}

// A directory as TFC.CFN holds it: without a trailing backslash.
std::string AskDirectory(Console& ctx, const std::string& prompt, std::string_view byDefault,
                         bool program) {
    std::string directory;
    do {
        directory = Ask(ctx, prompt, byDefault);
        while (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/'))
            directory.pop_back();
    } while (!Accepted(ctx, DirectoryFault(ctx, directory, program)));
    return directory;
}

// The first letter of the answer, which must be one of choices.
char AskLetter(Console& ctx, const std::string& prompt, std::string_view choices,
               std::string_view byDefault) {
    for (;;) {
        std::string answer = Upper(Ask(ctx, prompt, byDefault));
        if (answer.size() >= 1 && choices.find(answer[0]) != std::string_view::npos &&
            std::all_of(answer.begin(), answer.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            return answer[0];
        std::string fault = "ANSWER ";
        for (size_t i = 0; i < choices.size(); ++i) {
            if (i > 0) fault += " OR ";
            fault += choices[i];
        }
        Accepted(ctx, fault + ".");
    }
}

int AskKeepKilobytes(Console& ctx) {
    const std::string range = "A WHOLE NUMBER FROM " + std::to_string(MinKeepKilobytes) + " TO " +
                              std::to_string(MaxKeepKilobytes) + " IS NEEDED.";
    for (;;) {
        std::string answer = Ask(ctx, "LARGEST KEEP FILE, IN THOUSANDS OF BYTES", "100");
        bool digits = answer.size() <= 3 && std::all_of(answer.begin(), answer.end(), [](char c) {
                          return std::isdigit(static_cast<unsigned char>(c));
                      });
        int value = digits ? std::stoi(answer) : 0;
        if (value >= MinKeepKilobytes && value <= MaxKeepKilobytes) return value;
        Accepted(ctx, range);
    }
}

DestinationList AskDestinations(Console& ctx) {
    Screen& s = ctx.screen;
    DestinationList tail;
    for (const char* name : Dispositions) tail.push_back({name, 0});
    DestinationList names;
    SetPromptColours(ctx);
    s.PrintLine("DESTINATION NAMES, ONE A LINE (7 CHARACTERS MAX.); ENTER ALONE ENDS THE LIST.");
    SetTextColours(ctx);
    s.PrintLine("FILED, MAILED AND PHONED, THE DISPOSITIONS, COME AFTER THEM BY THEMSELVES.");
    while (names.size() + tail.size() < MaxDestinations) {
        std::string name = Upper(Ask(ctx, "DESTINATION " + std::to_string(names.size() + 1)));
        if (name.empty()) break;
        DestinationList all = names;
        all.insert(all.end(), tail.begin(), tail.end());
        if (Accepted(ctx, DestinationNameFault(all, name))) names.push_back({name, 0});
    }
    if (names.size() + tail.size() == MaxDestinations) {
        SetPromptColours(ctx);
        s.PrintLine("THE MAXIMUM NUMBER (70) OF DESTINATION FILES IS REACHED.");
    }
    names.insert(names.end(), tail.begin(), tail.end());
    SortDestinations(names);
    return names;
}

StationConfig AskStation(Console& ctx) {
    StationConfig c;
    do c.stationCall = Upper(Ask(ctx, "STATION CALL SIGN"));
    while (!Accepted(ctx, CallSignFault(c.stationCall)));
    do c.operatorInitials = Upper(Ask(ctx, "OPERATOR'S INITIALS (--- TO ASK AT EVERY REFILE)"));
    while (!Accepted(ctx, InitialsFault(c.operatorInitials)));
    c.programDirectory = AskDirectory(ctx, "PROGRAM DIRECTORY (LOG AND KEEP FILES)", ".", true);
    c.trafficDirectory = AskDirectory(ctx, "TRAFFIC DIRECTORY", "TRAFFIC", false);
    c.settings.soundOn = AskLetter(ctx, "SOUND ON (Y/N)", "YN", "Y") == 'Y' ? -1 : 0;
    ctx.settings.soundOn = c.settings.soundOn;
    c.settings.displayMode = AskLetter(ctx, "COLOUR OR MONOCHROME SCREEN (C/M)", "CM", "C");
    // Yellow prompts and white text on blue, or bright and plain white on black.
    bool colour = c.settings.displayMode == "C";
    c.settings.promptColour = colour ? 14 : 15;
    c.settings.textColour = 7;
    c.settings.backgroundColour = colour ? 1 : 0;
    c.maxKeepFileKilobytes = AskKeepKilobytes(ctx);
    c.maxKeepFileBytes = c.maxKeepFileKilobytes * 1000;
    c.destinations = AskDestinations(ctx);
    c.reservedLine4 = "NONE";
    c.reservedLine6 = "NONE";
    c.keepFileExtension = "001";
    // As monthend re-arms it: the title greets the first five start-ups.
    c.titleShowingsLeft = 5;
    return c;
}

void ShowSummary(Console& ctx, const StationConfig& c) {
    Screen& s = ctx.screen;
    s.Clear();
    SetPromptColours(ctx);
    s.PrintLine("THE NEW STATION");
    s.PrintLine();
    std::string names;
    for (const Destination& d : c.destinations) names += d.name + " ";
    const std::pair<const char*, std::string> rows[] = {
        {"CALL SIGN", c.stationCall},
        {"OPERATOR'S INITIALS", c.operatorInitials},
        {"PROGRAM DIRECTORY", c.programDirectory},
        {"TRAFFIC DIRECTORY", c.trafficDirectory},
        {"SOUND", c.settings.soundOn != 0 ? "ON" : "OFF"},
        {"SCREEN", c.settings.displayMode == "C" ? "COLOUR" : "MONOCHROME"},
        {"LARGEST KEEP FILE", std::to_string(c.maxKeepFileKilobytes) + " THOUSAND BYTES"},
        {"DESTINATIONS", names},
    };
    for (const auto& [label, value] : rows) {
        SetPromptColours(ctx);
        std::string padded = label;
        padded.resize(21, ' ');
        s.Print(padded);
        SetTextColours(ctx);
        s.PrintLine(value);
    }
    s.PrintLine();
}

// A new file, whole or not at all; one made meanwhile is never replaced (FileExists).
DosError CreateWhole(const std::string& path, const std::string& text) {
    std::string fresh = path + ".NEW";
    DosError error = ReplaceFile(fresh, text);
    if (error == DosError::None) error = RenameFile(fresh, path);
    if (error != DosError::None) (void)RemoveFile(fresh);
    return error;
}

// The files of the station, the configuration last: a station half made (a full disk)
// has no TFC.CFN, and a new run makes it whole, keeping the empty files already there.
// On an error failed names what could not be made.
DosError WriteStation(Console& ctx, const StationConfig& c, std::string& failed) {
    const WorkingDirectory& wd = ctx.workingDirectory;
    for (const std::string* directory : {&c.programDirectory, &c.trafficDirectory}) {
        failed = *directory;
        if (DosError error = MakeDirectory(HostPath(wd, *directory)); error != DosError::None)
            return error;
    }
    for (const char* name : {MessageLogName, FirstKeepFile}) {
        failed = DosPath(c.programDirectory, name);
        if (DosError error = CreateFileIfMissing(HostPath(wd, failed)); error != DosError::None)
            return error;
    }
    // A DEVICES.CFG made for the station beforehand stays as it is.
    failed = DeviceSettingsFileName;
    if (!FileExists(HostPath(wd, DeviceSettingsFileName)))
        if (DosError error = CreateWhole(HostPath(wd, DeviceSettingsFileName), DevicesText);
            error != DosError::None)
            return error;
    failed = StationConfigFileName;
    return CreateWhole(HostPath(wd, StationConfigFileName), FormatStationConfig(c));
}

// The last question takes the key alone, as every yes or no of the programs does; Esc
// leaves as at any question.
bool AskToMake(Console& ctx) {
    Screen& s = ctx.screen;
    SetPromptColours(ctx);
    s.Print("MAKE THE STATION (Y/N): ");
    SetBlinkingTextColours(ctx);
    s.Print("_");
    s.Locate(s.Row(), s.Column() - 1);
    for (;;) {
        Key key = ReadKey(ctx);
        char answer = UpperChar(key);
        if (IsEsc(key)) return false;
        if (answer == 'Y' || answer == 'N') {
            SetTextColours(ctx);
            s.Print(std::string(1, answer));
            s.EndLine();
            return answer == 'Y';
        }
        AlarmTone(ctx);
    }
}

[[noreturn]] void RefuseExistingStation(Console& ctx) {
    Screen& s = ctx.screen;
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.PrintLine("A STATION IS SET UP HERE ALREADY: THIS DIRECTORY HOLDS TFC.CFN.");
    SetTextColours(ctx);
    s.PrintLine("TFCSETUP NEVER WRITES OVER A STATION.  NOTHING HAS BEEN CHANGED.");
    s.PrintLine("'tfcsetup --check' LISTS WHAT THE STATION HOLDS.");
    EndProgram(ctx, 1);
}

}  // namespace

void RunNewStation(Console& ctx) {
    Screen& s = ctx.screen;
    SetTextColours(ctx);
    s.Clear();
    if (FileExists(HostPath(ctx.workingDirectory, StationConfigFileName)))
        RefuseExistingStation(ctx);
    SetPromptColours(ctx);
    s.PrintLine("A NEW STATION IN " + FullPath(ctx.workingDirectory.path));
    SetTextColours(ctx);
    s.PrintLine("TFC.CFN, AN EMPTY MESSAGE LOG AND KEEP FILE, AND THE TRAFFIC DIRECTORY ARE");
    s.PrintLine("MADE FROM THE ANSWERS.  Esc LEAVES AT ANY QUESTION, WRITING NOTHING.");
    s.PrintLine();
    StationConfig config;
    try {
        config = AskStation(ctx);
        ShowSummary(ctx, config);
        if (!AskToMake(ctx)) EndUnwritten(ctx);
    } catch (const ProgramEnd&) {
        // Left at a question (Esc, a hang-up): the lock's file goes too, while the lock is
        // still held, so that a directory left without a station is left as it was found.
        (void)RemoveFile(HostPath(ctx.workingDirectory, StationLockFileName));
        throw;
    }
    std::string failed;
    if (DosError error = WriteStation(ctx, config, failed); error != DosError::None) {
        s.Clear();
        AlarmTone(ctx);
        SetPromptColours(ctx);
        s.Print("THE STATION COULD NOT BE MADE: " + failed + ": ");
        if (error == DosError::FileExists)
            s.PrintLine("IT HAS BEEN MADE MEANWHILE, AND IS LEFT AS IT IS");
        else
            ReportWriteError(ctx, error);
        SetTextColours(ctx);
        s.PrintLine("THERE IS NO TFC.CFN, SO NO STATION; WHAT WAS MADE BEFORE IS EMPTY.");
        s.PrintLine("PUT RIGHT THE CAUSE AND RUN 'tfcsetup' AGAIN.");
        EndProgram(ctx, 1);
    }
    // Between runs the station's own files are read-only, as tfcdesk leaves them.
    for (const std::string& dosPath :
         {std::string(StationConfigFileName), DosPath(config.programDirectory, MessageLogName),
          DosPath(config.programDirectory, FirstKeepFile)})
        SetFileProtection(ctx, dosPath, 'R', ReportDosError);
    SetPromptColours(ctx);
    s.PrintLine("THE STATION " + config.stationCall + " HAS BEEN MADE.");
    SetTextColours(ctx);
    s.PrintLine("START 'tfcdesk' IN THIS DIRECTORY TO HANDLE ITS TRAFFIC.");
    EndProgram(ctx, 0);
}
