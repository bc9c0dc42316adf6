// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_files.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "console/kit.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

// The part of the name before the first ".", without trailing blanks, in upper case.
std::string Stem(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem;
}

// The file whose attribute a name of the directory stands for; empty for none.
std::string ProtectedFile(const std::string& name, char mode) {
    std::string stem = Stem(name);
    if (stem == "#KEEPTFC" || stem == "TFCDESK") return name;
    // At quit the live log and configuration are protected, whatever file led to them:
    // MSGLOG.OLD and TFC.CBK stay writable once a start-up has unprotected them.
    if (stem == "MSGLOG") return mode == 'U' ? name : "MSGLOG.DTA";
    if (stem == "TFC") return mode == 'U' ? name : StationConfigFileName;
    if (stem == "MONTHEND" && mode != 'U') return name;
    return {};
}

// A file the start-up could not make writable stays read-only for the whole run: what
// writes to it fails, Q's save of TFC.CFN among them. Said before the menu hides it.
void ReportStillReadOnly(Context& ctx, const std::vector<std::string>& dosPaths) {
    Screen& s = ctx.screen;
    s.Clear();
    AlarmTone(ctx);
    SetPromptColours(ctx);
    s.PrintLine("THE START-UP COULD NOT MAKE THESE FILES WRITABLE; THEY STAY READ-ONLY:");
    SetTextColours(ctx);
    for (const std::string& dosPath : dosPaths) s.PrintLine("  " + Printable(dosPath, 76));
    s.PrintLine();
    s.PrintLine("WHAT THE PROGRAM WRITES TO THEM WILL FAIL (Q CANNOT SAVE A READ-ONLY TFC.CFN).");
    s.PrintLine("END WITH Q, MAKE THEM WRITABLE (chmod u+w), THEN START TFCDESK AGAIN.");
    s.PrintLine();
    WaitAnyKey(ctx);
}

// At the end, below what the last screen says, which stays on the terminal.
void ReportStillWritable(Context& ctx, const std::vector<std::string>& dosPaths) {
    Screen& s = ctx.screen;
    s.ResetWindow();
    int last = ScreenRows;
    while (last > 1 && s.RowText(last).empty()) --last;
    s.Locate(last, 1);
    if (!s.RowText(last).empty()) s.EndLine();
    SetPromptColours(ctx);
    s.PrintLine("THESE FILES COULD NOT BE MADE READ-ONLY AGAIN:");
    SetTextColours(ctx);
    for (const std::string& dosPath : dosPaths) s.PrintLine("  " + Printable(dosPath, 76));
}

}  // namespace

void ProtectProgramFiles(Context& ctx, char mode) {
    const std::string& directory = ctx.config.programDirectory;
    std::vector<std::string> names;
    // A program directory that is not there holds no file to switch; one that cannot be
    // listed is reported as a refused switch is, and the program goes on.
    DosError error = ListFileNames(HostPath(ctx.workingDirectory, directory), names);
    if (error != DosError::None && error != DosError::PathNotFound) ReportDosError(ctx, error);
    // The files left as they were are named once the pass is over, rather than each
    // refusal in the system's words on whatever the screen shows.
    std::vector<std::string> left;
    for (const std::string& name : names) {
        std::string file = ProtectedFile(name, mode);
        if (file.empty()) continue;
        std::string dosPath = DosPath(directory, file);
        SetFileProtection(ctx, dosPath, mode, [](Console&, DosError) {});
        std::string path = HostPath(ctx.workingDirectory, dosPath);
        // A link is left as it is, and so is what it leads to: nothing to report.
        if (FileExists(path) && !IsLink(path) && IsReadOnly(path) == (mode == 'U') &&
            std::find(left.begin(), left.end(), dosPath) == left.end())
            left.push_back(dosPath);
    }
    if (left.empty()) return;
    if (mode == 'U')
        ReportStillReadOnly(ctx, left);
    else
        ReportStillWritable(ctx, left);
}
