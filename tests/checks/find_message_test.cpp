// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/find_message.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/failing_disk.h"
#include "support/station.h"

namespace {

// A message as the refile writes it into a destination file.
std::vector<std::string> Refiled(const std::string& serial, const std::string& dtg) {
    // Each line ends in a blank, and the ninth is nothing but a blank. The screen tests expect
    // those blanks gone and that line left out, while the print test expects the trailing blanks
    // kept.
    return {"DE AAX1AA NR " + serial + " ",
            "R " + dtg + " ",
            "FM AAZ0ZZ ",
            "TO JOHN DOE ",
            "GR 2 ",
            "BT ",
            "HELLO THERE ",
            "BT ",
            " ",
            "NNNN "};
}

// The same message as the keep file has it, behind its flag line.
std::vector<std::string> Kept(const std::string& serial, const std::string& dtg) {
    // The number line is replaced by one with another number, so the serial searched for stands
    // only in the flag line. A hit in a keep file therefore proves that the flag line is searched
    // too.
    std::vector<std::string> lines = Refiled(serial, dtg);
    lines[0] = "DE AAX9ZZ NR 0123  ";
    lines.insert(lines.begin(), "*** DALLAS     (TRANSMITTED AS: AAX1AA NR " + serial + ")");
    return lines;
}

// The messages follow one another without a separator, so the search has to find their bounds by
// itself.
std::vector<std::string> Join(const std::vector<std::vector<std::string>>& messages) {
    std::vector<std::string> lines;
    for (const auto& m : messages) lines.insert(lines.end(), m.begin(), m.end());
    return lines;
}

// Two destination files and a keep file.
void WriteStation(TestStation& st) {
    // The second message has number 00123, which contains 0012, so a search for 12 stops twice in
    // this file.
    st.WriteLines("TRAFFIC/&DALLAS",
                  Join({Refiled("0012", "211530Z JUL 26"), Refiled("00123", "221530Z JUL 26")}));
    st.WriteLines("TRAFFIC/&DENVER", Refiled("0045", "211530Z JUL 26"));
    st.WriteLines("#KEEPTFC.001",
                  Join({Kept("0012", "211530Z JUL 26"), Kept("0045", "211530Z JUL 26")}));
    // This file holds message 0012 as well, but a search of all files must pass it over: its name
    // does not begin with & as those of the destination files do. A stop here would ask for a key
    // that the scripts do not have.
    st.WriteLines("TRAFFIC/NOTES", Refiled("0012", "211530Z JUL 26"));
}

// The keep file moved to a program directory of its own.
void UseProgramDirectory(TestStation& st) {
    // WriteStation must have run first, since the keep file is moved and not written anew, and the
    // directory has to exist before the move.
    st.ctx.config.programDirectory = "PROG";
    std::filesystem::create_directory(st.Path("PROG"));
    std::filesystem::rename(st.Path("#KEEPTFC.001"), st.Path("PROG/#KEEPTFC.001"));
}

// The underscore is the cursor and is part of the row only while the key is awaited there. The
// print test, which waits two rows up from the end of its own text, spells the row out without it.
const std::string ContinuePrompt =
    "PRESS [ESC] TO RETURN TO MAIN MENU, ANY OTHER KEY TO CONTINUE _";

std::string Header(const std::string& name) {
    return std::string(24, ' ') + "FOUND IN " + name;
}

}  // namespace

