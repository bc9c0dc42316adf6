// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/zip_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The header of a message made of these lines, read as far as the check reads it. The
// header's lines and words lie in the lines kept here.
struct ReadHeader {
    // Reading stops at the first line for which AddHeaderLine returns true, the one that ends the
    // header, so later lines are kept in the vector but never enter the header.
    explicit ReadHeader(std::vector<std::string> messageLines) : lines(std::move(messageLines)) {
        for (const std::string& line : lines)
            if (AddHeaderLine(header, line)) break;
    }
    // A copied header would still refer to the strings of the object it was copied from, and would
    // dangle once that object was gone.
    ReadHeader(const ReadHeader&) = delete;

    std::vector<std::string> lines;
    ZipHeader header;
};

// Puts the address lines between the TO line and the group count of a full message. The temporary
// ReadHeader lives until the return expression is finished, so the header's words are still valid
// while ReadZipAddress reads them.
ZipAddress Address(const std::vector<std::string>& addressLines) {
    std::vector<std::string> lines = {"*** DALLAS", "DE AAX9ZZ NR 0123", "R 211530Z JUL 91",
                                      "FM AAZ0ZZ", "TO JOHN DOE"};
    lines.insert(lines.end(), addressLines.begin(), addressLines.end());
    lines.insert(lines.end(), {"GR 5", "BT", "ONE TWO THREE FOUR FIVE", "BT", "NNNN"});
    return ReadZipAddress(ReadHeader(lines).header);
}

}  // namespace

TEST(ZipAddress, TheAddressLineGivesCityStateAndCode) {
    struct Case {
        std::vector<std::string> address;
        std::string zip, city, state;
        int prefix;
    };
    // The prefix is the number in the first four characters of the code: 62701 gives 6270, 00601
    // gives 60, and 1A2B3 gives 1 because the number stops at the A. State and city go by
    // position: the two characters before the blanks in front of the code are the state, and what
    // precedes them is the city, so BOX splits into B and OX.
    const Case cases[] = {
        {{"SPRINGFIELD IL 62701"}, "62701", "SPRINGFIELD", "IL", 6270},
        {{"NEW YORK, NY 00601"}, "00601", "NEW YORK,", "NY", 60},
        {{"SPRINGFIELD IL  62701 555-1212"}, "62701", "SPRINGFIELD", "IL", 6270},
        {{"APO AE 09012"}, "09012", "APO", "AE", 901},
        {{"FPO SF 96601-1234"}, "96601", "FPO", "SF", 9660},
        // A token of five whose first three characters start with a number counts.
        {{"BOX 1A2B3"}, "1A2B3", "B", "OX", 1},
        // 000 and letters do not start with a number other than 0.
        {{"ROUTE 00012", "ZONE ABC12"}, "", "", "", 0},
        // The last code wins: the INFO address after the TO address.
        {{"DALLAS TX 75201", "INFO MARY ROE", "DENVER CO 80202"}, "80202", "DENVER", "CO", 8020},
        // Fewer than three characters in front of the code: no city, no state.
        {{"IL 62701"}, "62701", "", "IL", 6270},
        {{"I 62701"}, "62701", "", "", 6270},
        {{"62701"}, "62701", "", "", 6270},
    };
    for (const Case& c : cases) {
        ZipAddress a = Address(c.address);
        EXPECT_EQ(a.zipText, c.zip) << c.address[0];
        EXPECT_EQ(a.city, c.city) << c.address[0];
        EXPECT_EQ(a.state, c.state) << c.address[0];
        EXPECT_EQ(a.prefix, c.prefix) << c.address[0];
        EXPECT_EQ(a.identification, "AAX9ZZ NR 0123") << c.address[0];
    }
}

// In the first message the BT inside an address line ends the header, so the good code on the next
// line is never reached and the result is the same as for no code.
TEST(ZipAddress, AWordBtEndsTheHeaderWhereItStands) {
    ZipAddress a = Address({"12 BT ROAD", "SPRINGFIELD IL 62701"});
    EXPECT_EQ(a.zipText, "");
    EXPECT_EQ(a.zipState.state, NoZipCodeGiven);

    ReadHeader h({"DE AAX9ZZ NR 1", "TO X", "12 BT 62701", "SPRINGFIELD IL 62702"});
    // The line holding the BT is still kept as a line, but its words end at 12, and the fourth
    // line is not added.
    EXPECT_EQ(h.header.lines.size(), 3u);
    EXPECT_EQ(h.header.tokens.back(), "12");
    // The code behind the BT is not a header word.
    EXPECT_EQ(ReadZipAddress(h.header).zipText, "");
}

