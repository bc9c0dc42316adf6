// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_menu.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "console/kit.h"
#include "platform/files.h"
#include "shell/run_desk.h"
#include "station/station_config_file.h"
#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// Counts from 1, like the lines of TFC.CFN; 0 or a number past the end would index outside the
// vector.
std::string& Line(std::vector<std::string>& lines, int number) {
    return lines[number - 1];
}

// Types the station's keys and, when the menu first asks for one, leaves a mark on
// the screen: the mark is still there at a later prompt only if nothing was redrawn.
class MarkingTerminal : public Terminal {
  public:
    explicit MarkingTerminal(ScriptedTerminal& keys) : keys_(keys) {}
    void Present(const Screen& shown) override { keys_.Present(shown); }
    Key ReadKey() override {
        if (reads_++ == 0) screen->Put(10, 70, Cell{'#', 0x4F});
        marked.push_back(screen->At(10, 70).ch == '#');
        return keys_.ReadKey();
    }
    bool KeyWaiting() override { return keys_.KeyWaiting(); }
    void Bell() override { keys_.Bell(); }

    // Set this after the context is made, which needs the terminal first, and before RunDesk,
    // because ReadKey follows it without a check for null.
    Screen* screen = nullptr;  // the screen of the context that uses this terminal
    std::vector<bool> marked;

  private:
    ScriptedTerminal& keys_;
    int reads_ = 0;
};

}  // namespace

TEST(MainMenu, ShowsTheChoicePromptOnRow19) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.keys.Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    const Screen& menu = st.keys.AskedScreens().at(0).screen;
    EXPECT_EQ(menu.RowText(19), "ENTER CHOICE BY LETTER _");
    // Colours gives runs of equal colour: 23 cells of text and one for the "_" make the 24 asked
    // for. The cursor stands just past them, in column 25.
    EXPECT_EQ(Colours(menu, 19, 1, 24), "E1x23 E1*x1");
    EXPECT_EQ(menu.Row(), 19);
    EXPECT_EQ(menu.Column(), 25);
}

TEST(MainMenu, LowerCaseLetterIsTakenAsUpperCase) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.keys.Idle(1).Type("q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(MainMenu, UnknownKeysShowInvalidEntryWithoutRedrawingTheMenu) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    MarkingTerminal terminal(st.keys);
    Context ctx(terminal, st.speaker, st.printer, st.clock);
    ctx.workingDirectory = st.dir;
    terminal.screen = &ctx.screen;
    // Each key comes once the notice of the one before has gone.
    st.keys.Idle(1).Press(keys::F4).Idle(1).Press(keys::Home).Idle(1);
    st.keys.Type("x").Idle(1).Type("9").Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(ctx), 0);

    // Five reads: four refused keys and Q. The last four entries show that a refusal puts the
    // prompt back without drawing the menu.
    EXPECT_EQ(terminal.marked, std::vector<bool>(5, true));
    int shownInvalid = 0;
    // The notice waits for no key, so it is looked for among the screens shown, where each refusal
    // must present it just once.
    for (const auto& shown : st.keys.ShownScreens()) {
        if (shown.screen.RowText(19) != "INVALID ENTRY, try again!") continue;
        ++shownInvalid;
        EXPECT_EQ(Colours(shown.screen, 19, 1, 25), "E1*x25");
    }
    EXPECT_EQ(shownInvalid, 4);
    EXPECT_EQ(st.speaker.sequences.size(), 4u);
    for (size_t i = 1; i < st.keys.AskedScreens().size(); ++i) {
        const ScriptedTerminal::Asked& asked = st.keys.AskedScreens()[i];
        EXPECT_EQ(asked.screen.RowText(19), "ENTER CHOICE BY LETTER _") << i;
        EXPECT_EQ(asked.screen.RowText(18), "") << i;
    }
    // Each refusal shows for two seconds; the tones take a third of a second; then the
    // operator waits a second.
    EXPECT_NEAR(st.keys.AskedScreens()[4].elapsed - st.keys.AskedScreens()[3].elapsed,
                2 + 6 / TicksPerSecond + 1, 0.06);
}