// The keys choose in turn: A for all files, Y to include old ones, S for the screen, N for a
// number. With 12 and Enter they take keys 0 to 6, so key 7 answers the first message found. The
// three keys after that match three stops: one in the keep file and two in &DALLAS.
TEST(FindMessage, ANumberIsFoundAsFourDigitsInKeepFilesFirstThenDestinationFiles) {
    TestStation st;
    WriteStation(st);
    st.keys.Type("AYSN12\r").Type("xxx");
    FindMessageCommand(st.ctx);

    const Screen& keep = st.keys.ShownAtKey(7);
    EXPECT_EQ(keep.RowText(1), Header("#KEEPTFC.001"));
    EXPECT_EQ(Colours(keep, 1), "E6x78 71x2");
    EXPECT_EQ(keep.RowText(2), "*** DALLAS     (TRANSMITTED AS: AAX1AA NR 0012)");
    EXPECT_EQ(keep.RowText(11), "NNNN");
    // Ten of the eleven lines are shown, on rows 2 to 11, because the blank one is left out; the
    // prompt follows directly on row 12.
    EXPECT_EQ(keep.RowText(12), ContinuePrompt);
    EXPECT_EQ(Colours(keep, 12, 1, 63), "E1x61 71*x2");

    const Screen& first = st.keys.ShownAtKey(8);
    EXPECT_EQ(first.RowText(1), Header("&DALLAS"));
    EXPECT_EQ(first.RowText(2), "DE AAX1AA NR 0012");
    EXPECT_EQ(first.RowText(3), "R 211530Z JUL 26");
    // The line of one blank is not shown.
    EXPECT_EQ(first.RowText(9), "BT");
    EXPECT_EQ(first.RowText(10), "NNNN");
    EXPECT_EQ(first.RowText(11), ContinuePrompt);
    // 0012 is found within 00123 as well.
    EXPECT_EQ(st.keys.ShownAtKey(9).RowText(2), "DE AAX1AA NR 00123");
    EXPECT_TRUE(st.keys.ScriptDone());
}

// A message longer than the screen pauses at each full screen; a line of several rows is
// kept whole on one screen; Esc at the pause returns to the main menu.
TEST(FindMessage, ALongMessagePausesAtEachFullScreen) {
    std::vector<std::string> message = Refiled("0012", "211530Z JUL 26");
    std::vector<std::string> text;
    for (int n = 1; n <= 40; ++n) text.push_back("LINE " + std::to_string(n) + " ");
    const std::string wide(200, 'W');
    text.insert(text.begin() + 16, wide);
    message.insert(message.begin() + 6, text.begin(), text.end());
    // The first run needs three keys, two for the pauses and one for the closing prompt. The
    // second leaves at the first pause with a single Esc.
    for (const char* keys : {"xxx", "\x1b"}) {
        TestStation st;
        st.WriteLines("TRAFFIC/&DALLAS", message);
        st.keys.Type("ANSN12\r").Type(keys);
        FindMessageCommand(st.ctx);
        EXPECT_TRUE(st.keys.ScriptDone()) << keys;

        const Screen& first = st.keys.ShownAtKey(7);
        EXPECT_EQ(first.RowText(1), Header("&DALLAS"));
        EXPECT_EQ(first.RowText(2), "DE AAX1AA NR 0012");
        EXPECT_EQ(first.RowText(23), "LINE 16");
        EXPECT_EQ(first.RowText(24), "  Press any key for more...");
        EXPECT_EQ(Colours(first, 24, 1, 27), "E1x27");
        // After Esc there are no further screens to look at.
        if (keys[0] == '\x1b') continue;
        const Screen& second = st.keys.ShownAtKey(8);
        EXPECT_EQ(second.RowText(1), wide.substr(0, 80));
        EXPECT_EQ(second.RowText(3), wide.substr(160));
        EXPECT_EQ(second.RowText(4), "LINE 17");
        EXPECT_EQ(second.RowText(24), "LINE 37");
        EXPECT_EQ(second.RowText(25), "  Press any key for more...");
        const Screen& third = st.keys.ShownAtKey(9);
        EXPECT_EQ(third.RowText(1), "LINE 38");
        EXPECT_EQ(third.RowText(4), "HELLO THERE");
        EXPECT_EQ(third.RowText(6), "NNNN");
        EXPECT_EQ(third.RowText(7), ContinuePrompt);
    }
}

TEST(FindMessage, WithoutOldFilesNoKeepFileIsSearchedAndEscStopsAtTheFirstFound) {
    TestStation st;
    WriteStation(st);
    // N leaves old files out, so the first stop is in &DENVER although the keep file holds 0045 as
    // well. The second station answers Y and stops in the keep file; its Esc must end the search
    // before &DENVER is reached.
    st.keys.Type("ANSN45\r").Type("\x1b");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(7).RowText(1), Header("&DENVER"));
    EXPECT_TRUE(st.keys.ScriptDone());

    TestStation st2;
    WriteStation(st2);
    st2.keys.Type("AYSN45\r").Type("\x1b");
    FindMessageCommand(st2.ctx);
    EXPECT_EQ(st2.keys.ShownAtKey(7).RowText(1), Header("#KEEPTFC.001"));
    EXPECT_TRUE(st2.keys.ScriptDone());
}

