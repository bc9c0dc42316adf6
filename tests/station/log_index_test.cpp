// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/log_index.h"

#include <gtest/gtest.h>

#include "console/kit.h"
#include "store/message_log.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// Opens the log of the station and builds the whole index from it. The MessageLog is gone on
// return, so what the tests look up afterwards comes from st.ctx.logIndex alone. A failed ASSERT
// leaves only this helper, not the test that called it.
void Load(TestStation& st) {
    MessageLog log;
    ASSERT_EQ(OpenMessageLog(st.ctx, log), DosError::None);
    ASSERT_EQ(LoadIndex(st.ctx, log), DosError::None);
}

// The answer is a record number counted from 1, which here equals the serial number. "0000" and
// "0010" lie just below and just above the range, so the search must run out at both ends without
// a match.
TEST(LogIndex, FindsSerialFiveAndNotTen) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Load(st);
    EXPECT_TRUE(st.ctx.logIndex.indexLoaded);
    EXPECT_EQ(FindBySerial(st.ctx.logIndex, "0005"), 5);
    EXPECT_EQ(FindBySerial(st.ctx.logIndex, "0001"), 1);
    EXPECT_EQ(FindBySerial(st.ctx.logIndex, "0009"), 9);
    EXPECT_EQ(FindBySerial(st.ctx.logIndex, "0010"), std::nullopt);
    EXPECT_EQ(FindBySerial(st.ctx.logIndex, "0000"), std::nullopt);
}

// No log is written here, yet opening and loading succeed. indexLoaded is true all the same: it
// tells a log that was read and held nothing from one that was not read.
TEST(LogIndex, EmptyLogFindsNothingAndCountsNothing) {
    TestStation st;
    Load(st);
    EXPECT_TRUE(st.ctx.logIndex.indexLoaded);
    EXPECT_EQ(st.ctx.logIndex.trafficCount, 0);
    EXPECT_EQ(FindBySerial(st.ctx.logIndex, "0001"), std::nullopt);
    EXPECT_EQ(st.Row(12), std::string(20, ' ') + "CHECKING FOR DUPLICATE LOG ENTRIES");
    EXPECT_EQ(st.Row(14), "");
}

// Keeps every screen the terminal was given.
class PresentRecorder : public ScriptedTerminal {
  public:
    using ScriptedTerminal::ScriptedTerminal;
    // Keeps a copy, because the same screen is drawn over as the load goes on; a reference would
    // show only its last state.
    void Present(const Screen& screen) override { screens.push_back(screen); }
    std::vector<Screen> screens;
};

// The screens are checked in the order they were presented, which the final screen could not show:
// the notice must already be up when the first running number comes.
TEST(LogIndex, ReadingScreenIsShownBeforeTheRead) {
    TestStation st;
    std::vector<int> serials;
    for (int s = 1; s <= 600; ++s) serials.push_back(s);
    st.WriteFile("MSGLOG.DTA", LogBytes(serials));
    PresentRecorder terminal(st.clock);
    // A context is tied to its terminal, so the recorder needs one of its own. It takes over the
    // directory and configuration of the station to find the same log.
    Context ctx(terminal, st.speaker, st.printer, st.clock);
    ctx.workingDirectory = st.dir;
    ctx.config = st.ctx.config;
    MessageLog log;
    ASSERT_EQ(OpenMessageLog(ctx, log), DosError::None);
    ASSERT_EQ(LoadIndex(ctx, log), DosError::None);
    // For 600 records these are the reading notice, the running number at 512, the number again at
    // 600 when the read ends, and the duplicate check.
    ASSERT_EQ(terminal.screens.size(), 4u);
    const Screen& reading = terminal.screens[0];
    EXPECT_EQ(reading.RowText(12), std::string(19, ' ') + "READING MESSAGE LOG....PLEASE WAIT");
    // The text starts at column 20; its first thirty characters, up to the blank before WAIT, have
    // the plain colour and the four of WAIT the starred one.
    EXPECT_EQ(Colours(reading, 12, 20, 34), "E1x30 E1*x4");
    EXPECT_EQ(reading.RowText(13), "");
    // The running serial number, shown now and then while the read goes on.
    EXPECT_EQ(terminal.screens[1].RowText(13), std::string(35, ' ') + "0512");
    EXPECT_EQ(terminal.screens[2].RowText(13), std::string(35, ' ') + "0600");
    EXPECT_EQ(terminal.screens[3].RowText(12),
              std::string(20, ' ') + "CHECKING FOR DUPLICATE LOG ENTRIES");
}

