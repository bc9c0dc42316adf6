// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/duplicate_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "console/kit.h"
#include "support/failing_disk.h"
#include "support/log_files.h"
#include "support/station.h"

namespace {

// A log entry of a station of origin and a date-time group.
std::string Entry(int serial, const std::string& station, const std::string& dtg) {
    // TestRecord supplies the other fields, so two entries here can differ only in serial, station
    // and group. Tests join the results with + to form a whole log, one record straight after the
    // other.
    LogRecord r = TestRecord(serial, "121545Z", "", dtg);
    r.stationOfOrigin = station;
    return LogRecordBytes(r);
}

// The positions matter: tests reach into element 1 for the number line, element 2 for the group
// line and element 3 for the FM line. The defaults name the station that most entries carry, so a
// message matches as soon as its group does.
std::vector<std::string> Message(const std::string& dtg, const std::string& from = "FM AAZ0ZZ",
                                 const std::string& numberLine = "DE AAX9ZZ NR 0123") {
    return {"*** DALLAS", numberLine,    "R " + dtg, from, "TO JOHN DOE", "GR 2",
            "BT",         "HELLO THERE", "BT",       "",   "NNNN"};
}

// Order is kept, so the message at index i becomes number i + 1 in the file, which is the number a
// report line must show.
std::vector<std::string> Join(const std::vector<std::vector<std::string>>& messages) {
    std::vector<std::string> lines;
    for (const auto& m : messages) lines.insert(lines.end(), m.begin(), m.end());
    return lines;
}

// Checks the traffic file MSGS against the log on a day, and answers the key wait.
void RunCheck(TestStation& st, const std::string& log, const std::vector<std::string>& file,
              Date today = {2026, 12, 25}) {
    // The clock, both files and the keys have to be in place before the command runs, since it
    // takes the date, the log and its answers from them. On the default day, the 25th, the window
    // opens at 25 - 10 = 15. A test that needs MSGLOG.OLD or another setting must prepare it
    // before calling this.
    st.clock.SetDate(today.year, today.month, today.day);
    st.WriteFile("MSGLOG.DTA", log);
    st.WriteLines("TRAFFIC/MSGS", file);
    st.keys.Type("MSGS\r").Type("x");
    DuplicateCheckCommand(st.ctx);
}

// The number is right-aligned in three columns: 1 gives "NR   1" and 120 gives "NR 120". Ordinals
// must stay below 1000, because the padding is an unsigned subtraction from 3.
std::string Duplicate(int ordinal, const std::string& serial) {
    std::string number = std::to_string(ordinal);
    return "NR " + std::string(3 - number.size(), ' ') + number +
           " IN FILE  <=== DUPLICATE   SEE ENTRY NR " + serial + " IN MESSAGE LOG";
}

// A keyboard that notes, at every key asked for, what MSGLOG.TMP holds.
class ScratchWatch : public ScriptedTerminal {
  public:
    // The base shares the station's clock, so scripted time runs on the same clock the command
    // reads.
    explicit ScratchWatch(TestStation& st) : ScriptedTerminal(st.clock), st_(st) {}
    // The snapshot is taken before the key is handed over, so it shows the disk as it stands while
    // the command waits. "(none)" tells a missing scratch log from an empty one.
    Key ReadKey() override {
        scratch.push_back(st_.Exists("MSGLOG.TMP") ? st_.ReadFile("MSGLOG.TMP") : "(none)");
        return ScriptedTerminal::ReadKey();
    }
    // One element for each key asked for, in order: front() belongs to the first key of the name
    // and back() to the last wait.
    std::vector<std::string> scratch;

  private:
    // Held by reference, so the station has to outlive this keyboard.
    TestStation& st_;
};

}  // namespace

