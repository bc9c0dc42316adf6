// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paper_size.h"

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/station.h"

// Sets PAPERSIZE and PAPERCONF for each case and checks the paper reported: PAPERSIZE goes before
// the file, and letter is the answer when neither names a paper.
TEST(PaperSize, PapersizeThenTheFilePaperconfNamesThenLetter) {
    TestStation st;
    // The comment, the empty line, the blanks around the word and its capitals must all be got
    // over to reach "a4".
    st.WriteFile("papersize", "# the paper of this machine\n\n  A4   \n");
    st.WriteFile("legal", "legal\n");
    st.WriteFile("comments-only", "# nothing here\n");
    struct Case {
        const char* what;
        std::optional<std::string> papersize;
        std::optional<std::string> paperconf;
        std::string name;
        double width, height;
    };
    // Sizes are in points, 72 to the inch: letter is 8.5 x 72 = 612 by 11 x 72 = 792.
    const Case cases[] = {
        {"PAPERSIZE first", "a4", st.Path("legal"), "a4", 595, 842},
        {"any case", "Letter", std::nullopt, "letter", 612, 792},
        {"an empty PAPERSIZE says nothing", "", st.Path("legal"), "legal", 612, 1008},
        {"the file's first word after its comments", std::nullopt, st.Path("papersize"), "a4", 595,
         842},
        {"a file that names nothing", std::nullopt, st.Path("comments-only"), "letter", 612, 792},
        {"no file", std::nullopt, st.Path("no-such-file"), "letter", 612, 792},
        {"a paper not known", "b17", std::nullopt, "letter", 612, 792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment size("PAPERSIZE", c.papersize), conf("PAPERCONF", c.paperconf);
        PaperSize paper = SystemPaperSize();
        EXPECT_EQ(paper.name, c.name);
        EXPECT_EQ(paper.widthPoints, c.width);
        EXPECT_EQ(paper.heightPoints, c.height);
    }
}
