// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/journal.h"

#include <gtest/gtest.h>

namespace {

// Writes sample journals with FormatJournal and checks that ParseJournal gives back an equal
// journal, or refuses one that was damaged. Refile and Logging build the two base journals, and
// the tests set more fields on copies to cover the other forms. Lines cuts the written text into
// the list that ParseJournal takes, so a test can change a single line and leave the rest valid.
// The tests address lines by position and so depend on the order written: heading, job, files,
// log, records, end.
Journal Refile() {
    Journal journal;
    journal.sourcePath = "TRAFFIC\\MY MSGS";
    journal.source = FingerprintOf("MESSAGES");
    journal.files = {{".\\#KEEPTFC.002", true, 0},
                     {"TRAFFIC\\&DALLAS", false, 0},
                     {"TRAFFIC\\&DENVER", false, 1460}};
    journal.log = {".\\MSGLOG.DTA", false, 3212};
    return journal;
}

Journal Logging() {
    Journal journal;
    journal.job = JournalJob::Logging;
    journal.sourcePath = "TRAFFIC\\&DALLAS";
    journal.source = FingerprintOf("TRAFFIC");
    journal.files = {{"TRAFFIC\\&DALLAS.SNT", false, 120}};
    // 146 bytes are two log records of 73 bytes, so record 2 is the last that this log can hold.
    journal.log = {".\\MSGLOG.DTA", false, 146};
    // Eight bytes and 65 blanks make one record of 73. The line end and the byte FF among them
    // show that a record's bytes cannot break the lines of the journal, as they are written in
    // hex.
    journal.records = {{2, std::string("0002 \r\n\xff", 8) + std::string(65, ' ')}};
    return journal;
}

std::string Hex(const std::string& bytes) {
    std::string text;
    // The bytes must be unsigned: as a negative char, FF would shift to a negative index. Here it
    // gives 15 and 15, so "FF".
    for (unsigned char c : bytes) {
        text += "0123456789ABCDEF"[c >> 4];
        text += "0123456789ABCDEF"[c & 15];
    }
    return text;
}

std::vector<std::string> Lines(const Journal& journal) {
    std::vector<std::string> lines;
    std::string text = FormatJournal(journal);
    for (size_t at = 0; at < text.size();) {
        // Each line, the last included, has to end in CR LF, because the next start is worked out
        // from the position found here.
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace

TEST(Journal, FingerprintIsTheSizeAndAHashOfEveryByte) {
    EXPECT_EQ(FingerprintOf(""), (Fingerprint{0, "CBF29CE484222325"}));
    Fingerprint ab = FingerprintOf("AB");
    EXPECT_EQ(ab.size, 2);
    // Both texts have two bytes, so only the hash can tell them apart, and it must depend on the
    // order of the bytes too.
    EXPECT_NE(ab, FingerprintOf("BA"));
    EXPECT_NE(ab, FingerprintOf("AC"));
    EXPECT_EQ(ab, FingerprintOf("AB"));
}

TEST(Journal, WrittenAndReadBackForEachJob) {
    Journal refile = Refile();
    std::string hash = refile.source.hash;
    // The file with the true flag is written with size -1, which keeps it apart from FILE 0, a
    // file of no bytes. The 8 is the length of "MESSAGES".
    EXPECT_EQ(Lines(refile), (std::vector<std::string>{
                                 "TFC JOURNAL", "REFILE 8 " + hash + " TRAFFIC\\MY MSGS",
                                 "FILE -1 .\\#KEEPTFC.002", "FILE 0 TRAFFIC\\&DALLAS",
                                 "FILE 1460 TRAFFIC\\&DENVER", "LOG 3212 .\\MSGLOG.DTA", "END"}));
    refile.keepsRemainder = true;
    refile.remainder = FingerprintOf("NOTES\r\n");
    Journal logging = Logging();
    EXPECT_EQ(Lines(logging)[4], "RECORD 2 30303032200D0AFF" + Hex(std::string(65, ' ')));
    Journal saving = Logging();
    saving.savesConfig = true;
    saving.config = "TFC\r\n";
    // The configuration goes in front of the records and moves them down by one line. Its 5 counts
    // the bytes before they became ten hex digits.
    EXPECT_EQ(Lines(saving)[4], "CONFIG 5 5446430D0A");
    Journal message = saving;
    message.job = JournalJob::Message;
    EXPECT_EQ(Lines(message)[1].substr(0, 8), "MESSAGE ");
    for (const Journal& journal : {Refile(), refile, logging, saving, message}) {
        Journal read;
        ASSERT_TRUE(ParseJournal(Lines(journal), read));
        EXPECT_EQ(read, journal);
    }
}

// A journal that is not whole is damaged, never one with nothing to do.
TEST(Journal, DamagedJournalsAreRefused) {
    const std::vector<std::string> whole = Lines(Logging());
    std::string hash = Logging().source.hash;
    // Each case spoils one thing, so a refusal points to one rule. RECORD 3 has a full 73 bytes
    // but would start at byte 146, where the log ends.
    struct Case {
        const char* what;
        size_t line;
        std::string text;  // replaces the line; "-" removes it
    } cases[] = {
        {"heading", 0, "TFC JOURNAL 2"},
        {"job missing", 1, "-"},
        {"unknown job", 1, "SENDING 7 " + hash + " TRAFFIC\\&DALLAS"},
        {"source size", 1, "LOGGING x " + hash + " TRAFFIC\\&DALLAS"},
        {"negative source size", 1, "LOGGING -1 " + hash + " TRAFFIC\\&DALLAS"},
        {"short hash", 1, "LOGGING 7 0123 TRAFFIC\\&DALLAS"},
        {"hash in lower case", 1, "LOGGING 7 cbf29ce484222325 TRAFFIC\\&DALLAS"},
        {"source path missing", 1, "LOGGING 7 " + hash},
        {"file size", 2, "FILE -2 TRAFFIC\\&DALLAS.SNT"},
        {"file path missing", 2, "FILE 12 "},
        {"log line missing", 3, "-"},
        {"record number", 4, "RECORD 0 3030"},
        {"record bytes odd", 4, "RECORD 2 303"},
        {"record bytes not hex", 4, "RECORD 2 3G"},
        {"record bytes missing", 4, "RECORD 2 "},
        // Exactly one record, where the log as it was had one.
        {"record of 4000 bytes", 4, "RECORD 2 " + Hex(std::string(4000, 'A'))},
        {"record one byte short", 4, "RECORD 2 " + Hex(std::string(72, 'A'))},
        {"record one byte long", 4, "RECORD 2 " + Hex(std::string(74, 'A'))},
        {"record past the log", 4, "RECORD 3 " + Hex(std::string(73, 'A'))},
        {"record of a log the job makes", 3, "LOG -1 .\\MSGLOG.DTA"},
        {"end missing", 5, "-"},
        {"unknown line", 5, "MORE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = whole;
        if (c.text == "-")
            lines.erase(lines.begin() + static_cast<long>(c.line));
        else
            lines[c.line] = c.text;
        Journal read;
        EXPECT_FALSE(ParseJournal(lines, read)) << c.what;
    }
    for (const char* config : {"CONFIG 3 5446", "CONFIG 2 54G6", "CONFIG x 5446", "CONFIG 2"}) {
        std::vector<std::string> lines = whole;
        // Position 4 is where a CONFIG line belongs, between the log and the record, so the
        // refusal is due to its content: the first one promises 3 bytes and holds 2.
        lines.insert(lines.begin() + 4, config);
        Journal read;
        EXPECT_FALSE(ParseJournal(lines, read)) << config;
    }
    std::vector<std::string> longer = whole;
    // Nothing may follow END, not even an empty line.
    longer.push_back("");
    Journal read;
    EXPECT_FALSE(ParseJournal(longer, read));
    EXPECT_FALSE(ParseJournal({}, read));
}