// Entry 2, of the 14th, lies one day before the window and its message gets no line, so the report
// goes from message 1 to message 3. Entry 3 is from October yet is compared, because its day, 31,
// is past 15 and its month does not keep it out.
TEST(DuplicateCheck, OnThe25thEntriesFromThe15thOnAreComparedAndEachMatchIsReported) {
    TestStation st;
    RunCheck(st,
             Entry(1, "AAZ0ZZ", "151200Z DEC 26") + Entry(2, "AAZ0ZZ", "141200Z DEC 26") +
                 Entry(3, "AAZ0ZZ", "311200Z OCT 26"),
             Join({Message("151200Z DEC 26"), Message("141200Z DEC 26"), Message("311200Z OCT 26"),
                   Message("151200Z DEC 26")}));

    EXPECT_EQ(st.Row(1), Duplicate(1, "0001"));
    EXPECT_EQ(st.Row(2), Duplicate(3, "0003"));
    // Two messages matching one entry are both reported, each with its own number.
    EXPECT_EQ(st.Row(3), Duplicate(4, "0001"));
    EXPECT_EQ(st.Row(4), "Press any key...  _");
    // The runs add up to the 65 columns of the line: 16 for the number and "IN FILE" with its
    // blanks, 5 for the arrow and its blank, 10 for "DUPLICATE" and its blank, 34 for the rest.
    EXPECT_EQ(Colours(st.screen(), 1, 1, 65), "71x16 E1*x5 E1x10 71x34");
    // Three duplicates ring one bell: it sounds for the report, not for the line.
    EXPECT_EQ(st.keys.Bells(), 1);
    EXPECT_FALSE(st.Exists("MSGLOG.TMP"));
    EXPECT_TRUE(st.keys.ScriptDone());
}

// The first case is the plain match. Those after it change one thing at a time, so a wrong result
// points to the part of the comparison that broke.
TEST(DuplicateCheck, OnlyALiveEntryOfTheSameStationAndGroupMatches) {
    struct Case {
        std::string entry;
        std::vector<std::string> message;
        bool matches;
    };
    const Case cases[] = {
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"), Message("201200Z DEC 26", "FM AAZ0ZZ"), true},
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"), Message("201200Z DEC 26", "FM AAZ0ZY"), false},
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"), Message("201201Z DEC 26", "FM AAZ0ZZ"), false},
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"), Message("201200Z NOV 26", "FM AAZ0ZZ"), false},
        {Entry(7, "VOID", "201200Z DEC 26"), Message("201200Z DEC 26", "FM AAZ0ZZ"), false},
        // The station of origin is the one the FM line names after its slash.
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"), Message("201200Z DEC 26", "FM FT DIX NJ/AAZ0ZZ"),
         true},
        // A routing mark in front of DE still makes the number line.
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"),
         Message("201200Z DEC 26", "FM AAZ0ZZ", "R DE AAX9ZZ NR 0123"), true},
        {Entry(7, "AAZ0ZZ", "201200Z DEC 26"),
         Message("201200Z DEC 26", "FM AAZ0ZZ", "ROUTED VIA DE AAX9ZZ NR 0123"), false},
    };
    for (const Case& c : cases) {
        // A fresh station per case keeps the files, screen and bell count of one case out of the
        // next.
        TestStation st;
        // A copy, because the cases are const and the group line is changed below.
        std::vector<std::string> lines = c.message;
        // Trailing blanks on the file's lines do not count.
        lines[2] += "  ";
        RunCheck(st, c.entry, lines);
        // Row 1 decides the case: it holds the report line on a match and otherwise the key
        // prompt, which takes the first free row.
        EXPECT_EQ(st.Row(1), c.matches ? Duplicate(1, "0007") : "Press any key...  _")
            << c.message[1] << " " << c.message[3];
        EXPECT_EQ(st.keys.Bells(), c.matches ? 1 : 0);
        EXPECT_TRUE(st.keys.ScriptDone());
    }
}