TEST(FindMessage, ADateTimeGroupIsFoundInAnyLineAfterItIsChecked) {
    TestStation st;
    WriteStation(st);
    // The first group lacks its Z and the second names day 32; both are refused and asked again
    // after a key. The third, with a small z, must find the capital Z in the files.
    st.keys.Type("ANSD").Type("211530\r").Type("x").Type("321530Z\r").Type("x");
    st.keys.Type("211530z\r").Type("xx");
    FindMessageCommand(st.ctx);

    // Key 10 is the Enter after the six digits, so the screen shows the entry complete but not yet
    // checked.
    const Screen& asked = st.keys.ShownAtKey(10);
    EXPECT_EQ(asked.RowText(1), "DATE-TIME GROUP TO FIND? 211530");
    const Screen& refused = st.keys.ShownAtKey(11);
    EXPECT_EQ(refused.RowText(1), "ERROR");
    EXPECT_EQ(Colours(refused, 1, 1, 5), "E1*x5");
    EXPECT_EQ(refused.RowText(3), "IMPROPER DATE-TIME-GROUP");
    EXPECT_EQ(refused.RowText(4), "        OR");
    EXPECT_EQ(refused.RowText(5), "ENTRY CONTAINED A NON-NUMERIC CHARACTER");
    EXPECT_EQ(refused.RowText(7), "  Try Again!");
    EXPECT_EQ(Colours(refused, 7, 1, 12), "E1*x12");
    EXPECT_EQ(refused.RowText(9), "  Press any key...");
    // Day 32 is refused as well; each refusal sounds the alarm.
    EXPECT_EQ(st.keys.ShownAtKey(20).RowText(1), "ERROR");
    EXPECT_EQ(st.speaker.sequences.size(), 2u);

    EXPECT_EQ(st.keys.ShownAtPrompt(Header("&DALLAS")).RowText(2), "DE AAX1AA NR 0012");
    EXPECT_EQ(st.keys.ShownAtPrompt(Header("&DENVER")).RowText(2), "DE AAX1AA NR 0045");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, OneFileThatHoldsNothingSaysMessageNotFound) {
    TestStation st;
    WriteStation(st);
    // O goes straight to the output choice, without the question about old files. The name takes
    // keys 7 to 14, the notice key 15 and the question about another file key 16.
    st.keys.Type("OSN999\r").Type("&dallas\r").Type("x").Type("n");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(7).RowText(1), "NAME OF FILE TO BE SEARCHED?");
    // The name was typed in small letters, yet the file was opened: the notice speaks of the
    // message and not of a missing file.
    const Screen& notFound = st.keys.ShownAtKey(15);
    EXPECT_EQ(notFound.RowText(1), "MESSAGE NOT FOUND");
    EXPECT_EQ(Colours(notFound, 1, 1, 17), "E1*x17");
    EXPECT_EQ(notFound.RowText(3), "Press any key...  _");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_EQ(st.keys.ShownAtKey(16).RowText(1), "SEARCH ANOTHER FILE (Y/N)");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, OneFileFoundReturnsAtItsEndAndAnotherCanBeNamedAfterAMiss) {
    TestStation st;
    WriteStation(st);
    // A one-letter name is searched as XX, which is not there.
    st.keys.Type("OSN45\r").Type("q\r").Type("x").Type("y");
    // After the miss only the file name is asked for again; the number 45 still holds. A name with
    // a directory in it is taken as typed, and the header shows it that way.
    st.keys.Type("TRAFFIC\\&DENVER\r").Type("x");
    FindMessageCommand(st.ctx);
    const Screen& failed = st.keys.ShownAtKey(8);
    EXPECT_EQ(failed.RowText(1), "NAME OF FILE TO BE SEARCHED? q");
    EXPECT_EQ(failed.RowText(2), "ERROR IN LINE  300");
    EXPECT_EQ(Colours(failed, 2, 1, 19), "E1x19");
    EXPECT_EQ(failed.RowText(3), "FILE NOT FOUND");
    EXPECT_EQ(failed.RowText(4), "Press any key...  _");
    EXPECT_EQ(st.keys.ShownAtKey(9).RowText(1), "SEARCH ANOTHER FILE (Y/N)");
    // Once a message was found, the key at its end returns without asking for another file, so the
    // script runs out here.
    EXPECT_EQ(st.keys.ShownAtPrompt(Header("TRAFFIC\\&DENVER")).RowText(2), "DE AAX1AA NR 0045");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, ANameNotInTheWorkingDirectoryIsLookedForWhereSuchFilesLie) {
    TestStation st;
    WriteStation(st);
    UseProgramDirectory(st);
    // Neither name lies in the working directory: &DENVER is found in the traffic directory and
    // the keep file in PROG. The keys for both commands are queued before the first one runs.
    st.keys.Type("OSN45\r").Type("&DENVER\r").Type("x");
    st.keys.Type("OSN45\r").Type("#KEEPTFC.001\r").Type("x");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtPrompt(Header("&DENVER")).RowText(2), "DE AAX1AA NR 0045");
    FindMessageCommand(st.ctx);
    // The flag line takes row 2 in a keep file, so the number line is on row 3.
    EXPECT_EQ(st.keys.ShownAtPrompt(Header("#KEEPTFC.001")).RowText(3), "DE AAX9ZZ NR 0123");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, AllFilesOpensKeepFilesInTheProgramDirectory) {
    TestStation st;
    WriteStation(st);
    UseProgramDirectory(st);
    // A decoy with the keep file's name in the traffic directory. It holds no match, so reading it
    // in place of the one in PROG would lose the first stop.
    st.WriteLines("TRAFFIC/#KEEPTFC.001", {"not where keep files lie"});
    st.keys.Type("AYSN45\r").Type("xx");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(7).RowText(1), Header("#KEEPTFC.001"));
    EXPECT_EQ(st.keys.ShownAtKey(8).RowText(1), Header("&DENVER"));
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, AFoundMessageIsPrinted) {
    TestStation st;
    WriteStation(st);
    // P sends the message to the printer; the screen shows it too, with the wait text below it.
    st.keys.Type("ANPN45\r").Type("x");
    FindMessageCommand(st.ctx);
    const Screen& waiting = st.keys.ShownAtKey(7);
    EXPECT_EQ(waiting.RowText(12), std::string(29, ' ') + "Please Wait...");
    // The 14 columns split into "Please " with 7, "Wait" with 4 and the three dots.
    EXPECT_EQ(Colours(waiting, 12, 30, 14), "71x7 71*x4 71x3");
    EXPECT_EQ(waiting.RowText(13), "PRESS [ESC] TO RETURN TO MAIN MENU, ANY OTHER KEY TO CONTINUE");
    EXPECT_EQ(waiting.RowText(14), "Press any key...  _");
    // The paper copy differs from the screen: trailing blanks stay, the line of one blank becomes
    // an empty line instead of being dropped, and three empty lines follow the message.
    std::vector<std::string> printed = {Header("&DENVER"),
                                        "DE AAX1AA NR 0045 ",
                                        "R 211530Z JUL 26 ",
                                        "FM AAZ0ZZ ",
                                        "TO JOHN DOE ",
                                        "GR 2 ",
                                        "BT ",
                                        "HELLO THERE ",
                                        "BT ",
                                        "",
                                        "NNNN ",
                                        "",
                                        "",
                                        ""};
    ASSERT_EQ(st.printer.jobs.size(), 1u);
    EXPECT_EQ(st.printer.jobs[0].report, "FOUND MESSAGE");
    EXPECT_EQ(st.printer.jobs[0].lines, printed);
    // The job must be closed by the time the command returns.
    EXPECT_TRUE(st.printer.jobs[0].ended);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, TheHeaderBarOfAMonochromeDisplayIsPromptOnText) {
    TestStation st;
    // The mode has to be set before the command draws its first screen. With it the bar is E7
    // where the default gives E6; its width stays 78 columns.
    st.ctx.settings.displayMode = "M";
    WriteStation(st);
    st.keys.Type("ANSN45\r").Type("x");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(Colours(st.keys.ShownAtKey(7), 1), "E7x78 71x2");
}