// The second line of this screen takes the row that held the running number, so nothing of that
// number may remain in it.
TEST(LogIndex, CheckingScreenFollowsTheRead) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    MessageLog log;
    ASSERT_EQ(OpenMessageLog(st.ctx, log), DosError::None);
    ASSERT_EQ(LoadIndex(st.ctx, log), DosError::None);
    EXPECT_EQ(st.Row(12), std::string(20, ' ') + "CHECKING FOR DUPLICATE LOG ENTRIES");
    EXPECT_EQ(st.Row(13), std::string(32, ' ') + "PLEASE WAIT");
    EXPECT_EQ(Colours(st.screen(), 13, 33, 11), "E1x7 E1*x4");
}

TEST(LogIndex, AdjacentDuplicatesReportedOnceWithBothNumbersAndAKeyWait) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3, 4, 5, 6, 7, 7, 9}));
    // The one key the report waits for. ScriptDone below shows that it was taken, and the empty
    // row 16 that no second report followed.
    st.keys.Type("x");
    Load(st);
    EXPECT_EQ(st.Row(14), "DUPLICATE MESSAGE NUMBERS,  7  AND  8");
    EXPECT_EQ(st.Row(15), "Press any key...  _");
    EXPECT_EQ(st.Row(16), "");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(LogIndex, NonAdjacentDuplicatesAreNotReported) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 1, 2}));
    Load(st);  // no key in the script: a wait would fail the test
    EXPECT_EQ(st.Row(14), "");
}

// Record 1 is received and sent and counts twice, record 2 is only received, and record 4 is only
// sent, its received column being blank: 2 + 1 + 0 + 1 = 4. The voided record adds nothing, though
// its receivedBy is filled in.
TEST(LogIndex, TrafficCountCountsReceivedAndSentColumns) {
    TestStation st;
    LogRecord voided = BlankLogRecord();
    voided.serialNumber = "0003 ";
    voided.stationOfOrigin = "VOID    ";
    voided.dateTimeGroup = "ENT'D IN ERROR";
    voided.receivedBy = "ABC ";
    std::string bytes = LogRecordBytes(TestRecord(1, "121545Z", "MAILED", "011200Z DEC 26")) +
                        LogRecordBytes(TestRecord(2, "121546Z", "", "121530Z DEC 26")) +
                        LogRecordBytes(voided) +
                        LogRecordBytes(TestRecord(4, "  ", " AAX2BB", "121530Z NOV 26"));
    st.WriteFile("MSGLOG.DTA", bytes);
    Load(st);
    LogIndex& index = st.ctx.logIndex;
    EXPECT_EQ(index.trafficCount, 4);
    EXPECT_EQ(FindByDateTimeGroup(index, 121530), 2);
    // Keys are numbers, so 011200 loses its leading zero.
    EXPECT_EQ(FindByDateTimeGroup(index, 11200), 1);
    EXPECT_EQ(FindByDateTimeGroup(index, 999999), std::nullopt);
    ASSERT_EQ(index.dtgKeys.size(), 4u);
    EXPECT_EQ(index.dtgKeys[0], 11200u);
    // A group that is no number still takes a place with key 0; otherwise the records after it
    // would be found under the wrong number.
    EXPECT_EQ(index.dtgKeys[2], 0u);
}