// On January 5 the window opens at 5 - 10 = -5, counted back from the 31 days of December: the
// 26th. Entry 901 is just inside and entry 902, of the 25th, just outside, so message 2 gets no
// line. The current log also holds a December entry, which must be compared too.
TEST(DuplicateCheck, BeforeThe11thThePreviousMonthsLastDaysAreReadFromBothLogs) {
    TestStation st;
    st.clock.SetDate(2027, 1, 5);
    std::string old =
        Entry(901, "AAZ0ZZ", "261200Z DEC 26") + Entry(902, "AAZ0ZZ", "251200Z DEC 26");
    std::string current =
        Entry(1, "AAZ0ZZ", "031200Z JAN 27") + Entry(2, "AAZ0ZZ", "291200Z DEC 26");
    st.WriteFile("MSGLOG.OLD", old);
    st.WriteFile("MSGLOG.DTA", current);
    st.WriteLines("TRAFFIC/MSGS", Join({Message("261200Z DEC 26"), Message("251200Z DEC 26"),
                                        Message("031200Z JAN 27"), Message("291200Z DEC 26")}));
    // The station's own context is tied to its own keyboard, so a second context is built around
    // the watching one. It needs the station's directory, configuration and months to find the
    // same files and read the same dates.
    ScratchWatch keys(st);
    Context ctx(keys, st.speaker, st.printer, st.clock);
    ctx.workingDirectory = st.dir;
    ctx.config = st.ctx.config;
    ctx.months = st.ctx.months;
    keys.Type("MSGS\r").Type("x");
    DuplicateCheckCommand(ctx);

    // While the name is asked, the scratch log holds the old log, then the current one.
    EXPECT_EQ(keys.scratch.front(), old + current);
    // By the last key wait the scratch log is already deleted, so it does not depend on the
    // operator answering the final prompt.
    EXPECT_EQ(keys.scratch.back(), "(none)");
    EXPECT_EQ(ctx.screen.RowText(1), Duplicate(1, "0901"));
    EXPECT_EQ(ctx.screen.RowText(2), Duplicate(3, "0001"));
    EXPECT_EQ(ctx.screen.RowText(3), Duplicate(4, "0002"));
    EXPECT_EQ(ctx.screen.RowText(4), "Press any key...  _");
    // The join must work on the scratch copy alone; both logs have to come out byte for byte as
    // they went in.
    EXPECT_EQ(st.ReadFile("MSGLOG.OLD"), old);
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), current);
}

// The window opens at 5 - 10 = -5 days from the end of February: 28 - 5 = 23 or, in a leap year,
// 29 - 5 = 24. An entry of the 23rd therefore falls inside in one year and outside in the other.
TEST(DuplicateCheck, EarlyInMarchTheWindowCountsFebruaryByTheYear) {
    struct Case {
        int year;
        bool compared;
    } cases[] = {{2026, true}, {2028, false}};
    for (const Case& c : cases) {
        TestStation st;
        // On March 5 the ten days reach back to February 23 in 2026, to the 24th in 2028.
        st.WriteFile("MSGLOG.OLD", Entry(901, "AAZ0ZZ", "231200Z FEB 26"));
        // The current log is written empty, so a match can come only from MSGLOG.OLD. The entry
        // keeps its year 26 in both cases; the day alone makes the difference.
        RunCheck(st, "", Message("231200Z FEB 26"), {c.year, 3, 5});
        EXPECT_EQ(st.Row(1), c.compared ? Duplicate(1, "0901") : "Press any key...  _") << c.year;
    }
}

// On the 11th the window opens at 11 - 10 = 1, so the current month covers it. The old log holds
// an entry that would match message 1; the first line being for message 2 shows that it was not
// read.
TEST(DuplicateCheck, FromThe11thTheOldLogIsLeftOut) {
    TestStation st;
    st.WriteFile("MSGLOG.OLD", Entry(901, "AAZ0ZZ", "011200Z JAN 27"));
    RunCheck(st, Entry(1, "AAZ0ZZ", "011300Z JAN 27"),
             Join({Message("011200Z JAN 27"), Message("011300Z JAN 27")}), {2027, 1, 11});
    EXPECT_EQ(st.Row(1), Duplicate(2, "0001"));
    EXPECT_EQ(st.Row(2), "Press any key...  _");
}