// BT,TEXT is not the word BT, so the start of the line has to be tested as well. Such a line
// counts among the header's lines, here the second of two, but adds no word.
TEST(ZipAddress, ALineBeginningBtEndsTheHeaderEvenGluedToAWord) {
    ReadHeader alone({"TO X", "BT", "SPRINGFIELD IL 62701"});
    EXPECT_EQ(alone.header.lines.size(), 2u);
    ReadHeader glued({"TO X", "BT,TEXT 62701", "MORE"});
    EXPECT_EQ(glued.header.lines.size(), 2u);
    EXPECT_EQ(glued.header.tokens, std::vector<std::string_view>({"TO", "X"}));
}

// The first message breaks off at BT with 80202 and MORE unread. NextWord takes an empty text as a
// request to go on with the last one, so the empty line that opens the second message must not
// bring those words into the cleared header.
TEST(ZipAddress, AnEmptyLineHoldsNoWordOfTheMessageBefore) {
    const std::vector<std::string> lines = {"TO X", "DALLAS TX 75201 BT 80202 MORE", "", "TO Y",
                                            "BT"};
    ZipHeader header;
    EXPECT_FALSE(AddHeaderLine(header, lines[0]));
    EXPECT_TRUE(AddHeaderLine(header, lines[1]));
    ClearHeader(header);
    EXPECT_FALSE(AddHeaderLine(header, lines[2]));
    EXPECT_FALSE(AddHeaderLine(header, lines[3]));
    EXPECT_TRUE(AddHeaderLine(header, lines[4]));
    EXPECT_EQ(header.tokens, std::vector<std::string_view>({"TO", "Y"}));
    EXPECT_EQ(ReadZipAddress(header).zipText, "");
}

// DE need not be the first word of its line. Without a number the result still ends in "NR " with
// its trailing blank, and without DE it is empty.
TEST(ZipAddress, TheIdentificationIsTheStationAndTheNumberAfterDe) {
    struct Case {
        std::string numberLine, identification;
    };
    const Case cases[] = {
        {"DE AAX9ZZ NR 0123", "AAX9ZZ NR 0123"},
        {"R DE AAX9ZZ NR 0123 ZNR", "AAX9ZZ NR 0123"},
        {"DE AAX9ZZ", "AAX9ZZ NR "},
        {"NO NUMBER LINE", ""},
    };
    for (const Case& c : cases) {
        ZipAddress a =
            ReadZipAddress(ReadHeader({"TO SPRINGFIELD IL 62701", c.numberLine, "BT"}).header);
        EXPECT_EQ(a.identification, c.identification) << c.numberLine;
    }
}

TEST(ZipAddress, OnlyADifferentStateIsReportedWithItsExplanation) {
    struct Case {
        std::string address;
        bool disagrees;
        std::string text, highlighted;
    };
    // The mark is put in front of the state only if the address does not name it already: 09012
    // gives "NY " after APO but "APO NY " after NEW YORK. In these cases the text gains a leading
    // blank only when APO is added, not with FPO. MIAMI MIA disagrees because the address yields
    // the two characters IA, not MIA.
    const Case cases[] = {
        {"SPRINGFIELD IL 62701", false, "ZIP CODE BELONGS TO ", "IL "},
        {"SPRINGFIELD MO 62701", true, "ZIP CODE BELONGS TO ", "IL "},
        {"APO NY 09012", false, "ZIP CODE BELONGS TO ", "NY "},
        {"NEW YORK NY 09012", false, " ZIP CODE BELONGS TO ", "APO NY "},
        {"APO AE 09012", true, "ZIP CODE BELONGS TO ", "NY "},
        {"FORT DIX NJ 09501", true, "ZIP CODE BELONGS TO ", "FPO NY "},
        {"FPO SF 96601", false, "ZIP CODE BELONGS TO ", "SF "},
        {"FPO AE 96601", true, "ZIP CODE BELONGS TO ", "SF "},
        {"MIAMI MIA 34001", true, " ZIP CODE BELONGS TO ", "APO MIA"},
        {"SEATTLE WA 98745", true, "ZIP CODE ", "UNASSIGNED "},
        {"SEATTLE WA 98755", true, "ZIP CODE ", "UNASSIGNED "},
        {"NO CODE HERE", true, "ZIP CODE ", "NOT GIVEN"},
    };
    for (const Case& c : cases) {
        ZipAddress a = Address({c.address});
        EXPECT_EQ(ZipDisagrees(a), c.disagrees) << c.address;
        // The explanation is asked for even when the states agree, so its wording is checked apart
        // from the decision to report it.
        ZipExplanation e = ExplainZip(a);
        EXPECT_EQ(e.text, c.text) << c.address;
        EXPECT_EQ(e.highlighted, c.highlighted) << c.address;
    }
}