// The keys are taken from the record's bytes in place; each odd field must still give
// what the fields themselves say: NumericValue of the group's first seven bytes, and a
// traffic count that looks at its two columns and at no byte beside them.
TEST(LogIndex, KeysOfOddRecordsAreThoseOfTheirFields) {
    struct Row {
        const char* dtg;
        const char* received;
        const char* receivedBy;
        const char* transmittedBy;
        const char* sentTo;
        // The number expected from the first seven bytes of the group; reading stops at the first
        // byte that is no digit, so "12:530Z" gives 12.
        uint32_t key;
        // What the record adds to the traffic count: one if received holds anything, one more if
        // sentTo does, so from 0 to 2.
        int counted;
    };
    // Leading blanks are skipped, as in " 121530Z", and seven digits in a row are all taken, as in
    // 1215301. In "\37721530Z" the escape ends after three digits, so the group starts with byte
    // 255 and its key is 0. A lone letter after blanks still counts as traffic.
    const Row rows[] = {
        {"121530Z DEC 26", "121545Z", "ABC", "", "", 121530, 1},
        {"ENT'D IN ERROR", "", "ABCD", "", "", 0, 0},
        {"", "", "", "", "", 0, 0},
        {" 121530Z", "       Z", "", "", "", 121530, 1},
        {"1215301Z", "", "", "WXYZ", "", 1215301, 0},
        {"12:530Z", "", "", "", "      X", 12, 1},
        {"12153 Z", "1", "", "", "X", 12153, 2},
        {"1215/0Z", "", "", "", "", 1215, 0},
        {"12153:Z", "", "", "", "", 12153, 0},
        {"\37721530Z", "", "", "", "", 0, 0},
        {"0000000", "", "", "", "", 0, 0},
        {"999999Z", "", "", "", "", 999999, 0},
    };
    const size_t dtgAt = PlaceOfLogField(&LogRecord::dateTimeGroup).at;
    std::string bytes;
    int serial = 0, counted = 0;
    for (const Row& row : rows) {
        LogRecord r = TestRecord(++serial, row.received, row.sentTo, row.dtg);
        r.receivedBy = row.receivedBy;
        r.transmittedBy = row.transmittedBy;
        // Every record has a group count, which must not be taken for traffic; the rows that count
        // 0 would show it.
        r.groupCount = "1234";
        bytes += LogRecordBytes(r);
        counted += row.counted;
    }
    // Part of a record after the last whole one: never a record of the index.
    bytes += LogRecordBytes(TestRecord(99)).substr(0, 40);
    TestStation st;
    st.WriteFile("MSGLOG.DTA", bytes);
    Load(st);
    LogIndex& index = st.ctx.logIndex;
    EXPECT_EQ(index.trafficCount, counted);
    EXPECT_EQ(FindBySerial(index, "0099"), std::nullopt);
    // Records 1 and 4 share this key, and the lowest record number wins.
    EXPECT_EQ(FindByDateTimeGroup(index, 121530), 1);
    ASSERT_EQ(index.dtgKeys.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(index.dtgKeys[i], rows[i].key) << rows[i].dtg;
        std::string field = LogRecordBytes(TestRecord(1, "", "", rows[i].dtg)).substr(dtgAt, 7);
        EXPECT_EQ(index.dtgKeys[i], static_cast<uint32_t>(NumericValue(field))) << rows[i].dtg;
    }
    // Key 0 can be looked up like any other: records 2, 3, 10 and 11 have it, and the first is
    // given.
    EXPECT_EQ(FindByDateTimeGroup(index, 0), 2);
    EXPECT_EQ(FindByDateTimeGroup(index, 12153), 7);
}

TEST(LogIndex, FindByDateTimeGroupFollowsACorrection) {
    TestStation st;
    std::string bytes;
    int serial = 0;
    for (const char* dtg : {"011200Z DEC 26", "021200Z DEC 26", "011200Z DEC 26"})
        bytes += LogRecordBytes(TestRecord(++serial, "121545Z", "", dtg));
    st.WriteFile("MSGLOG.DTA", bytes);
    Load(st);
    LogIndex& index = st.ctx.logIndex;
    EXPECT_EQ(FindByDateTimeGroup(index, 11200), 1);
    // Record 1 must be dropped under its old key as well as entered under the new one. Only then
    // does 11200 lead on to record 3, which has had that key all along.
    SetDateTimeKey(index, 1, 31200);
    EXPECT_EQ(FindByDateTimeGroup(index, 11200), 3);
    EXPECT_EQ(FindByDateTimeGroup(index, 31200), 1);
    EXPECT_EQ(FindByDateTimeGroup(index, 21200), 2);
    SetDateTimeKey(index, 4, 11200);  // no such record: nothing changes
    EXPECT_EQ(FindByDateTimeGroup(index, 11200), 3);
}

// Serial numbers out of order are searched as they stand, and only neighbours count
// as duplicates.
TEST(LogIndex, SerialsOutOfOrder) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({5, 1, 7, 7, 2}));
    st.keys.Type("x");
    Load(st);
    // The report names the records, 3 and 4, and not the serial number 7 that they share.
    EXPECT_EQ(st.Row(14), "DUPLICATE MESSAGE NUMBERS,  3  AND  4");
    EXPECT_EQ(st.Row(15), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
    const LogIndex& index = st.ctx.logIndex;
    // Record 3 is the middle of the five, so the search meets it first, before its twin at record
    // 4.
    EXPECT_EQ(FindBySerial(index, "0007"), 3);
    EXPECT_EQ(FindBySerial(index, "0005"), 1);
    // The search turns to the lower half at record 3 and never sees record 5.
    EXPECT_EQ(FindBySerial(index, "0002"), std::nullopt);
    // A serial number that is too long is not cut down to the "0007" it begins with.
    EXPECT_EQ(FindBySerial(index, "00071"), std::nullopt);
}