TEST(DuplicateCheck, ThePartialRecordAtTheEndOfTheOldLogLeavesTheCurrentLogInPlace) {
    TestStation st;
    // The eight bytes at the end are too short for a record. Carried over into the joined log,
    // they would push entry 0001 away from the place where a record is expected to start, and its
    // match would be lost.
    st.WriteFile("MSGLOG.OLD", Entry(901, "AAZ0ZZ", "301200Z DEC 26") + "0902 AAZ");
    RunCheck(st, Entry(1, "AAZ0ZZ", "011200Z JAN 27"), Message("011200Z JAN 27"), {2027, 1, 2});
    EXPECT_EQ(st.Row(1), Duplicate(1, "0001"));
}

TEST(DuplicateCheck, ScreensSayWhatTheCheckIsDoing) {
    TestStation st;
    RunCheck(st, Entry(1, "AAZ0ZZ", "201200Z DEC 26"), Message("211200Z DEC 26"));

    // Keys count from 0, so key 2 is the one awaited after M and S, and the underscore marks the
    // cursor.
    EXPECT_EQ(st.keys.ShownAtKey(2).RowText(1), "NAME OF DISK FILE TO CHECK FOR DUPLICATES MS_");
    // The 42 columns are the prompt with its trailing blank; the typed name is left out.
    EXPECT_EQ(Colours(st.keys.ShownAtKey(2), 1, 1, 42), "E1x42");
    bool progress = false;
    // The progress text is up while no key is awaited, so it has to be looked for among the
    // screens shown rather than at a key.
    for (const auto& shown : st.keys.ShownScreens()) {
        if (shown.screen.RowText(13) != std::string(19, ' ') + "READING OLD TRAFFIC INFORMATION")
            continue;
        progress = true;
        EXPECT_EQ(shown.screen.RowText(7),
                  std::string(14, ' ') + "CHECKING FILE AGAINST TRAFFIC HANDLED DURING");
        EXPECT_EQ(shown.screen.RowText(8), std::string(25, ' ') + "THE PAST TEN (10) DAYS");
        EXPECT_EQ(shown.screen.RowText(12),
                  std::string(19, ' ') + "READING TRAFFIC FILE INFORMATION");
        EXPECT_EQ(Colours(shown.screen, 13, 20, 31), "E1x31");
    }
    // Without this flag the loop would pass even if no screen ever carried the progress text.
    EXPECT_TRUE(progress);
    // Nothing found: the key prompt stands at the top left of the last progress screen.
    EXPECT_EQ(st.Row(12), std::string(19, ' ') + "CHECKING FOR DUPLICATE TRAFFIC");
    EXPECT_EQ(st.Row(1), "Press any key...  _");
    EXPECT_EQ(st.keys.Bells(), 0);
}

