// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/import.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "base/text.h"
#include "bridge/flmsg_envelope.h"
#include "bridge/flmsg_form.h"
#include "bridge/imported_list.h"
#include "bridge/plain_text.h"
#include "bridge/winlink_message.h"
#include "formats/group_count.h"
#include "formats/traffic_message.h"
#include "platform/files.h"

namespace {

// The refile takes at most this many messages from one file.
constexpr size_t RefileMessages = 100;

// One message read from a source and not yet written. Its kind and identity together are the key
// by which RunImport knows it again, in this run and in later ones.
struct Taken {
    std::string source;  // as shown
    std::string kind;
    std::string identity;
    TrafficMessage message;  // behind an empty flag line
};

struct Source {
    std::string shown;
    std::string path;
    // Lets ReadSource pass over a directory found inside a listed one, while a failure on a file
    // named by the operator is reported.
    bool listed = false;  // found in a directory named
};

// Of the message's lines, without its flag line and the blanks normalising put after them.
std::string Digest(const TrafficMessage& message) {
    // Each byte is mixed in by an exclusive or and a multiplication that wraps at 64 bits, so the
    // order of the bytes counts. The result is remembered from run to run: a change to it would
    // make messages taken in before look new.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 1; i < message.lines.size(); ++i) {
        for (char c : TrimRight(message.lines[i]))
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // The line end is mixed in as well, so that "AB", "C" and "A", "BC" differ.
        hash = (hash ^ '\n') * 1099511628211ull;
    }
    // Sixteen hex digits with leading zeros, and the closing zero byte.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
    return text;
}

void Refused(TfcbridgeRun& run, const Source& source, const std::string& why) {
    Complain(run, source.shown + ": " + why);
}

// Takes the messages of a text; false when one of them was refused.
bool TakeText(const Source& source, std::string_view text, const std::string& kind,
              const std::string& identity, std::vector<Taken>& taken, TfcbridgeRun& run) {
    // Messages that were found are taken even when others in the same text have faults; the result
    // then still tells of the refusal.
    TextMessages found = FindMessages(text);
    // A text of no message at all is refused whole, not listed line by line.
    if (!found.messages.empty() || !found.faults.empty())
        for (const std::string& line : found.dropped)
            Complain(run, source.shown + ": dropped: " + line);
    for (const std::string& fault : found.faults) Refused(run, source, "refused " + fault);
    // Several messages of one mail share its mid, so their place is added: "MID:1", "MID:2". In
    // the braces the values are worked out from left to right, so the digest is made before the
    // message is moved away.
    for (size_t i = 0; i < found.messages.size(); ++i)
        taken.push_back(
            {source.shown, kind,
             identity.empty() ? Digest(found.messages[i]) : identity + ":" + std::to_string(i + 1),
             std::move(found.messages[i])});
    return found.faults.empty();
}

// A mail of no message in the station's layout, as a routine message of its own.
std::string PlainMessage(const WinlinkMessage& mail, std::vector<std::string>& lines) {
    std::string dtg = DateTimeGroupOfWinlinkDate(mail.date);
    // This must come before the number is cut from the group, since substr throws when its start
    // lies past the end.
    if (dtg.empty()) return "no Date: to take the date-time group from";
    std::string from = StationLine(mail.from), to = StationLine(mail.to);
    if (from.empty() || to.empty()) return "no From: or no To:";
    // Its number is the hour and minute it was sent: the same mail is the same message.
    lines = {"DE " + from + " NR " + dtg.substr(2, 4), "R " + dtg, "FM " + from, "TO " + to, "BT"};
    // The subject becomes the first line of the text. Blank lines are dropped here.
    for (const std::string& line : LinesOfText(mail.subject + "\n" + mail.body))
        if (std::string text = TextLine(line); !Trim(text).empty()) lines.push_back(text);
    lines.insert(lines.end(), {"BT", "", "NNNN"});
    return "";
}

