// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "bridge/flmsg_envelope.h"
#include "bridge/flmsg_form.h"
#include "bridge/plain_text.h"
#include "bridge/winlink_message.h"

namespace {

// The shared sample has two lines both in the addressee and in the text, so the tests see how
// values with line breaks are split and joined. The subject stays empty, which is why no SUBJ line
// appears in the expected layouts.
FlmsgForm SampleForm() {
    FlmsgForm form;
    form.de = "AAX9ZZ";
    form.nbr = "0123";
    form.pre = "P";
    form.dtg = "211530Z JUL 91";
    form.fm = "AAZ0ZZ";
    form.to = "AAX9YY\nJOHN DOE";
    form.text = "ONE TWO THREE\nFOUR";
    return form;
}

}  // namespace

TEST(FlmsgEnvelope, ChecksumIsCrc16ModbusOfTheStandardCheckValue) {
    EXPECT_EQ(ChecksumText(Crc16Modbus("123456789")), "4B37");
    // With no input the register keeps its starting value, so FFFF confirms both that start and
    // that nothing is inverted at the end.
    EXPECT_EQ(ChecksumText(Crc16Modbus("")), "FFFF");
}

TEST(FlmsgEnvelope, WrittenEnvelopeReadsBackAndEveryChangedByteIsRefused) {
    std::string content = FormatFlmsgForm(SampleForm());
    std::string bytes = FormatFlmsgEnvelope("MSG1.m2s", content);
    FlmsgEnvelope envelope;
    // Text around the envelope is ignored, as when it was copied out of a longer reception.
    ASSERT_EQ(ReadFlmsgEnvelope("noise before\n" + bytes + "after", envelope), "");
    EXPECT_EQ(envelope.name, "MSG1.m2s");
    EXPECT_EQ(envelope.content, content);
    // The loop runs from the file name tag up to the checksum tag, tags and content alike. Bytes
    // outside that range are not tried.
    size_t covered = bytes.find("[WRAP:fn");
    size_t end = bytes.find("[WRAP:chksum");
    for (size_t i = covered; i < end; ++i) {
        std::string damaged = bytes;
        // Flipping the lowest bit always gives a different byte, and a 16-bit CRC detects every
        // single-bit error, so no position can slip through by chance.
        damaged[i] ^= 0x01;
        EXPECT_NE(ReadFlmsgEnvelope(damaged, envelope), "") << "byte " << i;
    }
}

TEST(FlmsgEnvelope, CompressedOrCutShortIsRefusedWithItsReason) {
    FlmsgEnvelope envelope;
    // The envelope is built with a correct checksum around content marked as base64, so the
    // refusal must come from the marker and not from damage.
    std::string compressed = FormatFlmsgEnvelope("A.m2s", "[b64:start]QUJD[b64:end]");
    EXPECT_NE(ReadFlmsgEnvelope(compressed, envelope).find("uncompressed"), std::string::npos);
    std::string whole = FormatFlmsgEnvelope("A.m2s", "x");
    // Taking off the last 12 bytes breaks the end of the envelope, which has to be told apart from
    // a wrong checksum.
    EXPECT_NE(ReadFlmsgEnvelope(whole.substr(0, whole.size() - 12), envelope).find("cut short"),
              std::string::npos);
}

TEST(FlmsgForm, StandardMessageFormGivesTheStationsLayout) {
    FlmsgForm form;
    ASSERT_EQ(ReadFlmsgForm(FormatFlmsgForm(SampleForm()), form), "");
    EXPECT_EQ(form.to, "AAX9YY\nJOHN DOE");
    // These lines hold no routing line and no GR line; both are seen only in the file that an
    // import writes.
    EXPECT_EQ(
        FormMessageLines(form),
        (std::vector<std::string>{"DE AAX9ZZ NR 0123", "P 211530Z JUL 91", "FM AAZ0ZZ", "TO AAX9YY",
                                  "JOHN DOE", "BT", "ONE TWO THREE", "FOUR", "BT", "", "NNNN"}));
    // And back: the form of the message is the form it came from.
    FlmsgForm again = FormOfMessage(FormMessageLines(form));
    EXPECT_EQ(again.de, "AAX9ZZ");
    EXPECT_EQ(again.nbr, "0123");
    EXPECT_EQ(again.dtg, "211530Z JUL 91");
    EXPECT_EQ(again.to, "AAX9YY\nJOHN DOE");
    EXPECT_EQ(again.text, "ONE TWO THREE\nFOUR");
}

TEST(FlmsgForm, NoValueReadsAsALineOfTheLayout) {
    FlmsgForm form = SampleForm();
    // A value line equal to a word of the layout would be read as structure: NNNN would end the
    // message and BT would open or close the text. Such lines get a leading space. The first
    // addressee needs none, as it stands behind TO.
    form.to = "AAX9YY\nNNNN\nGR 5\nBT";
    form.text = "NNNN\nBT\nSVC";
    EXPECT_EQ(FormMessageLines(form),
              (std::vector<std::string>{"DE AAX9ZZ NR 0123", "P 211530Z JUL 91", "FM AAZ0ZZ",
                                        "TO AAX9YY", " NNNN", " GR 5", " BT", "BT", " NNNN", " BT",
                                        " SVC", "BT", "", "NNNN"}));
}

