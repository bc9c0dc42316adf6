// SPDX-License-Identifier: GPL-3.0-or-later
// tfcdesk in tmux with its real devices: the settings beside TFC.CFN choose where the
// paper goes; each report is one job, as a PDF file or on the spooler's queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "e2e/tmux_pane.h"
#include "support/log_files.h"
#include "support/private_cups.h"
#include "support/run.h"
#include "support/station.h"

namespace {

// A station whose traffic file MSGS holds 52 messages that state one group too many,
// and whose destination file &DALLAS holds one priority message.
void MakeStation(TestStation& st, const std::string& devices) {
    st.WriteConfig(TestStation::ConfigLines({"DALLAS"}));
    st.WriteFile("DEVICES.CFG", devices);
    std::vector<std::string> msgs;
    // The messages are numbered 101 to 152. Each says GR 3 above a text of two words, so each
    // gives one row in G's table, and 52 rows are one more than a page of it holds.
    for (int i = 1; i <= 52; ++i)
        msgs.insert(msgs.end(),
                    {"*** FILED", "DE W1AW " + std::to_string(100 + i), "R 221530Z DEC 26",
                     "FM W1AW", "TO AAX1AA", "GR 3", "BT", "ONE TWO", "BT", "W1AW", "NNNN"});
    st.WriteLines("TRAFFIC/MSGS", msgs);
    st.WriteLines("TRAFFIC/&DALLAS",
                  {"DE AAX1AA 0045 ", "P 221530Z DEC 26 ", "FM W1AW ", "TO AAX1AA ", "GR 3 ", "BT ",
                   "ONE TWO THREE ", "BT ", "W1AW ", "NNNN "});
}

// The environment goes in as further arguments of env, after its assignments, so it can hold
// NAME=value pairs but no options of env.
std::string Tfcdesk(const std::string& environment = "") {
    return "env -u LC_ALL LANG=C TERM=tmux-256color " + environment + " " +
           ShellQuoted(TFCDESK_PATH);
}

// A failed ASSERT in a helper leaves the helper and not the test that called it, so the test goes
// on to its next step with the failure recorded.
void WaitForMenu(TmuxPane& pane) {
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
}

// T on the printer; the screen names where the listing went, on its first row.
void PrintTrafficOnHand(TmuxPane& pane, std::string* place = nullptr) {
    pane.Send("T");
    ASSERT_TRUE(pane.WaitForText("OUTPUT TO:")) << pane.Text();
    pane.Send("P");
    ASSERT_TRUE(pane.WaitForText("TURN ON PRINTER AND ALIGN TO TOP OF PAGE")) << pane.Text();
    pane.Send("x");
    ASSERT_TRUE(pane.WaitForText("PRINTED TO ")) << pane.Text();
    ASSERT_TRUE(pane.WaitForText("Press any key...")) << pane.Text();
    // The row is read while the program waits for a key, since the key sent next brings back the
    // menu.
    if (place) *place = pane.Row(1);
    pane.Send("x");
    WaitForMenu(pane);
}

void Quit(TmuxPane& pane) {
    pane.Send("Q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();
}

// P for December's register on the printer, then Q.
void PrintRegisterAndQuit(TmuxPane& pane) {
    WaitForMenu(pane);
    pane.Send("P");
    ASSERT_TRUE(pane.WaitForText("PERIOD")) << pane.Text();
    pane.Send("DEC 26");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("OUTPUT")) << pane.Text();
    pane.Send("P");
    ASSERT_TRUE(pane.WaitForText("ALIGN PRINTER TO TOP OF PAGE")) << pane.Text();
    pane.Send("x");
    ASSERT_TRUE(pane.WaitForText("Press any key to return to Main Menu")) << pane.Text();
    std::regex named("\nPRINTED TO PRINTOUT/REGISTER-[0-9]{8}-[0-9]{6}\\.pdf\n");
    // The pattern wants a line break on both sides of the name, so that the line holds nothing
    // else. The break put in front lets the first row match too.
    std::string shown = "\n" + pane.Text();
    EXPECT_TRUE(std::regex_search(shown, named)) << shown;
    pane.Send("x");
    WaitForMenu(pane);
    Quit(pane);
}

// The words of a page read back from the PDF, one blank between them, lines kept.
std::string PdfText(const std::string& pdf, int page) {
    std::string text = RunProgram(
        {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    // The -layout option pads columns with blanks, which depend on the page's measures. Runs of
    // them become one blank, so an indented line still begins with a blank, as " DALLAS : 1 PP"
    // does below.
    return std::regex_replace(text, std::regex(" +"), " ");
}

// The PDF file of the report whose name begins so, or empty.
std::string PrintoutOf(TestStation& st, const std::string& report) {
    // With the error code given, a missing PRINTOUT directory yields an empty iteration instead of
    // an exception, and the result is the empty string. If several reports of one kind were there,
    // the first in directory order would be returned, which need not be the oldest.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(st.Path("PRINTOUT"), ignored))
        if (entry.path().filename().string().starts_with(report + "-")) return entry.path();
    return "";
}

// The device libraries a running program has mapped, by the start of their names.
std::vector<std::string> DeviceLibraries(int pid) {
    // Each line of maps that stands for a file ends in its path, and the text after the last slash
    // is compared with the start of a library's name, so a version after ".so" does not matter.
    // One library is mapped in several pieces, hence the check that it is not yet in the list. The
    // result follows the order of maps.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* library : {"libhpdf", "libasound", "libcups"}) {
            size_t name = line.rfind('/');
            if (name != std::string::npos &&
                line.compare(name + 1, std::strlen(library), library) == 0 &&
                std::find(found.begin(), found.end(), library) == found.end())
                found.push_back(library);
        }
    }
    return found;
}

}  // namespace