// A report longer than the screen pauses at each full screen, so that every line can be
// read; one that fits asks only for the last key; Esc at a pause ends the report.
TEST(DuplicateCheck, ALongReportPausesAtEachFullScreen) {
    struct Case {
        int duplicates;
        const char* keys;
        size_t pauses;
        bool reportEnds;
    };
    // A full screen takes 24 report lines and a prompt. 120 lines make 4 pauses and a last 24 that
    // end with the key prompt, hence five keys; 24 lines need no pause; 25 need one. In the last
    // case Esc answers the second pause, after 48 lines.
    const Case cases[] = {
        {120, "xxxxx", 4, true}, {24, "x", 0, true}, {25, "xx", 1, true}, {120, "x\x1b", 2, false}};
    for (const Case& c : cases) {
        TestStation st;
        std::string log;
        std::vector<std::vector<std::string>> messages;
        for (int i = 0; i < c.duplicates; ++i) {
            char dtg[24];
            // Hour and minute come from i, so the groups differ and a message matches just its own
            // entry: i = 61 gives 200101Z. The day stays the 20th, inside the window that opens on
            // the 15th.
            std::snprintf(dtg, sizeof dtg, "20%02d%02dZ DEC 26", i / 60, i % 60);
            // Serial and position in the file are both i + 1, so line n of the report is fully
            // known in advance.
            log += Entry(i + 1, "AAZ0ZZ", dtg);
            messages.push_back(Message(dtg));
        }
        st.clock.SetDate(2026, 12, 25);
        st.WriteFile("MSGLOG.DTA", log);
        st.WriteLines("TRAFFIC/MSGS", Join(messages));
        st.keys.Type("MSGS\r").Type(c.keys);
        DuplicateCheckCommand(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone()) << c.duplicates;

        // What the operator read at each key after the name: every line once, in order.
        std::vector<std::string> read;
        size_t pauses = 0;
        const auto& asked = st.keys.AskedScreens();
        // The four letters of the name and Enter take keys 0 to 4; key 5 is the first one asked
        // for by the report itself.
        for (size_t k = 5; k < asked.size(); ++k) {
            const Screen& shown = asked[k].screen;
            for (int row = 1; row <= ScreenRows; ++row)
                if (shown.RowText(row).starts_with("NR ")) read.push_back(shown.RowText(row));
            std::string last = shown.RowText(ScreenRows);
            if (last == "  Press any key for more...") ++pauses;
        }
        EXPECT_EQ(pauses, c.pauses) << c.duplicates;
        // When Esc ends the report, just the screens shown up to that pause count: 24 * 2 = 48
        // lines.
        size_t expected = c.reportEnds ? c.duplicates : 24 * c.pauses;
        ASSERT_EQ(read.size(), expected) << c.duplicates;
        for (size_t i = 0; i < read.size(); ++i) {
            char serial[24];
            std::snprintf(serial, sizeof serial, "%04zu", i + 1);
            EXPECT_EQ(read[i], Duplicate(static_cast<int>(i) + 1, serial));
        }
        if (c.reportEnds) {
            // Lines left for the last screen: 120 - 96 = 24 puts the key prompt on row 25, and 25
            // - 24 = 1 puts it on row 2.
            int lines = c.duplicates - 24 * static_cast<int>(c.pauses);
            EXPECT_EQ(asked.back().screen.RowText(lines + 1), "Press any key...  _")
                << c.duplicates;
        }
    }
}

TEST(DuplicateCheck, TheBellHonoursTheSoundSwitch) {
    TestStation st;
    // The switch silences the bell but must not touch the report line. It is set before RunCheck,
    // which runs the command at once.
    st.ctx.settings.soundOn = 0;
    RunCheck(st, Entry(1, "AAZ0ZZ", "201200Z DEC 26"), Message("201200Z DEC 26"));
    EXPECT_EQ(st.Row(1), Duplicate(1, "0001"));
    EXPECT_EQ(st.keys.Bells(), 0);
}