TEST(LogIndex, LoadSerialKeysLeavesTheRestAlone) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({1, 2, 3}));
    // A marker value: it must still stand after the serial keys are loaded.
    st.ctx.logIndex.trafficCount = 17;
    MessageLog log;
    ASSERT_EQ(OpenMessageLog(st.ctx, log), DosError::None);
    ASSERT_EQ(LoadSerialKeys(st.ctx, log), DosError::None);
    const LogIndex& index = st.ctx.logIndex;
    // Each key is the whole five-byte field, its closing blank included.
    EXPECT_EQ(index.serialKeys, (std::vector<SerialField>{{'0', '0', '0', '1', ' '},
                                                          {'0', '0', '0', '2', ' '},
                                                          {'0', '0', '0', '3', ' '}}));
    EXPECT_EQ(index.trafficCount, 17);
    EXPECT_TRUE(index.dtgFields.empty());
    EXPECT_TRUE(index.dtgKeys.empty());
    // Serial keys alone do not make a loaded index, yet FindBySerial works on them without asking
    // for the flag.
    EXPECT_FALSE(index.indexLoaded);
    EXPECT_EQ(FindBySerial(index, "0003"), 3);
}

TEST(LogIndex, RecordPrintedUnderHeaderLinesUp) {
    TestStation st;
    st.screen().Clear();
    PrintLogHeader(st.ctx);
    LogRecord r = TestRecord(458, "121545Z", "AAX2BB");
    r.handlingTime = "00:25";
    st.screen().PrintLine(LogRecordBytes(r));
    EXPECT_EQ(st.Row(1), std::string(73, '='));
    // Places from find count from 0, the dash positions below from 1. XMT TO stands one column to
    // the right of the start of its field, and NR likewise.
    std::string header = st.Row(2), underline = st.Row(3), record = st.Row(4);
    EXPECT_EQ(header.find("NR"), 1u);
    EXPECT_EQ(record.find("0458"), 0u);
    EXPECT_EQ(header.find("HNDT"), 56u);
    EXPECT_EQ(record.find("00:25"), 56u);
    EXPECT_EQ(header.find("XMT TO"), 67u);
    EXPECT_EQ(record.find("AAX2BB"), 66u);
    // Dashes at positions 1-4, 6-12, 14-27, 30-31, 33-35, 37-43, 45-47, 49-55, 57-61, 63-65, 67-73.
    std::string dashes(73, ' ');
    // Both ends of a pair are included: {67, 73} fills indexes 66 to 72, the last seven columns of
    // the record.
    for (auto [a, b] : {std::pair{1, 4},
                        {6, 12},
                        {14, 27},
                        {30, 31},
                        {33, 35},
                        {37, 43},
                        {45, 47},
                        {49, 55},
                        {57, 61},
                        {63, 65},
                        {67, 73}})
        for (int i = a; i <= b; ++i) dashes[i - 1] = '-';
    EXPECT_EQ(underline, dashes);
    EXPECT_EQ(Colours(st.screen(), 2, 1, 73), "E1x73");
    EXPECT_EQ(Colours(st.screen(), 4, 1, 73), "71x73");
}

// The operator gets the error in words with one sound, and the report holds the screen until a key
// is pressed.
TEST(LogIndex, WriteErrorIsShownAndWaits) {
    TestStation st;
    st.screen().Clear();
    st.keys.Type(" ");
    ReportLogWriteError(st.ctx, DosError::DiskFull);
    EXPECT_EQ(st.Row(1), "DISK FULL: MESSAGE LOG NOT UPDATED");
    EXPECT_EQ(st.Row(2), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
}

// The log is read a window at a time; the second window fails. An index of the
// records read so far would find serial numbers that are not the log's.
TEST(LogIndex, AReadFailingPartWayLeavesNoIndex) {
    TestStation st;
    std::vector<int> serials;
    for (int s = 1; s <= 3000; ++s) serials.push_back(s);
    st.WriteFile("MSGLOG.DTA", LogBytes(serials));
    // A full load comes first, so the failing one has a good index to clear away and not just an
    // empty one to leave alone.
    Load(st);
    ASSERT_TRUE(st.ctx.logIndex.indexLoaded);
    MessageLog log;
    // Opened before the disk starts to fail, so that the failing read falls within LoadIndex.
    ASSERT_EQ(OpenMessageLog(st.ctx, log), DosError::None);
    {
        // The block ends this disk before the next one is set up with a count of its own.
        FailingDisk disk(ReadsFailFrom(2));
        EXPECT_EQ(LoadIndex(st.ctx, log), DosError::ReadFault);
    }
    const LogIndex& index = st.ctx.logIndex;
    EXPECT_FALSE(index.indexLoaded);
    EXPECT_TRUE(index.serialKeys.empty());
    EXPECT_TRUE(index.dtgFields.empty());
    EXPECT_TRUE(index.dtgKeys.empty());
    EXPECT_EQ(index.trafficCount, 0);
    EXPECT_EQ(FindBySerial(index, "0005"), std::nullopt);
    // Now even the first read fails, and the serial keys must stay empty as well.
    FailingDisk disk(ReadsFailFrom(1));
    EXPECT_EQ(LoadSerialKeys(st.ctx, log), DosError::ReadFault);
    EXPECT_TRUE(index.serialKeys.empty());
}

}  // namespace