TEST(FindMessage, ChoicesRefuseOtherKeysAndEscLeavesEachOfThem) {
    TestStation st;
    WriteStation(st);
    // Q is refused at the first choice and X at the question about old files; the choice stays
    // open after each. The idle second separates the refusal from the next key. The final Esc
    // leaves the question.
    st.keys.Type("Q").Idle(1).Type("A").Type("X").Type("\x1b");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(4).substr(31, 15), "FILES TO SEARCH");
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(12), "ENTER CHOICE BY LETTER _");
    EXPECT_EQ(st.keys.ShownAtKey(2).RowText(12),
              std::string(9, ' ') + "SEARCH TO INCLUDE OLD TRAFFIC FILES (Y/N)?  _");
    // The runs cover the 45 columns of the question: 18 up to "INCLUDE ", 4 for "OLD ", 21 for the
    // rest with its blank, and 2 at the cursor.
    EXPECT_EQ(Colours(st.keys.ShownAtKey(2), 12, 10, 45), "71x18 E1x4 71x21 71*x2");
    // The refused scope and the refused answer each sounded the alarm.
    EXPECT_EQ(st.speaker.sequences.size(), 2u);
    EXPECT_TRUE(st.keys.ScriptDone());

    // Esc is tried at the scope, the output and the locate choice; the run above did so at the
    // question about old files. A failure is labelled by the number of keys, since Esc does not
    // print.
    for (std::string keys : {"\x1b", "AN\x1b", "ANS\x1b"}) {
        TestStation other;
        WriteStation(other);
        other.keys.Type(keys);
        FindMessageCommand(other.ctx);
        EXPECT_TRUE(other.keys.ScriptDone()) << keys.size();
    }
    TestStation forms;
    WriteStation(forms);
    forms.keys.Type("ANS\x1b");
    FindMessageCommand(forms.ctx);
    EXPECT_EQ(forms.keys.ShownAtKey(2).RowText(4).substr(34, 10), "OUTPUT TO:");
    EXPECT_EQ(forms.keys.ShownAtKey(3).RowText(4).substr(30, 17), "LOCATE MESSAGE BY");
}