TEST(Devices, TheDeviceLibrariesAreOpenedWithTheFirstReportNeverAtStartUp) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    // The empty string stands for a station without DEVICES.CFG: MakeStation writes an empty file
    // and the test removes it before the start.
    for (const char* devices : {"", "printer = pdf\nsound = alsa\n"}) {
        SCOPED_TRACE(devices);
        TestStation st;
        MakeStation(st, devices);
        if (!*devices) std::filesystem::remove(st.Path("DEVICES.CFG"));
        TmuxPane pane(st.dir, Tfcdesk());
        WaitForMenu(pane);
        int pid = pane.ProgramPid("tfcdesk");
        ASSERT_GT(pid, 0);
        EXPECT_EQ(DeviceLibraries(pid), std::vector<std::string>{});
        // Nothing is printed without the settings file, because the paper would then go to a
        // spooler if this machine has one.
        if (*devices) {
            PrintTrafficOnHand(pane);
            // The sound is set to alsa in this run, yet libasound must still be absent: printing a
            // report opens the library for PDF and no other.
            EXPECT_EQ(DeviceLibraries(pid), std::vector<std::string>{"libhpdf"});
            EXPECT_NE(PrintoutOf(st, "TRAFFIC-ON-HAND"), "");
        }
        Quit(pane);
    }
}

TEST(Devices, GroupCountAndTrafficOnHandPrintOnePdfEach) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    TestStation st;
    MakeStation(st, "printer = pdf\nsound = bell\n");
    TmuxPane pane(st.dir, Tfcdesk());
    WaitForMenu(pane);

    pane.Send("G");
    ASSERT_TRUE(pane.WaitForText("INPUT NAME OF MESSAGE FILE TO CHECK")) << pane.Text();
    pane.Send("MSGS");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("OUTPUT TO:")) << pane.Text();
    pane.Send("P");
    ASSERT_TRUE(pane.WaitForText("ADJUST PRINTER TO TOP OF PAGE")) << pane.Text();
    pane.Send("x");
    // G does not wait after its table: the line naming the file does.
    ASSERT_TRUE(pane.WaitForText("PRINTED TO PRINTOUT/GROUP-COUNT-")) << pane.Text();
    // The row is kept now, before the next key clears it, and compared with the file's name once
    // the program has ended.
    std::string groupsShown = pane.Row(3);
    pane.Send("x");
    WaitForMenu(pane);
    std::string listingShown;
    PrintTrafficOnHand(pane, &listingShown);
    Quit(pane);

    // G and T ran in one session, so two files here show that each report closed its own job and
    // did not add to the other's.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(st.Path("PRINTOUT")))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files.size(), 2u);
    std::regex named("(GROUP-COUNT|TRAFFIC-ON-HAND)-[0-9]{8}-[0-9]{6}\\.pdf");
    for (const std::string& f : files) EXPECT_TRUE(std::regex_match(f, named)) << f;

    // The table breaks its page after 51 rows.
    std::string groups = PrintoutOf(st, "GROUP-COUNT");
    ASSERT_NE(groups, "");
    EXPECT_EQ(groupsShown,
              "PRINTED TO PRINTOUT/" + std::filesystem::path(groups).filename().string());
    // Messages 101 to 151 fill the 51 rows of the first page and 152 stands alone on the second,
    // which therefore begins with its row: 2 groups counted, 3 stated.
    EXPECT_NE(RunProgram({"pdfinfo", groups}).find("Pages:           2"), std::string::npos);
    std::string first = PdfText(groups, 1);
    EXPECT_EQ(first.substr(0, first.find('\n')), "GROUP COUNT ERRORS FOUND IN FILE ===> MSGS");
    EXPECT_NE(first.find("DE W1AW 151"), std::string::npos) << first;
    std::string second = PdfText(groups, 2);
    EXPECT_EQ(second.substr(0, second.find('\n')), "DE W1AW 152 2 3");

    std::string listing = PrintoutOf(st, "TRAFFIC-ON-HAND");
    ASSERT_NE(listing, "");
    EXPECT_EQ(listingShown,
              "PRINTED TO PRINTOUT/" + std::filesystem::path(listing).filename().string());
    std::string text = PdfText(listing, 1);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "LIST OF TRAFFIC ON HAND AND READY FOR TRANSMISSION:");
    EXPECT_NE(text.find("\n DALLAS : 1 PP\n"), std::string::npos) << text;
}

