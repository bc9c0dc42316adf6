// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host_path.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>

#include "platform/files.h"

// Turns the station's backslash paths into paths of this system. HostPath tries the path as
// written first, then as a folder below the program directory's drive path, then below the
// directory its drive stands for, and falls back to the path as written. MatchPath does the
// walking in each case, settling one name at a time, so that a later name is looked up in the
// folder already matched. HostPaths matches many names against a single listing.
std::string DosPath(const std::string& directory, const std::string& name) {
    return directory + "\\" + name;
}

namespace {

// The entry among entries whose name equals name without regard to case, or name itself.
std::string MatchName(const std::vector<std::string>& entries, const std::string& name) {
    // An exact match is sought through all entries first, so DATA.TXT is not answered with
    // data.txt when both exist.
    for (const std::string& e : entries)
        if (e == name) return name;
    for (const std::string& e : entries)
        if (::strcasecmp(e.c_str(), name.c_str()) == 0) return e;
    return name;
}

std::string MatchEntry(const std::string& dir, const std::string& name) {
    std::string probe = dir.empty() ? name : dir + "/" + name;
    struct stat st;
    if (::stat(probe.c_str(), &st) == 0) return name;
    // A directory that cannot be listed leaves the name as written.
    std::vector<std::string> entries;
    (void)ListEntryNames(dir, entries);
    return MatchName(entries, name);
}

// A path with "/" separators made a host path: a relative one from base, each name
// matched as it stands or without regard to case.
std::string MatchPath(const std::string& base, const std::string& path) {
    std::string result;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        result = "/";
        pos = 1;
    } else {
        // result is never empty after this, which the back() below relies on.
        result = base.empty() ? "." : base;
    }
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        // The last part ends at the size, so pos becomes size + 1 and the loop stops.
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part != "..") part = MatchEntry(result, part);
        if (result.back() != '/') result += '/';
        result += part;
    }
    return result;
}

// The names of a drive path after its drive letter, without empty ones and ".".
std::vector<std::string> DriveNames(const std::string& dosPath) {
    std::vector<std::string> names;
    // Skips the letter and the colon, so C:\TFC and C:TFC give the same names.
    size_t pos = 2;
    while (pos <= dosPath.size()) {
        size_t end = dosPath.find_first_of("\\/", pos);
        if (end == std::string::npos) end = dosPath.size();
        std::string name = dosPath.substr(pos, end - pos);
        if (!name.empty() && name != ".") names.push_back(name);
        pos = end + 1;
    }
    return names;
}

}  // namespace

bool IsDrivePath(std::string_view dosPath) {
    if (dosPath.size() < 2 || dosPath[1] != ':') return false;
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    return drive >= 'A' && drive <= 'Z';
}

const std::string& DriveDirectory(const WorkingDirectory& workingDirectory,
                                  std::string_view dosPath) {
    static const std::string none;
    if (!IsDrivePath(dosPath)) return none;
    // C: or c: gives index 2; IsDrivePath has already kept the index within 0 to 25.
    return workingDirectory.drives[std::toupper(static_cast<unsigned char>(dosPath[0])) - 'A'];
}

bool DrivePathBelow(const std::string& dosPath, const std::string& driveDirectory,
                    std::string& below) {
    below.clear();
    if (!IsDrivePath(dosPath) || !IsDrivePath(driveDirectory) ||
        std::toupper(static_cast<unsigned char>(dosPath[0])) !=
            std::toupper(static_cast<unsigned char>(driveDirectory[0])))
        return false;
    std::vector<std::string> names = DriveNames(dosPath);
    std::vector<std::string> top = DriveNames(driveDirectory);
    if (top.size() > names.size()) return false;
    // Whole names are compared, so C:\TFCOLD is not below C:\TFC.
    for (size_t i = 0; i < top.size(); ++i)
        if (::strcasecmp(top[i].c_str(), names[i].c_str()) != 0) return false;
    // C:\TFC\DATA\A.DAT against C:\TFC leaves DATA/A.DAT; C:\TFC itself leaves nothing and still
    // counts as below.
    for (size_t i = top.size(); i < names.size(); ++i)
        below += (below.empty() ? "" : "/") + names[i];
    return true;
}

std::string HostPath(const WorkingDirectory& workingDirectory, const std::string& dosPath) {
    std::string path = dosPath;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string asWritten = MatchPath(workingDirectory.path, path);
    if (!IsDrivePath(dosPath)) return asWritten;
    struct stat st;
    if (::stat(asWritten.c_str(), &st) == 0) return asWritten;
    std::string below;
    // An empty programDirectory is no drive path, so this step is then passed over.
    if (DrivePathBelow(dosPath, workingDirectory.programDirectory, below))
        return MatchPath(workingDirectory.path, below);
    const std::string& drive = DriveDirectory(workingDirectory, dosPath);
    if (drive.empty()) return asWritten;
    // A bare C: has no names of its own, so below receives every name of the path; the drive is
    // the same on both sides, so the answer needs no test.
    DrivePathBelow(dosPath, dosPath.substr(0, 2), below);
    return MatchPath(workingDirectory.path, below.empty() ? drive : drive + "/" + below);
}

DosError HostPaths(const WorkingDirectory& workingDirectory, const std::string& dosDirectory,
                   const std::vector<std::string>& names, std::vector<std::string>& paths) {
    paths.clear();
    std::string directory = HostPath(workingDirectory, dosDirectory);
    std::vector<std::string> entries;
    if (DosError error = ListEntryNames(directory, entries);
        error != DosError::None && error != DosError::PathNotFound)
        return error;
    // paths keeps the order of names, one for one.
    for (const std::string& name : names)
        paths.push_back(directory + "/" + MatchName(entries, name));
    return DosError::None;
}