TEST(FindMessage, NoFilesToSearchIsReported) {
    TestStation st;
    // The station has no destination files, and the search stops right after the second answer,
    // before output or number is asked for.
    st.keys.Type("AN").Type("x");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.Row(1), "NO TRAFFIC FILES TO SEARCH");
    EXPECT_EQ(st.Row(3), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, AFileThatCannotBeReadIsReportedAndTheSearchEnds) {
    TestStation st;
    // A directory bears the name, so it is found but cannot be read. Unlike a missing file, this
    // ends the command without the question about another file.
    std::filesystem::create_directory(st.Path("TRAFFIC/OLDMSGS"));
    st.keys.Type("OSN45\r").Type("OLDMSGS\r").Type("x");
    FindMessageCommand(st.ctx);
    EXPECT_EQ(st.Row(2), "ERROR IN LINE  300");
    EXPECT_EQ(st.Row(3), "ACCESS DENIED");
    EXPECT_EQ(st.Row(4), "Press any key...  _");
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(FindMessage, AListedFileThatCannotBeReadEndsTheSearchSayingSo) {
    TestStation st;
    WriteStation(st);
    st.keys.Type("ANSN45\r").Type("x");
    {
        // The first read fails, so &DALLAS, the first file of the list, is the one named. A single
        // key is scripted, which shows that &DENVER is not tried afterwards. The inner block ends
        // the fault before the results are checked.
        FailingDisk disk(ReadsFailFrom(1));
        FindMessageCommand(st.ctx);
    }
    EXPECT_EQ(st.Row(1), "ERROR READING FILE &DALLAS");
    EXPECT_TRUE(st.keys.ScriptDone());
}