TEST(MainMenu, PastedLineOfInvalidKeysIsRefusedOnce) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.keys.Idle(1).Type(std::string(1000, 'x')).Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    // One notice for the first key; the 999 typed while it stood are gone with it.
    const auto& asked = st.keys.AskedScreens();
    // One notice makes the gap about 3.33 seconds. A second one would add about 2.33 more, far
    // outside the tolerance.
    EXPECT_NEAR(asked.back().elapsed - asked.front().elapsed, 1 + 2 + 6 / TicksPerSecond, 0.06);
    EXPECT_EQ(asked.back().screen.RowText(19), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(MainMenu, LetterRunsItsCommandAndTheMenuIsRedrawnAfterIt) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    MarkingTerminal terminal(st.keys);
    Context ctx(terminal, st.speaker, st.printer, st.clock);
    ctx.workingDirectory = st.dir;
    terminal.screen = &ctx.screen;
    st.keys.Idle(1).Type("n").Type("x").Type("Q");
    EXPECT_EQ(RunDesk(ctx), 0);
    const auto& asked = st.keys.AskedScreens();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].screen.RowText(12).substr(14), "NEXT MESSAGE TO BE LOGGED IS NUMBER  1");
    EXPECT_EQ(asked[2].screen.RowText(19), "ENTER CHOICE BY LETTER _");
    EXPECT_NE(asked[2].screen.Text().find("[Q] QUIT (TERMINATE PROGRAM)"), std::string::npos);
    // The mark is gone from the command's screen and is not back afterwards, so the menu was drawn
    // afresh and not restored from a saved copy.
    EXPECT_EQ(terminal.marked, (std::vector<bool>{true, false, false}));
}

TEST(MainMenu, QuitSavesTheConfigurationAndProtectsTheProgramFiles) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines({"ZULU", "ALPHA"});
    Line(lines, 8) = "1";
    Line(lines, 16) = "5";
    Line(lines, 18) = "ALPHA,7";
    st.WriteConfig(lines);
    for (const char* name :
         {"MSGLOG.DTA", "MSGLOG.OLD", "TFC.CBK", "#KEEPTFC.001", "#KEEPTFC.002", "TFCDESK",
          "TFCDESK.EXE", "MONTHEND", "MONTHEND.EXE", "OTHER.TXT", "NOTES.DOC"})
        st.WriteFile(name, "");
    // As an earlier run left them.
    for (const char* name :
         {"TFC.CFN", "MSGLOG.DTA", "MSGLOG.OLD", "TFC.CBK", "#KEEPTFC.001", "TFCDESK", "OTHER.TXT"})
        ::chmod(st.Path(name).c_str(), 0444);
    st.keys.Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);

    // A saved number has a blank or a minus sign before it and a blank after it. ALPHA is sorted
    // ahead of ZULU, but FILED, MAILED and PHONED stay last, so the sort does not cover the whole
    // list.
    EXPECT_EQ(st.ReadFile("TFC.CFN"),
              "AAX1AA\r\n.\r\nTRAFFIC\r\nRESERVED4\r\nABC\r\nRESERVED6\r\n001\r\n"
              " 0 \r\n-1 \r\nC\r\n 14 \r\n 7 \r\n 1 \r\n 0 \r\n 100 \r\n 5 \r\n"
              "ALPHA ,        7 \r\n"
              "ZULU ,         0 \r\n"
              "FILED ,        0 \r\n"
              "MAILED ,       0 \r\n"
              "PHONED ,       0 \r\n");
    // TFC.CFN was read-only before the run and is still rewritten, so its protection has to be
    // lifted before the save and put back after it. OTHER.TXT merely keeps the mode it had.
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "#KEEPTFC.001", "#KEEPTFC.002", "TFCDESK",
                             "TFCDESK.EXE", "MONTHEND", "MONTHEND.EXE", "OTHER.TXT"})
        EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
    // The first two began read-only and must end writable; NOTES.DOC shows that quitting does not
    // lock whatever lies in the directory.
    for (const char* name : {"MSGLOG.OLD", "TFC.CBK", "NOTES.DOC"})
        EXPECT_FALSE(IsReadOnly(st.Path(name))) << name;
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_EQ(st.Row(2), "");
}

// A fault that ends the program leaves the station as Q does: its files read-only.
TEST(MainMenu, AFaultThatEndsTheProgramProtectsTheProgramFilesAsQDoes) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    for (const char* name : {"MSGLOG.DTA", "MSGLOG.OLD", "#KEEPTFC.001", "TFCDESK", "MONTHEND"})
        st.WriteFile(name, "");
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "MSGLOG.OLD", "#KEEPTFC.001", "TFCDESK"})
        ::chmod(st.Path(name).c_str(), 0444);
    // The listing of T stops the program at a message without its end line.
    st.WriteLines("TRAFFIC/&DALLAS", {"DE AAX1AA NR 0001 ", "R 121530Z DEC 26 ", "BT "});
    st.keys.Idle(1).Type("T").Type("x");
    EXPECT_EQ(RunDesk(st.ctx), 1);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "#KEEPTFC.001", "TFCDESK", "MONTHEND"})
        EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
    EXPECT_FALSE(IsReadOnly(st.Path("MSGLOG.OLD")));
}

