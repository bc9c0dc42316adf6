/*
 * Checks that a journal written as text lines reads back as the same journal, and that a text with
 * one thing wrong is refused. Sample builds the journal, Lines turns it into the lines the parser
 * takes, and the damage tests alter those lines one at a time. Fingerprints, a size with a hash,
 * stand in the journal for file contents.
 */
#include "formats/refile_journal.h"

#include <gtest/gtest.h>


namespace {

// The edited path holds a blank on purpose: the path comes last on its line, so the parser must
// take the rest of the line and not stop at a blank. The size of -1 for the keep file is the
// lowest that is accepted there.
RefileJournal Sample() {
    RefileJournal journal;
    journal.editedPath = "TRAFFIC\\MY MSGS";
    journal.edited = FingerprintOf("MESSAGES");
    journal.keepFile = {".\\#KEEPTFC.002", -1};
    journal.destinationFiles = {{"TRAFFIC\\&DALLAS", 0}, {"TRAFFIC\\&DENVER", 1460}};
    journal.log = {".\\MSGLOG.DTA", 3212};
    return journal;
}

// Steps over the two bytes of each CR LF, so the line end after END does not add an empty line,
// which the parser would refuse.
std::vector<std::string> Lines(const RefileJournal& journal) {
    std::vector<std::string> lines;
    std::string text = FormatRefileJournal(journal);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace

// "AB" and "BA" have the same size and the same bytes, so the hash must depend on their order too.
TEST(RefileJournal, FingerprintIsTheSizeAndAHashOfEveryByte) {
    EXPECT_EQ(FingerprintOf(""), (Fingerprint{0, "CBF29CE484222325"}));
    Fingerprint ab = FingerprintOf("AB");
    EXPECT_EQ(ab.size, 2);
    EXPECT_NE(ab, FingerprintOf("BA"));
    EXPECT_NE(ab, FingerprintOf("AC"));
    EXPECT_EQ(ab, FingerprintOf("AB"));
}

TEST(RefileJournal, WrittenAndReadBackWithAndWithoutTheRemainder) {
    RefileJournal journal = Sample();
    std::vector<std::string> lines = Lines(journal);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "TFC REFILE JOURNAL", "EDITED 8 " + journal.edited.hash + " TRAFFIC\\MY MSGS",
                  "KEEP -1 .\\#KEEPTFC.002", "DESTINATION 0 TRAFFIC\\&DALLAS",
                  "DESTINATION 1460 TRAFFIC\\&DENVER", "LOG 3212 .\\MSGLOG.DTA", "END"}));
    RefileJournal read;
    ASSERT_TRUE(ParseRefileJournal(lines, read));
    EXPECT_EQ(read, journal);

    journal.keepsRemainder = true;
    journal.remainder = FingerprintOf("NOTES\r\n");
    // The object read into still holds two destinations from the first round. Equality afterwards
    // shows that parsing clears them, and that a journal without destinations is valid.
    journal.destinationFiles.clear();
    ASSERT_TRUE(ParseRefileJournal(Lines(journal), read));
    EXPECT_EQ(read, journal);
}

// A journal that is not whole is damaged, never an empty one.
TEST(RefileJournal, DamagedJournalsAreRefused) {
    const std::vector<std::string> whole = Lines(Sample());
    std::string hash = Sample().edited.hash;
    // Lines count from 0: heading, edited file, keep file, two destinations, log, end. Each case
    // changes one of them, so a refusal can be put down to that change.
    struct Case {
        const char* what;
        size_t line;
        std::string text;  // replaces the line; "-" removes it
    } cases[] = {
        {"heading", 0, "TFC REFILE JOURNAL 2"},
        {"edited line missing", 1, "-"},
        {"edited size", 1, "EDITED x " + hash + " TRAFFIC\\MY MSGS"},
        {"negative edited size", 1, "EDITED -1 " + hash + " TRAFFIC\\MY MSGS"},
        {"short hash", 1, "EDITED 8 0123 TRAFFIC\\MY MSGS"},
        {"hash in lower case", 1, "EDITED 8 cbf29ce484222325 TRAFFIC\\MY MSGS"},
        {"edited path missing", 1, "EDITED 8 " + hash},
        {"keep size", 2, "KEEP -2 .\\#KEEPTFC.002"},
        {"keep path missing", 2, "KEEP 12 "},
        {"keep line missing", 2, "-"},
        {"destination size", 3, "DESTINATION 1e3 TRAFFIC\\&DALLAS"},
        {"log line missing", 5, "-"},
        {"end missing", 6, "-"},
        {"unknown line", 6, "MORE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = whole;
        if (c.text == "-")
            lines.erase(lines.begin() + static_cast<long>(c.line));
        else
            lines[c.line] = c.text;
        RefileJournal read;
        EXPECT_FALSE(ParseRefileJournal(lines, read)) << c.what;
    }
    std::vector<std::string> longer = whole;
    // Nothing may follow END, not even an empty line.
    longer.push_back("");
    RefileJournal read;
    EXPECT_FALSE(ParseRefileJournal(longer, read));
    EXPECT_FALSE(ParseRefileJournal({}, read));
}