// Reads one file of a source; false when it is refused.
bool ReadSource(const Source& source, const ImportRequest& request, std::vector<Taken>& taken,
                TfcbridgeRun& run) {
    std::string bytes;
    // A directory inside a listed one shows itself by the failed read. It is no fault and gives no
    // message.
    if (DosError error = ReadFileBytes(source.path, bytes); error != DosError::None) {
        if (source.listed && error == DosError::AccessDenied && IsDirectory(source.path))
            return true;
        Refused(run, source, "cannot be read: " + DosErrorWords(error, MessageLength));
        return false;
    }
    // Shows afterwards whether this file gave any message, whatever the vector held before.
    size_t before = taken.size();
    bool enveloped = LooksLikeFlmsgEnvelope(bytes);
    // The envelope is tried first, then the bare form, then a mail; what is none of these is read
    // as plain text.
    if (enveloped || LooksLikeFlmsgForm(bytes)) {
        // Declared outside the branch below because the form's view points into its content, which
        // must live until the form is read.
        FlmsgEnvelope envelope;
        std::string kind = "FLMSG", identity;
        std::string_view form = bytes;
        if (enveloped) {
            if (std::string why = ReadFlmsgEnvelope(bytes, envelope); !why.empty()) {
                Refused(run, source, why);
                return false;
            }
            kind = "ENVELOPE";
            // The checksum and the name together identify an envelope, so a second copy of the
            // same transfer is recognised.
            identity = envelope.checksum + ":" + ListWord(envelope.name);
            form = envelope.content;
        }
        FlmsgForm fields;
        if (std::string why = ReadFlmsgForm(form, fields); !why.empty()) {
            Refused(run, source, why);
            return false;
        }
        std::vector<std::string> lines = FormMessageLines(fields);
        TrafficMessage message;
        if (std::string why = LayoutFault(lines, message); !why.empty()) {
            Refused(run, source, "the form's message has " + why);
            return false;
        }
        // The digest has to be made before the next line moves the message away.
        std::string id = identity.empty() ? Digest(message) : identity;
        taken.push_back({source.shown, kind, id, std::move(message)});
        return true;
    }
    if (LooksLikeWinlinkMessage(bytes)) {
        WinlinkMessage mail;
        if (std::string why = ReadWinlinkMessage(bytes, mail); !why.empty()) {
            Refused(run, source, "not a whole Winlink message: " + why);
            return false;
        }
        // The body is searched for messages in the station's layout first; --plain counts only
        // when none was taken.
        bool whole = TakeText(source, mail.body, "WINLINK", ListWord(mail.mid), taken, run);
        if (taken.size() > before) return whole;
        if (!request.plain) {
            Refused(run, source,
                    "no message in the station's layout in its body (--plain takes it as a "
                    "routine message)");
            return false;
        }
        std::vector<std::string> lines;
        if (std::string why = PlainMessage(mail, lines); !why.empty()) {
            Refused(run, source, why);
            return false;
        }
        TrafficMessage message;
        if (std::string why = LayoutFault(lines, message); !why.empty()) {
            Refused(run, source, "the mail as a message has " + why);
            return false;
        }
        // The whole mail is one message here, so the mid stands without a number behind it.
        taken.push_back({source.shown, "WINLINK", ListWord(mail.mid), std::move(message)});
        return true;
    }
    // Plain text brings no identity of its own, so each message in it goes by its digest.
    bool whole = TakeText(source, bytes, "TEXT", "", taken, run);
    if (taken.size() > before) return whole;
    Refused(run, source, "no message in the station's layout");
    return false;
}

// The files a source names: itself, or each file of a directory in the order of names.
bool SourceFiles(const std::string& typed, const std::string& workingDirectory,
                 std::vector<Source>& files, TfcbridgeRun& run) {
    // A relative name is taken from the station's working directory, not from the process's own.
    std::string path = typed.starts_with('/') ? typed : workingDirectory + "/" + typed;
    if (!IsDirectory(path)) {
        if (!FileExists(path)) {
            Complain(run, typed + ": there is no such file");
            return false;
        }
        files.push_back({typed, path});
        return true;
    }
    // Each entry is looked at when it is read: a mailbox of a thousand mails is not
    // looked at twice. Hidden files and directories in it are passed over.
    std::vector<std::string> names;
    if (DosError error = ListEntryNames(path, names); error != DosError::None) {
        Complain(run, typed + ": cannot be listed: " + DosErrorWords(error, MessageLength));
        return false;
    }
    // Sorted so that the order of messages in the edited file does not hang on the order in which
    // the directory lists its entries.
    std::sort(names.begin(), names.end());
    std::string shown = typed.ends_with('/') ? typed : typed + "/";
    for (const std::string& name : names)
        if (!name.starts_with('.')) files.push_back({shown + name, path + "/" + name, true});
    return true;
}

