// SPDX-License-Identifier: GPL-3.0-or-later
// The README's worked traffic file, taken from the README itself, on the real tfcdesk in
// tmux: G finds no group-count error in it, R refiles it with the screen lines the README
// shows, and the log holds the records it shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/refile_in_pane.h"
#include "e2e/tmux_pane.h"
#include "formats/log_record.h"
#include "support/station.h"

namespace {

// The lines of the README's first code block after the text.
std::vector<std::string> BlockAfter(const std::string& readme, const std::string& text) {
    // The result stays empty when the text or either fence is not found, which the size checks in
    // the test then report.
    std::vector<std::string> lines;
    size_t at = readme.find(text);
    if (at == std::string::npos) return lines;
    size_t start = readme.find("```\n", at);
    // The opening fence and its line break are four characters, so the search for the closing one
    // begins behind them. If no opening was found, the sum wraps round to 3, which does no harm
    // because start is checked before the block is cut out.
    size_t end = readme.find("\n```", start + 4);
    if (start == std::string::npos || end == std::string::npos) return lines;
    std::istringstream block(readme.substr(start + 4, end - start - 4));
    for (std::string line; std::getline(block, line);) lines.push_back(line);
    return lines;
}

// Records in the log end in blanks, while the README's lines are compared without them.
std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

TEST(MessageFormatTerminal, TheReadmesWorkedFilePassesGAndIsRefiledAsShown) {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    std::ifstream in(std::string(TFC_SOURCE_DIR) + "/README.md", std::ios::binary);
    std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These three texts are the README's own words and serve as anchors: whoever rewords them
    // there must change them here too.
    std::vector<std::string> file = BlockAfter(readme, "A whole file of three messages");
    std::vector<std::string> refiled = BlockAfter(readme, "and the time received `030330`");
    std::vector<std::string> logged = BlockAfter(readme, "its own line under the register");
    ASSERT_GT(file.size(), 30u);
    ASSERT_EQ(refiled.size(), 3u);
    // Two lines stand above the three records in this block, which is why the records are compared
    // from logged[2] on. The sizes are asserted first, since the indexes below rely on them.
    ASSERT_EQ(logged.size(), 5u);

    TestStation st;
    std::vector<std::string> config = TestStation::ConfigLines({"AAX9YY", "DALLAS", "DENVER"});
    config[4] = "JQD";
    st.WriteConfig(config);
    st.WriteFile("DEVICES.CFG", "printer = file\r\nsound = bell\r\n");
    st.WriteLines("TRAFFIC/MSGS.TFC", file);

    TmuxPane pane(st.dir, PaneCommand(TFCDESK_PATH));
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _")) << pane.Text();
    pane.Send("G");
    ASSERT_TRUE(pane.WaitForText("INPUT NAME OF MESSAGE FILE TO CHECK")) << pane.Text();
    pane.Paste("msgs.tfc");
    pane.Send("Enter");
    ASSERT_TRUE(pane.WaitForText("[P] Printer")) << pane.Text();
    pane.Send("S");
    ASSERT_TRUE(pane.WaitForText("NO GROUP COUNT ERRORS FOUND IN FILE MSGS.TFC")) << pane.Text();
    EXPECT_NE(pane.Text().find("NUMBER OF MESSAGES IN FILE:  3"), std::string::npos) << pane.Text();
    // G returns to the menu without a key here, and R must not be sent before the menu is back.
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _", 10)) << pane.Text();

    ASSERT_NO_FATAL_FAILURE(RefileWholeFile(pane, "msgs.tfc", "030330"));
    // The third line is the last that the refile shows, so once it is there all three rows can be
    // compared. Rows count from 1 and the README's lines from 0.
    ASSERT_TRUE(pane.WaitForText(refiled[2], 10)) << pane.Text();
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(pane.Row(row), refiled[row - 1]);
    ASSERT_TRUE(pane.WaitForRow(19, "ENTER CHOICE BY LETTER _", 20)) << pane.Text();
    pane.Send("Q");
    ASSERT_TRUE(pane.WaitForText("[exit 0]")) << pane.Text();

    std::string log = st.ReadFile("MSGLOG.DTA");
    // The log begins empty, so its size shows that the refile wrote one record for each of the
    // three messages and nothing more.
    ASSERT_EQ(log.size(), 3u * LogRecordLength);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(TrimmedRight(log.substr(i * LogRecordLength, LogRecordLength)), logged[2 + i]);
    EXPECT_TRUE(st.ReadFile("TRAFFIC/&DALLAS").starts_with("DE AAX1AA NR 0001 \r\n"));
    EXPECT_FALSE(st.Exists("TRAFFIC/MSGS.TFC"));
}
