// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/export.h"

#include <random>
#include <set>

#include "base/text.h"
#include "bridge/flmsg_envelope.h"
#include "bridge/flmsg_form.h"
#include "bridge/winlink_message.h"
#include "formats/traffic_message.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {

// A call sign as Winlink addresses one: letters and digits, a digit among them, an SSID.
bool LooksLikeCallSign(std::string_view name) {
    // Only the part before the first "-" is judged: "AB1CD-7" is tested as "AB1CD", and a name
    // without a dash is tested whole.
    std::string_view call = name.substr(0, name.find('-'));
    bool digit = false, letter = false;
    for (char c : call) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 'A' && c <= 'Z')
            letter = true;
        else
            return false;
    }
    // A name of letters alone, such as "ALLNET", fails for want of a digit, and RunExport then
    // asks for --address.
    return digit && letter && call.size() >= 3 && call.size() <= 7;
}

// Gives one byte for each byte, so the value lengths FormatFlmsgForm has written into a form still
// hold after the conversion. A character that Latin-1 lacks becomes "?".
std::string Latin1(std::string_view cp437) {
    std::string text;
    for (char c : cp437) {
        char32_t code = Cp437ToUnicode(static_cast<uint8_t>(c));
        // A byte below 0x80 passes as it is, whatever Cp437ToUnicode gives for it.
        text += static_cast<unsigned char>(c) < 0x80 ? c
                : code < 0x100                       ? static_cast<char>(code)
                                                     : '?';
    }
    return text;
}

// Drawn anew at each call, so a repeated export of one message cannot be known by its mid;
// RunExport compares the contents of the mails instead.
std::string FreshMid() {
    constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, Letters.size() - 1);
    std::string mid;
    for (int i = 0; i < 12; ++i) mid += Letters[pick(random)];
    return mid;
}

// Only letters, digits and "-" of a station's value go into a file name.
std::string NamePart(std::string_view text) {
    std::string part;
    // Any other byte becomes one "-", a slash, a dot or a lower-case letter too, so the value
    // stays a single part of a path: "12/A.B" gives "12-A-B". Trimming first keeps blanks at the
    // ends from turning into dashes.
    for (char c : Trim(text)) part += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '-';
    return part;
}

// The serial of a number line "DE call NR serial", whole: it may be longer than four digits.
std::string SerialOf(std::string_view numberLine) {
    size_t nr = numberLine.find(" NR ");
    // "DE AB1CD NR 01234" gives "01234"; a line without " NR " gives an empty serial.
    return nr == std::string_view::npos ? "" : Trim(numberLine.substr(nr + 4));
}

// The lines are what is sent. The recognised message has a flag line added in front, so its line
// indexes do not fit this vector.
struct Outgoing {
    std::vector<std::string> lines;  // number line first, no blanks at their ends
    TrafficMessage recognised;
};

}  // namespace