TEST(FlmsgForm, OtherFormsAndBrokenFieldsAreRefusedByName) {
    // The reason is compared whole, so each text must name the form or field at fault. In the
    // second case, for example, de claims 60 bytes while only 7 are left.
    struct Case {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"<flmsg>4.0.20\n<radiogram>\n:nbr:3 123\n",
         "radiogram form: not this station's message layout"},
        {"<flmsg>4.0.20\n<mars_army>\n:de:60 AAX9ZZ\n", "field de is cut short"},
        {"<flmsg>4.0.20\n<mars_army>\n:de:x AAX9ZZ\n", "field de has no length"},
        {"<flmsg>4.0.20\n<mars_army>\n:text:3 ABC\n",
         "the form has no DE or NR: nothing to take the message by"},
        {"<flmsg>4.0.20\n", "no form in the file"},
    };
    for (const Case& c : cases) {
        FlmsgForm form;
        EXPECT_EQ(ReadFlmsgForm(c.bytes, form), c.why) << c.bytes;
    }
}

TEST(FlmsgForm, ValueRunsOverLinesByItsLength) {
    FlmsgForm form;
    // Only the length ends a value. The 12 bytes of text are ONE, TWO, their two line ends and the
    // 4 of :x:1, which therefore stays text although it looks like a field. Likewise :nbr: may
    // follow AAX9ZZ without a line break.
    ASSERT_EQ(ReadFlmsgForm("<flmsg>4.0.20\r\n<mars_army>\r\n:de:6 AAX9ZZ:nbr:2 12\r\n"
                            ":text:12 ONE\nTWO\n:x:1\n",
                            form),
              "");
    EXPECT_EQ(form.de, "AAX9ZZ");
    EXPECT_EQ(form.nbr, "12");
    EXPECT_EQ(form.text, "ONE\nTWO\n:x:1");
}

TEST(PlainText, LowerCaseMessagesInNoiseAreFoundAndTheNoiseListed) {
    // The input mixes CR LF, lone CR and lone LF line ends. NR 2 has one BT only, so it becomes a
    // fault, but its NNNN still closes it and NR 3 is found behind it.
    TextMessages found = FindMessages(
        ("cq cq\r\nde aax9zz nr 1\r\nr 211530z jul 91\r\nfm aaz0zz\r\nto aax9yy\r\nbt\r\n"
         "hello\tthere\r\nbt\r\nnnnn\r\nbetween\rDE AAX9ZZ NR 2\rR 211531Z JUL 91\rFM AAZ0ZZ\r"
         "TO AAX9YY\rBT\rTEXT\rNNNN\rDE AAX9ZZ NR 3\nR 211532Z JUL 91\nFM AAZ0ZZ\nTO AAX9YY\n"
         "BT\nTEXT\nBT\nNNNN\n73"));
    ASSERT_EQ(found.messages.size(), 2u);
    // The tab between HELLO and THERE becomes a space, and the lower case becomes capitals.
    EXPECT_EQ(MessageLines(found.messages[0]),
              (std::vector<std::string>{"DE AAX9ZZ NR 1", "R 211530Z JUL 91", "FM AAZ0ZZ",
                                        "TO AAX9YY", "BT", "HELLO THERE", "BT", "NNNN"}));
    EXPECT_EQ(MessageLines(found.messages[1])[0], "DE AAX9ZZ NR 3");
    EXPECT_EQ(found.faults,
              (std::vector<std::string>{"DE AAX9ZZ NR 2: no two BT lines around the text"}));
    EXPECT_EQ(found.dropped.front(), "cq cq");
    EXPECT_EQ(found.dropped.back(), "73");
}

TEST(PlainText, Iso8859AndUtf8BecomeCodePage437AndControlsGo) {
    // The two UTF-8 bytes of the sharp s become the one byte E1, the outer spaces go, and of the
    // escape sequence only the ESC itself is removed. The literals are split because a following e
    // would be read as another hex digit.
    EXPECT_EQ(StationLine("  stra\xc3\x9f"
                          "e \x1b[2J "),
              "STRA\xe1"
              "E [2J");
    EXPECT_EQ(StationLine("caf\xe9"), "CAF\x82");
    // Unlike StationLine, TextLine also shields words of the layout with a leading space, whatever
    // case they came in.
    EXPECT_EQ(TextLine("nnnn"), " NNNN");
    EXPECT_EQ(TextLine("bt"), " BT");
    EXPECT_EQ(TextLine("gr 5"), " GR 5");
}

TEST(WinlinkMessage, WrittenMessageReadsBackAndACutBodyIsRefused) {
    WinlinkMessage mail;
    mail.mid = "ABCDEFGHIJKL";
    mail.date = "2027/01/03 03:34";
    mail.from = "AAX1AA";
    mail.to = "AAX9YY";
    mail.subject = "DE AAX1AA NR 0045";
    mail.body = "LINE\r\n";
    std::string bytes = FormatWinlinkMessage(mail);
    WinlinkMessage read;
    // The Body: length says where the body stops, so bytes after it, such as attachments, are not
    // taken as text.
    ASSERT_EQ(ReadWinlinkMessage(bytes + "attachment bytes", read), "");
    EXPECT_EQ(read.body, "LINE\r\n");
    EXPECT_EQ(read.subject, mail.subject);
    EXPECT_EQ(read.to, "AAX9YY");
    // One byte less leaves 5 of the 6 that the Body: line promises.
    EXPECT_EQ(ReadWinlinkMessage(bytes.substr(0, bytes.size() - 1), read),
              "the body is shorter than its Body: line says");
    // The group is put together from day 03, time 0334, Z, the month's name and the last two
    // digits of the year; month 13 gives an empty result instead.
    EXPECT_EQ(DateTimeGroupOfWinlinkDate(mail.date), "030334Z JAN 27");
    EXPECT_EQ(DateTimeGroupOfWinlinkDate("2027/13/03 03:34"), "");
    EXPECT_EQ(WinlinkDate(0), "1970/01/01 00:00");
}