// A hang-up or a kill ends the program at its key wait as a fault does: the files are
// read-only again, nothing is saved, and the exit code says which signal it was.
TEST(MainMenu, ASignalThatEndsTheProgramProtectsTheProgramFilesAsQDoes) {
    const struct {
        const char* keys;
        int signal;
    } cases[] = {{"", SIGHUP}, {"", SIGTERM}, {"D", SIGHUP}, {"N", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("after \"") + c.keys + "\", signal " + std::to_string(c.signal));
        TestStation st;
        st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
        for (const char* name : {"MSGLOG.DTA", "MSGLOG.OLD", "#KEEPTFC.001", "TFCDESK"})
            st.WriteFile(name, "");
        for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "MSGLOG.OLD", "#KEEPTFC.001", "TFCDESK"})
            ::chmod(st.Path(name).c_str(), 0444);
        std::string config = st.ReadFile("TFC.CFN");
        st.keys.Idle(1).Type(c.keys).Signal(c.signal);
        EXPECT_EQ(RunDesk(st.ctx), 128 + c.signal);
        EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
        for (const char* name : {"TFC.CFN", "MSGLOG.DTA", "#KEEPTFC.001", "TFCDESK"})
            EXPECT_TRUE(IsReadOnly(st.Path(name))) << name;
        EXPECT_FALSE(IsReadOnly(st.Path("MSGLOG.OLD")));
        EXPECT_EQ(st.ReadFile("TFC.CFN"), config);
    }
}

TEST(MainMenu, ProtectionPassesWorkInTheProgramDirectory) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 2) = "PROG";
    st.WriteConfig(lines);
    st.WriteFile("PROG/MSGLOG.DTA", "");
    st.WriteFile("PROG/MSGLOG.OLD", "");
    st.WriteFile("MSGLOG.OLD", "");
    st.keys.Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    EXPECT_TRUE(IsReadOnly(st.Path("PROG/MSGLOG.DTA")));
    EXPECT_FALSE(IsReadOnly(st.Path("PROG/MSGLOG.OLD")));
    EXPECT_FALSE(IsReadOnly(st.Path("MSGLOG.DTA")));  // the one start-up made here
    EXPECT_FALSE(IsReadOnly(st.Path("TFC.CFN")));
}

// A link named like a program file is no file of the station: neither start-up's pass
// nor Q's changes what it leads to, inside the station or out of it.
TEST(MainMenu, ProtectionPassesLeaveWhatALinkLeadsToAlone) {
    TestStation elsewhere;
    elsewhere.WriteFile("WRITABLE", "w");
    elsewhere.WriteFile("READONLY", "r");
    ::chmod(elsewhere.Path("READONLY").c_str(), 0444);
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.WriteFile("NOTES.DOC", "n");
    ::chmod(st.Path("NOTES.DOC").c_str(), 0444);
    std::filesystem::create_symlink(elsewhere.Path("WRITABLE"), st.Path("#KEEPTFC.999"));
    std::filesystem::create_symlink(elsewhere.Path("READONLY"), st.Path("MSGLOG.OLD"));
    std::filesystem::create_symlink(st.Path("NOTES.DOC"), st.Path("TFC.CBK"));
    st.keys.Idle(1).Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
    EXPECT_FALSE(IsReadOnly(elsewhere.Path("WRITABLE")));
    EXPECT_TRUE(IsReadOnly(elsewhere.Path("READONLY")));
    EXPECT_TRUE(IsReadOnly(st.Path("NOTES.DOC")));
    EXPECT_TRUE(IsReadOnly(st.Path("TFC.CFN")));
}