TEST(DuplicateCheck, AFileNotThereIsReportedAndAskedAgainAndEscLeavesNoScratch) {
    TestStation st;
    st.clock.SetDate(2026, 12, 25);
    st.WriteFile("MSGLOG.TMP", "left by a check that was cut off");
    // The first Enter gives an empty name, which merely asks again. NONE and its Enter are keys 1
    // to 5, so key 6 answers the notice and key 7 is the Esc at the fresh prompt.
    st.keys.Type("\rNONE\r").Type("x").Type("\x1b");
    DuplicateCheckCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(6).RowText(11),
              std::string(21, ' ') + "TRAFFIC FILE SPECIFIED WAS NOT FOUND");
    EXPECT_EQ(st.keys.ShownAtKey(7).RowText(1), "NAME OF DISK FILE TO CHECK FOR DUPLICATES _");
    // The stale file from before must not survive either, even though the check ends by Esc with
    // no traffic file read.
    EXPECT_FALSE(st.Exists("MSGLOG.TMP"));
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(DuplicateCheck, TypedNamesAreMatchedWithoutRegardToCase) {
    TestStation st;
    st.clock.SetDate(2026, 12, 25);
    st.WriteFile("MSGLOG.DTA", Entry(1, "AAZ0ZZ", "201200Z DEC 26"));
    // The name on disk is in mixed case and is typed in capitals; the match in row 1 shows that
    // the file was found.
    st.WriteLines("TRAFFIC/Msgs.Tfc", Message("201200Z DEC 26"));
    st.keys.Type("MSGS.TFC\r").Type("x");
    DuplicateCheckCommand(st.ctx);
    EXPECT_EQ(st.Row(1), Duplicate(1, "0001"));
}

