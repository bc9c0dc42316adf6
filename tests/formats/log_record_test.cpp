// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_record.h"

#include <gtest/gtest.h>

#include "support/log_files.h"

namespace {

// Checks that a log record turns into 73 bytes with fields at fixed positions, and back again
// without loss. The sample fills every field, each with its padding blanks, so a position that is
// off by one shows up in the neighbouring fields. Further tests cover values of the wrong length,
// short input, voided records and the reading of numbers.
const std::string sample =
    "0458 AAX1AA  121530Z DEC 26  P  12  121545Z ABC 121610Z 00:25 XYZ AAX2BB ";

TEST(LogRecord, BytesRoundTripExactly) {
    std::string bytes = sample.substr(0, 73);
    ASSERT_EQ(bytes.size(), 73u);
    EXPECT_EQ(LogRecordBytes(LogRecordFromBytes(bytes)), bytes);
}

TEST(LogRecord, FieldsStandAtTheirPositions) {
    // The fields keep their padding. Their widths are 5, 8, 15, 1, 3, 4, 8, 4, 8, 6, 4 and 7,
    // which add up to 73.
    LogRecord r = LogRecordFromBytes(sample.substr(0, 73));
    EXPECT_EQ(r.serialNumber, "0458 ");
    EXPECT_EQ(r.stationOfOrigin, "AAX1AA  ");
    EXPECT_EQ(r.dateTimeGroup, "121530Z DEC 26 ");
    EXPECT_EQ(r.spacer, " ");
    EXPECT_EQ(r.precedence, "P  ");
    EXPECT_EQ(r.groupCount, "12  ");
    EXPECT_EQ(r.timeReceived, "121545Z ");
    EXPECT_EQ(r.receivedBy, "ABC ");
    EXPECT_EQ(r.timeTransmitted, "121610Z ");
    EXPECT_EQ(r.handlingTime, "00:25 ");
    EXPECT_EQ(r.transmittedBy, "XYZ ");
    EXPECT_EQ(r.transmittedTo, "AAX2BB ");
}

TEST(LogRecord, KeysAreTheSameFieldsAsTheFullRecord) {
    std::string bytes = sample.substr(0, 73);
    LogRecord r = LogRecordFromBytes(bytes);
    // The keys are read by a function of their own, so its positions must agree with those of the
    // full record.
    LogRecordKeys k = LogRecordKeysFromBytes(bytes);
    EXPECT_EQ(k.serialNumber, r.serialNumber);
    EXPECT_EQ(k.dateTimeGroup, r.dateTimeGroup);
    EXPECT_EQ(k.timeReceived, r.timeReceived);
    EXPECT_EQ(k.transmittedTo, r.transmittedTo);
    EXPECT_EQ(k.stationOfOrigin, r.stationOfOrigin);
}

TEST(LogRecord, ShortValuesArePaddedAndLongOnesCut) {
    LogRecord r = BlankLogRecord();
    r.serialNumber = "0001";
    r.stationOfOrigin = "VERYLONGCALL";
    r.transmittedTo = "MAILED";
    std::string bytes = LogRecordBytes(r);
    ASSERT_EQ(bytes.size(), 73u);
    // "0001" is padded to 5 bytes and the call sign cut to 8, so the next field still begins at
    // byte 13.
    EXPECT_EQ(bytes.substr(0, 13), "0001 VERYLONG");
    EXPECT_EQ(bytes.substr(13, 53), std::string(53, ' '));
    EXPECT_EQ(bytes.substr(66), "MAILED ");
}

TEST(LogRecord, ShortBytesReadAsBlanks) {
    LogRecord r = LogRecordFromBytes("0007 ");
    EXPECT_EQ(LogRecordBytes(r), "0007 " + std::string(68, ' '));
}

TEST(LogRecord, VoidIsRecognisedByItsOrigin) {
    LogRecord r = BlankLogRecord();
    EXPECT_FALSE(IsVoid(r));
    r.stationOfOrigin = "VOID    ";
    EXPECT_TRUE(IsVoid(r));
    r.stationOfOrigin = "VOIX    ";
    EXPECT_FALSE(IsVoid(r));
}

// Leading blanks are skipped and reading stops at the next character that is no digit, so "  12 3"
// gives 12. Text with no digits at the start gives 0, not an error.
TEST(LogRecord, NumericValueReadsDigitsUpToTheFirstOther) {
    struct Case {
        const char* text;
        long value;
    } cases[] = {
        {"0458 ", 458}, {"121530Z", 121530}, {"     ", 0},    {"", 0},
        {"ENT'D I", 0}, {"  12 3", 12},      {"9999 ", 9999},
    };
    for (const Case& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << c.text;
}

}  // namespace
