// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_files.h"

#include <cctype>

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

}  // namespace

void ProtectProgramFiles(Context& ctx, char mode) {
    const std::string& directory = ctx.config.programDirectory;
    std::vector<std::string> names;
    // A program directory that is not there holds no file to switch; one that cannot be
    // listed is reported as a refused switch is, and the program goes on.
    DosError error = ListFileNames(HostPath(ctx.workingDirectory, directory), names);
    if (error != DosError::None && error != DosError::PathNotFound) ReportDosError(ctx, error);
    for (const std::string& name : names) {
        std::string file = ProtectedFile(name, mode);
        if (!file.empty()) SetFileProtection(ctx, DosPath(directory, file), mode, ReportDosError);
    }
}