TEST(DuplicateCheck, AFileWithoutNumberLinesOrWithoutALogShowsOnlyTheKeyPrompt) {
    TestStation st;
    st.clock.SetDate(2026, 12, 25);
    st.WriteLines("TRAFFIC/NOTES", {"NOTHING BUT", "NOTES"});
    // The last message stops before its precedence line: it has no group to match.
    st.WriteLines("TRAFFIC/MSGS", {"*** DALLAS", "DE AAX9ZZ NR 0123", "FM AAZ0ZZ"});
    // The keys for both runs are queued at once: the first command uses up NOTES and its wait, the
    // second MSGS and its wait. No log is written, so a missing MSGLOG.DTA must not count as an
    // error.
    st.keys.Type("NOTES\r").Type("x").Type("MSGS\r").Type("x");
    DuplicateCheckCommand(st.ctx);
    EXPECT_EQ(st.Row(1), "Press any key...  _");
    DuplicateCheckCommand(st.ctx);
    EXPECT_EQ(st.Row(1), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(DuplicateCheck, AnInvalidStationOfOriginEndsTheProgramAndTheScratchGoes) {
    TestStation st;
    st.clock.SetDate(2026, 12, 25);
    st.WriteLines("TRAFFIC/MSGS", Message("201200Z DEC 26", "FM XYZ1AB"));
    st.keys.Type("MSGS\r").Type("x");
    // The command leaves by an exception, yet the scratch log must still be deleted. Key 5 is the
    // wait after the name, where the reason stands; the termination text replaces it afterwards.
    EXPECT_THROW(DuplicateCheckCommand(st.ctx), ProgramEnd);
    EXPECT_EQ(st.keys.ShownAtKey(5).RowText(1), "STATION OF ORIGIN NOT A VALID VESK CALL SIGN");
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_FALSE(st.Exists("MSGLOG.TMP"));
}

TEST(DuplicateCheck, ADateBefore1990EndsTheProgramBeforeAnyFileIsRead) {
    TestStation st;
    st.clock.SetDate(1989, 12, 25);
    st.keys.Type("x");
    EXPECT_THROW(DuplicateCheckCommand(st.ctx), ProgramEnd);
    // Key 0 is already the wait on the date notice, so the name of a traffic file was not asked
    // for.
    const Screen& shown = st.keys.ShownAtKey(0);
    EXPECT_EQ(shown.RowText(1), "DATE NOT PROPERLY SET IN DOS.  RE-SET CURRENT DATE");
    EXPECT_EQ(shown.RowText(2), "   AND RE-RUN THE TFCDESK SOFTWARE");
    EXPECT_EQ(shown.RowText(4), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_FALSE(st.Exists("MSGLOG.TMP"));
}

TEST(DuplicateCheck, ALogThatCannotBeReadOrJoinedStopsTheCheckSayingSo) {
    {
        TestStation st;
        // On the 5th the window reaches into the month before, so MSGLOG.OLD is needed. A
        // directory of that name exists but cannot be read as a file.
        st.clock.SetDate(2026, 12, 5);
        std::filesystem::create_directory(st.Path("MSGLOG.OLD"));
        st.keys.Type("x");
        DuplicateCheckCommand(st.ctx);
        EXPECT_EQ(st.Row(1), "ERROR READING 'MSGLOG.OLD': ACCESS DENIED");
        EXPECT_EQ(st.Row(3), "NO CHECK FOR DUPLICATE TRAFFIC WAS MADE.");
        EXPECT_EQ(st.Row(5), "Press any key...  _");
        EXPECT_TRUE(st.keys.ScriptDone());
    }
    {
        TestStation st;
        // On the 25th the old log plays no part, so the failure met here is that of writing
        // MSGLOG.TMP, whose name is taken by a directory. One scripted key is enough, as the check
        // stops before asking for a name.
        st.clock.SetDate(2026, 12, 25);
        st.WriteFile("MSGLOG.DTA", Entry(1, "AAZ0ZZ", "201200Z DEC 26"));
        std::filesystem::create_directory(st.Path("MSGLOG.TMP"));
        st.keys.Type("x");
        DuplicateCheckCommand(st.ctx);
        EXPECT_EQ(st.Row(1), "ERROR WRITING 'MSGLOG.TMP': ACCESS DENIED");
        EXPECT_TRUE(st.keys.ScriptDone());
    }
}

TEST(DuplicateCheck, TheLogIsReadFromTheProgramDirectory) {
    TestStation st;
    st.clock.SetDate(2026, 12, 25);
    st.ctx.config.programDirectory = "PROG";
    st.WriteFile("PROG/MSGLOG.DTA", Entry(5, "AAZ0ZZ", "201200Z DEC 26"));
    // An empty log in the working directory is the decoy: had it been read, there would be no
    // match to report.
    st.WriteFile("MSGLOG.DTA", "");
    st.WriteLines("TRAFFIC/MSGS", Message("201200Z DEC 26"));
    st.keys.Type("MSGS\r").Type("x");
    DuplicateCheckCommand(st.ctx);
    EXPECT_EQ(st.Row(1), Duplicate(1, "0005"));
    EXPECT_FALSE(st.Exists("MSGLOG.TMP"));
}

TEST(DuplicateCheck, ALogOrAFileThatCannotBeReadToItsEndIsReported) {
    {
        TestStation st;
        st.clock.SetDate(2026, 12, 25);
        st.WriteFile("MSGLOG.DTA", Entry(1, "AAZ0ZZ", "201200Z DEC 26"));
        st.keys.Type("x");
        // The disk starts to fail after the log is written, so the fault meets the command and not
        // the setup. The check ends after one key, without asking for a name.
        FailingDisk disk(ReadsFailFrom(1));
        DuplicateCheckCommand(st.ctx);
        EXPECT_EQ(st.Row(1), "ERROR READING 'MSGLOG.DTA': READ FAULT");
        EXPECT_TRUE(st.keys.ScriptDone());
    }
    TestStation st;
    st.clock.SetDate(2026, 12, 25);
    st.WriteLines("TRAFFIC/MSGS", Message("201200Z DEC 26"));
    // The log is read, then the traffic file fails; its name is asked again.
    st.keys.Type("MSGS\r").Type("x").Type("\x1b");
    FailingDisk disk(ReadsFailFrom(2));
    DuplicateCheckCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt("ERROR READING FILE TRAFFIC\\MSGS").RowText(2),
              "UNRECOGNIZED ERROR (INPUT/OUTPUT ERROR: STAT MSGS)");
    // A fault in the traffic file is not final, unlike one in the log: the name prompt comes back,
    // and Esc leaves it.
    EXPECT_EQ(st.Row(1), "NAME OF DISK FILE TO CHECK FOR DUPLICATES _");
    EXPECT_TRUE(st.keys.ScriptDone());
}