TEST(Devices, TheRegisterPrintsAsOnePdfOfItsPagesAndSummary) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    TestStation st;
    MakeStation(st, "printer = pdf\nsound = bell\n");
    // 60 records sent after an hour each: two pages of the register, then the summary,
    // without the blank sheet that paper has before it.
    std::string log;
    // Received at 121545Z and sent at 121645Z, each record has a handling time of 01:00, written
    // here as the log would hold it.
    for (int i = 1; i <= 60; ++i) {
        LogRecord r = TestRecord(i, "121545Z", "MAILED");
        r.timeTransmitted = "121645Z";
        r.handlingTime = "01:00";
        r.transmittedBy = "ABC";
        log += LogRecordBytes(r);
    }
    st.WriteFile("MSGLOG.DTA", log);
    TmuxPane pane(st.dir, Tfcdesk());
    PrintRegisterAndQuit(pane);

    std::string reg = PrintoutOf(st, "REGISTER");
    ASSERT_NE(reg, "");
    EXPECT_NE(RunProgram({"pdfinfo", reg}).find("Pages:           3"), std::string::npos)
        << RunProgram({"pdfinfo", reg});
    // Record numbers begin their lines in the register. The first is looked for on page 1 and the
    // last on page 2, so that the summary must have page 3 to itself.
    EXPECT_NE(PdfText(reg, 1).find("\n0001 "), std::string::npos) << PdfText(reg, 1);
    EXPECT_NE(PdfText(reg, 2).find("\n0060 "), std::string::npos) << PdfText(reg, 2);
    EXPECT_NE(PdfText(reg, 3).find("FOR PARTICIPATION REPORTING PURPOSES:"), std::string::npos)
        << PdfText(reg, 3);
}