// Appends the message to the edited file's bytes, behind its flag line, and returns its
// line on standard output; flag gets the destination, or empty when there is none.
std::string AddEditedMessage(const Taken& taken, const BridgeStation& station,
                             const ImportRequest& request, std::string& edited, TfcbridgeRun& run) {
    const TrafficMessage& m = taken.message;
    WordTokenizer tokenizer;
    int counted = 0;
    // Counts the lines between the two BT lines, without the BT lines themselves. Line numbers
    // begin at 1 and the vector at 0, hence the step back.
    for (int i = m.firstBtIndex + 1; i < m.secondBtIndex; ++i)
        counted += CountGroups(tokenizer, m.lines[i - 1]);
    if (m.groupCountLineIndex != 0) {
        int indicated = 0;
        std::string mark, numberLine;
        ReadGroupCountHeader(m.groupCountLine, indicated, mark, numberLine);
        // A wrong count brings a warning and no refusal: the message goes into the file with its
        // count line as it came. A marked count, or one of 0, is not compared.
        if (mark.empty() && indicated != 0 && indicated != counted)
            Complain(run, taken.source + ": " + Trim(m.numberLine) + ": " + Trim(m.groupCountLine) +
                              " but " + std::to_string(counted) +
                              " groups counted; G will stop on it too");
    }
    std::string flag = request.destination;
    // Needs a recognised TO line, as index 0 would reach before the first line.
    std::string to = Trim(m.lines[m.toLineIndex - 1]);
    if (flag.empty()) {
        // The last word of the TO line: "TO AB1CD XY2Z" gives "XY2Z". With no blank in it, npos +
        // 1 is 0 and the whole line is taken.
        std::string call = to.substr(to.find_last_of(' ') + 1);
        if (IsListedDestination(station.config, call)) flag = call;
    }
    edited.append("*** ").append(flag).append("\r\n");
    // Starts at 1 because the flag line written above replaces the empty one the message carries.
    for (size_t i = 1; i < m.lines.size(); ++i) {
        if (static_cast<int>(i) + 1 == m.firstBtIndex && m.groupCountLineIndex == 0)
            edited.append("GR ").append(std::to_string(counted)).append("\r\n");
        edited.append(TrimRight(m.lines[i])).append("\r\n");
    }
    return Printable(taken.source) + ": NR " + Printable(Trim(ReceivedNumber(m.numberLine))) + " " +
           Printable(m.precedenceText) + " " + Printable(to) + " " +
           (flag.empty() ? std::string("TO BE FILLED IN") : "*** " + flag) + "\n";
}

// The name the edited file is written under, or empty with the exit status set.
std::string EditedFileName(const BridgeStation& station, const ImportRequest& request,
                           TfcbridgeRun& run) {
    std::vector<std::string> names;
    if (DosError error = ListEntryNames(station.trafficDirectory, names); error != DosError::None) {
        Complain(run,
                 "the traffic directory cannot be listed: " + DosErrorWords(error, MessageLength));
        run.exitCode = 1;
        return "";
    }
    // Names are compared in upper case, so a host file "import.001" also keeps IMPORT.001 from
    // being used.
    std::set<std::string> taken;
    for (const std::string& name : names) taken.insert(Upper(name));
    if (!request.fileName.empty()) {
        if (taken.contains(Upper(request.fileName))) {
            Complain(run, request.fileName +
                              " is in the traffic directory already; it is never written over.");
            run.exitCode = 2;
            return "";
        }
        return request.fileName;
    }
    // The lowest free number is taken: with 001 and 003 there, the next file is IMPORT.002.
    for (int n = 1; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "IMPORT.%03d", n);
        if (!taken.contains(name)) return name;
    }
    Complain(run, "IMPORT.001 to IMPORT.999 are all there: refile some, or name a file with -o.");
    run.exitCode = 1;
    return "";
}