// Reads and checks the whole destination file before anything is written, then serves one tool.
// Exit status 2 stands for a message passed over, a file not found or a missing option, 1 for a
// failed read or write. A failed write ends the run, and what was written before it stays.
void RunExport(const BridgeStation& station, const ExportRequest& request, std::time_t now,
               const BridgeEnvironment& environment, TfcbridgeRun& run) {
    std::string file = "&" + request.destination;
    std::string path = HostPath(station.wd, DosPath(station.config.trafficDirectory, file));
    std::vector<std::string> fileLines;
    if (DosError error = ReadTextLines(path, fileLines); error != DosError::None) {
        Complain(run, file + " cannot be read: " + DosErrorWords(error, MessageLength));
        run.exitCode = error == DosError::FileNotFound ? 2 : 1;
        return;
    }
    std::vector<Outgoing> messages;
    for (const std::vector<std::string>& lines : SplitTrafficFile(fileLines).messages) {
        Outgoing m;
        for (const std::string& line : lines) m.lines.emplace_back(TrimRight(line));
        // LoadMessage takes the first line as the flag line, and these messages begin with the
        // number line, so an empty flag goes in front.
        std::vector<std::string> withFlag = {"*** "};
        withFlag.insert(withFlag.end(), m.lines.begin(), m.lines.end());
        m.recognised = LoadMessage(withFlag);
        RecogniseLines(m.recognised);
        // Index 0 means that no such line was found. The number line gives the serial and the
        // subject, the precedence line the date-time group, and a repeated export is known by
        // them.
        if (!m.recognised.numberLineIndex || !m.recognised.precedenceLineIndex) {
            Complain(run, file +
                              ": a message without a number or precedence line is passed over: " +
                              m.lines[0]);
            // The other messages are still exported; the status stays as the sign that one was
            // left out.
            run.exitCode = 2;
            continue;
        }
        messages.push_back(std::move(m));
    }
    // The exit status is left alone: it is still 2 when messages were there but were all passed
    // over.
    if (messages.empty()) {
        run.out += file + " holds no message: nothing exported\n";
        return;
    }

    if (request.tool == ExportTool::Flmsg) {
        std::string dir = request.directory;
        if (dir.empty()) {
            if (environment.home.empty()) {
                Complain(run, "HOME is not set: say where flmsg's files go with --dir DIR.");
                run.exitCode = 2;
                return;
            }
            dir = environment.home + "/.nbems/WRAP/send";
        }
        if (DosError error = MakeDirectory(dir); error != DosError::None) {
            Complain(run, dir + " cannot be made: " + DosErrorWords(error, MessageLength));
            run.exitCode = 1;
            return;
        }
        for (const Outgoing& m : messages) {
            std::string number = Trim(m.recognised.numberLine);
            // The same message gets the same name at each run, which is how a repeat is noticed
            // below. Destination AB1CD, serial 0012 and group "011200Z JAN 25" give
            // "AB1CD-0012-011200Z-JAN-25".
            std::string name = NamePart(request.destination) + "-" + NamePart(SerialOf(number)) +
                               "-" + NamePart(m.recognised.dateTimeGroup);
            std::string target = dir + "/" + name + ".wrap";
            // The conversion must come before the envelope, whose checksum has to cover the bytes
            // as they are written.
            std::string bytes =
                FormatFlmsgEnvelope(name + ".m2s", Latin1(FormatFlmsgForm(FormOfMessage(m.lines))));
            if (FileExists(target) && !request.again) {
                run.out += Printable(number) + ": in " + Printable(dir) +
                           " already (--again writes it anew)\n";
                continue;
            }
            // A file that is there is reached here only with --again, and is replaced; otherwise a
            // new one is made.
            DosError error =
                FileExists(target) ? ReplaceFile(target, bytes) : CreateWholeFile(target, bytes);
            if (error != DosError::None) {
                Complain(run,
                         target + " cannot be written: " + DosErrorWords(error, MessageLength));
                run.exitCode = 1;
                return;
            }
            run.out += Printable(number) + ": " + Printable(target) + "\n";
        }
        return;
    }

    // In upper case, because the addressee of each waiting mail is compared with it in upper case
    // below.
    std::string address = Upper(request.address);
    if (address.empty()) {
        if (!LooksLikeCallSign(request.destination)) {
            Complain(run, file + " is not a call sign's: say whom it goes to with --address ADDR.");
            run.exitCode = 2;
            return;
        }
        address = request.destination;
    }
    std::string mailbox = request.directory;
    if (mailbox.empty()) {
        // --mailbox goes first, then the XDG data directory, then the usual place under HOME.
        if (!environment.xdgDataHome.empty())
            mailbox = environment.xdgDataHome + "/pat/mailbox";
        else if (!environment.home.empty())
            mailbox = environment.home + "/.local/share/pat/mailbox";
        else {
            Complain(run, "HOME is not set: say where Pat's mailbox is with --mailbox DIR.");
            run.exitCode = 2;
            return;
        }
    }
    // The call is the sender as it stands, but the directory gets its NamePart: "AB1CD/P" has its
    // outbox under "AB1CD-P".
    std::string call = Upper(Trim(station.config.stationCall));
    std::string outbox = mailbox + "/" + NamePart(call) + "/out";
    if (DosError error = MakeDirectory(outbox); error != DosError::None) {
        Complain(run, outbox + " cannot be made: " + DosErrorWords(error, MessageLength));
        run.exitCode = 1;
        return;
    }
    // What the outbox holds already: a message by its number line, addressee and
    // date-time group.
    std::set<std::string> waiting;
    std::vector<std::string> names;
    // The files are named by random mids, so each one has to be opened to learn which message it
    // holds.
    if (DosError error = ListFileNames(outbox, names); error != DosError::None) {
        Complain(run, outbox + " cannot be listed: " + DosErrorWords(error, MessageLength));
        run.exitCode = 1;
        return;
    }
    for (const std::string& name : names) {
        std::string bytes;
        WinlinkMessage mail;
        // A file that cannot be read, or is no Winlink message, is skipped without a word: it just
        // counts as no waiting message.
        if (ReadFileBytes(outbox + "/" + name, bytes) != DosError::None ||
            !ReadWinlinkMessage(bytes, mail).empty())
            continue;
        // The subject is the number line alone, so the date-time group is looked for in the body,
        // where the precedence line carries it.
        for (const Outgoing& m : messages)
            if (mail.subject == Trim(m.recognised.numberLine) && Upper(mail.to) == address &&
                Contains(mail.body, Trim(m.recognised.dateTimeGroup)))
                waiting.insert(mail.subject + "\n" + m.recognised.dateTimeGroup);
    }
    for (const Outgoing& m : messages) {
        std::string subject = Trim(m.recognised.numberLine);
        if (waiting.contains(subject + "\n" + m.recognised.dateTimeGroup) && !request.again) {
            run.out +=
                Printable(subject) + ": in Pat's outbox already (--again puts it there again)\n";
            continue;
        }
        WinlinkMessage mail;
        // With --again too the mail gets its own mid and file name, so it stands beside the
        // earlier copy and does not replace it.
        mail.mid = FreshMid();
        mail.date = WinlinkDate(now);
        mail.from = call;
        mail.to = address;
        mail.subject = Latin1(subject);
        // The body is the message from its number line on, without the flag line, each line ended
        // by CR LF.
        for (const std::string& line : m.lines) mail.body += Latin1(line) + "\r\n";
        std::string target = outbox + "/" + mail.mid + ".b2f";
        if (DosError error = CreateWholeFile(target, FormatWinlinkMessage(mail));
            error != DosError::None) {
            Complain(run, target + " cannot be written: " + DosErrorWords(error, MessageLength));
            run.exitCode = 1;
            return;
        }
        run.out += Printable(subject) + ": to " + Printable(address) + ", " + mail.mid + ".b2f\n";
    }
}