// The register as the operator prints it: on the system's paper, every character half an
// inch inside the sheet's edges, and a file poppler reads without a warning.
TEST(Devices, TheRegisterIsPrintedOnTheSystemsPaperWithinItsMargins) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    // The first case names A4 in PAPERSIZE. The second removes that variable and points PAPERCONF
    // at a file that does not exist, so with LANG=C nothing names a paper and letter is expected.
    // Width and height are in points, 72 to the inch.
    struct Case {
        std::string environment, pageSize;
        double width, height;
    } cases[] = {
        {"PAPERSIZE=a4", "595 x 842 pts (A4)", 595, 842},
        {"-u PAPERSIZE PAPERCONF=/nonexistent", "612 x 792 pts (letter)", 612, 792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        TestStation st;
        MakeStation(st, "printer = pdf\nsound = bell\n");
        std::string log;
        for (int i = 1; i <= 60; ++i) log += LogRecordBytes(TestRecord(i, "121545Z", "MAILED"));
        st.WriteFile("MSGLOG.DTA", log);
        // The case's settings need an env of their own in front: "-u PAPERSIZE" is an option, and
        // env would take it for the program to run if it came after the assignments that Tfcdesk
        // puts first.
        TmuxPane pane(st.dir, "env " + c.environment + " " + Tfcdesk());
        PrintRegisterAndQuit(pane);

        std::string reg = PrintoutOf(st, "REGISTER");
        ASSERT_NE(reg, "");
        std::string info = RunProgram({"pdfinfo", reg});
        EXPECT_NE(info.find("Page size:       " + c.pageSize), std::string::npos) << info;
        std::string boxes = RunProgram({"pdftotext", "-bbox", reg, "-"});
        std::regex word(
            "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
            "yMax=\"([-0-9.]+)\">");
        int words = 0;
        for (std::sregex_iterator i(boxes.begin(), boxes.end(), word), end; i != end; ++i) {
            ++words;
            // Half an inch is 36 points. The boxes are measured from the top left corner, so on
            // letter paper a word must lie between 36 and 576 across and between 36 and 756 down.
            EXPECT_GE(std::stod((*i)[1]), 36) << (*i)[0];
            EXPECT_GE(std::stod((*i)[2]), 36) << (*i)[0];
            EXPECT_LE(std::stod((*i)[3]), c.width - 36) << (*i)[0];
            EXPECT_LE(std::stod((*i)[4]), c.height - 36) << (*i)[0];
        }
        // If the pattern matched no word, the loop would check nothing and pass. At least ten
        // words for each of the 60 records are expected, so more than 600.
        EXPECT_GT(words, 60 * 10);
        // The order of the redirections matters: standard error goes to the pipe first, then
        // standard output is dropped, so what comes back is the warnings without the text. The
        // second "sh" fills $0 and the file becomes $1.
        EXPECT_EQ(RunProgram({"sh", "-c", "pdftotext \"$1\" - 2>&1 >/dev/null", "sh", reg}), "");
    }
}

TEST(Devices, WithASpoolerTheListingIsOneJobOnItsQueue) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    if (std::string missing = PrivateCups::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    PrivateCups cups;
    if (!cups.Running()) GTEST_SKIP() << "a private CUPS scheduler did not start here";
    TestStation st;
    // No printer named: the spooler is there, so the paper goes to it.
    MakeStation(st, "sound = bell\n");
    // CUPS_SERVER leads the CUPS library to the private scheduler's socket, so the job does not
    // reach a printer of this machine.
    TmuxPane pane(st.dir, Tfcdesk("CUPS_SERVER=" + ShellQuoted(cups.Socket())));
    WaitForMenu(pane);
    std::string shown;
    PrintTrafficOnHand(pane, &shown);
    EXPECT_EQ(shown, "PRINTED TO PRINTER TFCTEST AS JOB 1");
    Quit(pane);
    EXPECT_EQ(cups.WaitForJob(1),
              "LIST OF TRAFFIC ON HAND AND READY FOR TRANSMISSION:\n\n"
              "           DALLAS  :   1 PP  \n\n");
    // The job went to the queue and not to a PDF file as well, so the directory for such files was
    // never made.
    EXPECT_FALSE(st.Exists("PRINTOUT"));
}

TEST(Devices, AWrongSettingStopsTheProgramWithTheLineNamed) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    TestStation st;
    MakeStation(st, "# paper\nprinter = pfd\n");
    TmuxPane pane(st.dir, Tfcdesk());
    ASSERT_TRUE(pane.WaitForText("[exit 2]")) << pane.Text();
    EXPECT_EQ(pane.Row(1),
              "tfcdesk: DEVICES.CFG line 2: \"pfd\": the printer is spooler, pdf or file");
}

TEST(Devices, EscapeSequencesInTheSettingsReachTheTerminalAsText) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    for (std::string program : {TFCDESK_PATH, MONTHEND_PATH, TFCSETUP_PATH}) {
        SCOPED_TRACE(program);
        TestStation st;
        // ESC ]0; up to BEL would set the terminal's title and ESC [2J would clear its screen. The
        // message must show ESC as \033 and BEL as \007 instead.
        MakeStation(st, "printer = \x1b]0;PWNED\x07\x1b[2J\n");
        TmuxPane pane(st.dir, "echo first; " + ShellQuoted(program));
        ASSERT_TRUE(pane.WaitForText("[exit 2]")) << pane.Text();
        // ESC [2J sent raw would have cleared the line above.
        EXPECT_EQ(pane.Row(1), "first");
        std::string name = std::filesystem::path(program).filename();
        // The message is longer than the row, so what is compared ends at "spooler," and the rest,
        // "pdf or file", falls on the row below.
        EXPECT_EQ(pane.Row(2), name +
                                   ": DEVICES.CFG line 1: \"\\033]0;PWNED\\007\\033[2J\": the "
                                   "printer is spooler,");
    }
}