std::string ListTime(std::time_t now) {
    std::tm utc{};
    // If gmtime fails, the zeroed fields stay and the text reads "19000100T000000Z".
    if (std::tm* t = std::gmtime(&now)) utc = *t;
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace

// The edited file's path is not set here: RunImport fills it in once a name is chosen.
ImportPaths StationImportPaths(const BridgeStation& station) {
    ImportPaths paths;
    paths.list = HostPath(station.wd, DosPath(station.config.programDirectory, ImportedListName));
    paths.journal =
        HostPath(station.wd, DosPath(station.config.programDirectory, ImportJournalName));
    paths.temporary = station.trafficDirectory + "/" + ImportTemporaryName;
    return paths;
}

// Gathers all new messages in memory and writes them in one step at the end. Exit status 2 tells
// that a source or a message was refused, though others may have been imported, or that the chosen
// file name is in use; 1 tells that reading or writing failed.
void RunImport(const BridgeStation& station, const ImportRequest& request, std::time_t now,
               TfcbridgeRun& run) {
    bool refused = false;
    std::vector<Source> files;
    // The call stands before the "||", so each source is looked at even after an earlier one was
    // refused.
    for (const std::string& typed : request.sources)
        refused = !SourceFiles(typed, station.wd.path, files, run) || refused;
    ImportPaths paths = StationImportPaths(station);
    std::string listBytes;
    // A missing list counts as empty. One that is there but cannot be read ends the run before
    // anything is written, because messages taken in before could not be told from new ones.
    if (FileExists(paths.list))
        if (DosError error = ReadFileBytes(paths.list, listBytes); error != DosError::None) {
            Complain(run, "IMPORTED.LST cannot be read: " + DosErrorWords(error, MessageLength));
            run.exitCode = 1;
            return;
        }
    // The file each message remembered went into; empty for one of this import.
    std::map<std::string, std::string> fileOf;
    for (const ImportedEntry& e : ParseImportedList(listBytes))
        fileOf[e.kind + " " + e.identity] = e.file;

    // Each file's messages go into the edited file as it is read, and are let go.
    std::string edited, report, time = ListTime(now);
    std::vector<ImportedEntry> entries;
    std::vector<Taken> taken;
    for (const Source& source : files) {
        taken.clear();
        // The call comes first here too, so one refused file does not keep the next from being
        // read.
        refused = !ReadSource(source, request, taken, run) || refused;
        for (const Taken& t : taken) {
            // Put through ListWord as the list's entries are, so that the key matches after the
            // list has been written and read back.
            std::string identity = ListWord(t.identity);
            std::string key = t.kind + " " + identity;
            std::string number = Printable(Trim(ReceivedNumber(t.message.numberLine)));
            if (auto known = fileOf.find(key); known != fileOf.end()) {
                // Tested before --again, which lifts the bar for messages of earlier runs but not
                // for a second copy within this one.
                if (known->second.empty()) {
                    report += Printable(t.source) + ": NR " + number +
                              " is a copy of a message taken in above: taken once\n";
                    continue;
                }
                if (!request.again) {
                    report += Printable(t.source) + ": NR " + number + " imported already into " +
                              Printable(known->second) + " (--again takes it anyway)\n";
                    continue;
                }
            }
            // Marks the message as taken in this run, also when --again has let a remembered one
            // through.
            fileOf[key] = "";
            report += AddEditedMessage(t, station, request, edited, run);
            // The file stays empty for now: its name is chosen after all sources are read, and
            // only if there is something to write.
            entries.push_back({t.kind, identity, time, ""});
        }
    }
    // Goes out before the file is written, so the lines on each message are there even when the
    // writing fails.
    run.out += report;
    if (entries.empty()) {
        run.out += files.empty() ? "nothing to import\n" : "no new message: nothing written\n";
        run.exitCode = refused ? 2 : 0;
        return;
    }
    // Sets the exit status when there is no name to write.
    std::string name = EditedFileName(station, request, run);
    // EditedFileName has already complained and set the status.
    if (name.empty()) return;
    for (ImportedEntry& e : entries) e.file = ListWord(name);
    // A warning only: the file is still written with all its messages.
    if (entries.size() > RefileMessages)
        Complain(run, name + " holds " + std::to_string(entries.size()) +
                          " messages; R F takes at most 100 from one file: cut it in parts first.");
    paths.edited = station.trafficDirectory + "/" + name;
    // WriteImport sets it, and on an error it tells two cases apart: the edited file stands under
    // its name though the list was not brought up to date, or nothing was imported.
    bool named = false;
    if (DosError error = WriteImport(paths, edited, entries, named); error != DosError::None) {
        Complain(run, named ? name +
                                  " was written, but IMPORTED.LST could not remember its "
                                  "messages: " +
                                  DosErrorWords(error, MessageLength) +
                                  "; the next run of tfcbridge does."
                            : name + " could not be written: " +
                                  DosErrorWords(error, MessageLength) + "; nothing was imported.");
        run.exitCode = 1;
        return;
    }
    run.out += Printable(name) + "\n";
    // The file was written, but a refused source or message still shows in the status.
    run.exitCode = refused ? 2 : 0;
}