// A save that fails at Q says why, then asks: N ends without it, said plainly, with exit
// status 1, the old file whole.
TEST(MainMenu, QuitThatCannotSaveKeepsTheOldFileAndEndsSayingSo) {
    TestStation st;
    std::vector<std::string> lines = TestStation::ConfigLines();
    Line(lines, 2) = "PROG";  // start-up does not unprotect the configuration here
    Line(lines, 8) = " 1 ";
    st.WriteConfig(lines);
    ::chmod(st.Path("TFC.CFN").c_str(), 0444);
    st.keys.Idle(1).Type("Q").Type("x").Type("?N");
    EXPECT_EQ(RunDesk(st.ctx), 1);
    const auto& asked = st.keys.AskedScreens();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1].screen.RowText(1), "ERROR WRITING 'TFC.CFN': ACCESS DENIED");
    EXPECT_EQ(asked[2].screen.RowText(1), "TFC.CFN HAS NOT BEEN SAVED.");
    EXPECT_EQ(asked[2].screen.RowText(5), "TRY AGAIN (Y), OR END WITHOUT SAVING (N)?");
    EXPECT_EQ(st.ReadFile("TFC.CFN"), CrLf(lines));
    EXPECT_EQ(st.Row(1), "TFC.CFN HAS NOT BEEN SAVED: WHAT THIS SESSION CHANGED IN IT");
    EXPECT_EQ(st.Row(4), "PROGRAM TERMINATED WITHOUT SAVING TFC.CFN");
}

// A save whose rename was made but whose directory the disk did not confirm: the file
// holds the new settings, and the operator is told they may not survive a power cut, at
// the report, at the question and at an end without trying again.
TEST(MainMenu, QuitWhoseDirectoryWasNotConfirmedSaysTheFileHoldsTheNewSettings) {
    auto station = [](TestStation& st) {
        st.WriteConfig(TestStation::ConfigLines());
        ASSERT_EQ(LoadStationConfig(st.ctx), ConfigLoadResult::Loaded);
        st.ctx.config.destinations.push_back({.name = "DALLAS"});
    };
    // The last sync of a save is its directory's.
    long long syncs = 0;
    {
        TestStation st;
        station(st);
        FileFault counting;
        counting.kinds = FileSyncs;
        FailingDisk disk(counting);
        ASSERT_TRUE(SaveStationConfig(st.ctx));
        syncs = disk.Counted();
    }
    ASSERT_GE(syncs, 2);
    TestStation st;
    station(st);
    st.keys.Type("x").Type("N");
    int exitCode = -1;
    {
        FileFault unconfirmed;
        unconfirmed.kinds = FileSyncs;
        unconfirmed.failFrom = syncs;
        unconfirmed.onward = false;
        FailingDisk disk(unconfirmed);
        try {
            Quit(st.ctx);
        } catch (const ProgramEnd& end) {
            exitCode = end.exitCode;
        }
    }
    EXPECT_EQ(exitCode, 1);
    const Screen& report = st.keys.AskedScreens().at(0).screen;
    EXPECT_TRUE(report.RowText(1).starts_with("ERROR WRITING 'TFC.CFN': ")) << report.Text();
    EXPECT_EQ(report.RowText(3),
              "TFC.CFN HOLDS THE NEW SETTINGS, BUT THE DISK HAS NOT CONFIRMED THEM:");
    EXPECT_EQ(report.RowText(4),
              "THEY MAY NOT SURVIVE A POWER CUT.  SAVE AGAIN TO MAKE SURE OF THEM.");
    const Screen& asked = st.keys.AskedScreens().at(1).screen;
    EXPECT_EQ(asked.RowText(1),
              "TFC.CFN HOLDS THE NEW SETTINGS, BUT MAY NOT KEEP THEM THROUGH A POWER CUT.");
    EXPECT_EQ(asked.RowText(5), "TRY AGAIN (Y), OR END WITHOUT SAVING (N)?");
    EXPECT_NE(st.ReadFile("TFC.CFN").find("DALLAS"), std::string::npos);
    EXPECT_EQ(st.Row(1), "TFC.CFN HOLDS WHAT THIS SESSION CHANGED IN IT, BUT THE DISK HAS");
    EXPECT_EQ(st.Row(2), "NOT CONFIRMED IT: A POWER CUT MAY STILL TAKE THE CHANGES BACK.");
    EXPECT_EQ(st.Row(4), "PROGRAM TERMINATED WITHOUT CONFIRMING TFC.CFN");
}

// Y once the operator has made room: the save is made and the program ends as ever.
TEST(MainMenu, QuitWhoseSaveFailedSavesWhenTriedAgain) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    ASSERT_EQ(LoadStationConfig(st.ctx), ConfigLoadResult::Loaded);
    st.ctx.config.destinations.push_back({.name = "DALLAS"});
    st.keys.Type("x").Type("Y");
    int exitCode = -1;
    {
        // The disk is full for the first write only.
        FailingDisk disk(ChangesFailFrom(1, ENOSPC));
        try {
            Quit(st.ctx);
        } catch (const ProgramEnd& end) {
            exitCode = end.exitCode;
        }
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(st.keys.AskedScreens().at(0).screen.RowText(1), "ERROR WRITING 'TFC.CFN': DISK FULL");
    EXPECT_NE(st.ReadFile("TFC.CFN").find("DALLAS"), std::string::npos);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(MainMenu, F2AndF3RunTheirEditorsAndOtherKeysAreRefused) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    st.keys.Idle(1).Press(keys::F2).Type("x").Press(keys::F3).Type("\x1b");
    // Each refused key comes once the notice of the one before has gone.
    for (char c : std::string("X")) st.keys.Type(std::string(1, c)).Idle(1);
    st.keys.Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    const auto& asked = st.keys.AskedScreens();
    // The keys are F2, x, F3, Esc, X and Q: the menu is at 0, 2, 4 and 5, the editors at 1 and 3.
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[1].screen.RowText(20), "EDIT PROMPT COLOR, TEXT COLOR OR BACKGROUND (P/T/B)?");
    EXPECT_EQ(asked[2].screen.RowText(19), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(asked[3].screen.RowText(14), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(asked[3].screen.RowText(19), "");
    int shownInvalid = 0;
    for (const auto& shown : st.keys.ShownScreens())
        if (shown.screen.RowText(19) == "INVALID ENTRY, try again!") ++shownInvalid;
    EXPECT_EQ(shownInvalid, 1);
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_EQ(st.Row(1), "PROGRAM TERMINATED");
}

TEST(MainMenu, LogCommandsRunFromTheirKeys) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    // L and E left with R at their menus, P with Esc at the period, A with Esc at the
    // printer, F1 and "*" with the key their distribution waits for.
    st.keys.Idle(1).Type("lR").Type("eR").Type("p\x1b").Type("a\r\x1b").Press(keys::F1).Type(" ");
    st.keys.Type("* ").Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    const auto& asked = st.keys.AskedScreens();
    // L, E and P take two keys each, A takes three, F1 and "*" two each, and Q one, which makes
    // 14. The extra key of A moves the menu from even indexes to odd ones after 6.
    ASSERT_EQ(asked.size(), 14u);
    EXPECT_NE(asked[1].screen.Text().find("L O G G I N G   M E N U"), std::string::npos);
    EXPECT_NE(asked[3].screen.Text().find("[T] TOTAL TFC HANDLED THIS PERIOD"), std::string::npos);
    EXPECT_NE(asked[5].screen.Text().find("PRINT LOG ROUTINE"), std::string::npos);
    EXPECT_EQ(asked[8].screen.RowText(7), "    AND PRESS ENTER");
    EXPECT_EQ(asked[10].screen.RowText(1), "TRAFFIC DISTRIBUTION DURING THIS LOGGING PERIOD:");
    // The blank row 5 tells the F1 display from the "*" one, which has its key prompt there.
    EXPECT_EQ(asked[10].screen.RowText(5), "");
    EXPECT_EQ(asked[10].screen.RowText(6), "Press any key...  _");
    EXPECT_EQ(asked[12].screen.RowText(1), "TRAFFIC DISTRIBUTION DURING THIS LOGGING PERIOD:");
    EXPECT_EQ(asked[12].screen.RowText(5), "Press any key...  _");
    EXPECT_TRUE(st.printer.lines.empty());
}

TEST(MainMenu, CheckCommandsRunFromTheirKeys) {
    TestStation st;
    st.WriteConfig(TestStation::ConfigLines());
    // C and Z left with Esc at the file name, F with Esc at its first choice.
    st.keys.Idle(1).Type("c\x1b").Type("z\x1b").Type("f\x1b").Type("Q");
    EXPECT_EQ(RunDesk(st.ctx), 0);
    const auto& asked = st.keys.AskedScreens();
    // Three commands of two keys each, and Q; the commands' own screens are therefore 1, 3 and 5.
    ASSERT_EQ(asked.size(), 7u);
    EXPECT_EQ(asked[1].screen.RowText(1), "NAME OF DISK FILE TO CHECK FOR DUPLICATES _");
    EXPECT_EQ(asked[3].screen.RowText(1), "INPUT NAME OF TRAFFIC FILE _");
    EXPECT_NE(asked[5].screen.Text().find("FILES TO SEARCH"), std::string::npos);
    // A cancelled command must leave no MSGLOG.TMP behind.
    EXPECT_FALSE(st.Exists("MSGLOG.TMP"));
}
