// SPDX-License-Identifier: GPL-3.0-or-later
// The installed tree, as make install and the Debian package make it: cmake --install
// under a prefix and a staging directory puts the programs in bin and the manual pages
// in share/man/man1, and each page renders without a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "support/run.h"
#include "support/station.h"

TEST(Install, ProgramsAndManualPagesLandUnderThePrefix) {
    TestStation st;
    const std::string stage = st.Path("stage");
    int status = -1;
    RunProgram(
        {"env", "DESTDIR=" + stage, "cmake", "--install", TFC_BUILD_DIR, "--prefix", "/opt/tfc"},
        &status);
    ASSERT_EQ(status, 0);
    for (const char* program : {"tfcdesk", "monthend", "tfcsetup", "tfclog", "tfcbridge"}) {
        struct stat info;
        std::string path = stage + "/opt/tfc/bin/" + program;
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(info.st_mode & S_IXOTH) << path;
    }
    const std::string pages = stage + "/opt/tfc/share/man/man1/";
    for (const char* page :
         {"tfcdesk.1.gz", "monthend.1.gz", "tfcsetup.1.gz", "tfclog.1.gz", "tfcbridge.1.gz"})
        EXPECT_GT(SizeOf(pages + page), 0) << page;
    EXPECT_TRUE(FileExists(stage + "/opt/tfc/share/doc/tfcdesk/README.md"));
    std::string copyright = st.ReadFile("stage/opt/tfc/share/doc/tfcdesk/copyright");
    EXPECT_TRUE(copyright.starts_with(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_NE(copyright.find("\nLicense: GPL-3+\n"), std::string::npos);

    if (!HaveProgram("man")) GTEST_SKIP() << "man is not installed";
    for (const char* page :
         {"tfcdesk.1.gz", "monthend.1.gz", "tfcsetup.1.gz", "tfclog.1.gz", "tfcbridge.1.gz"}) {
        std::string warnings = RunProgram(
            {"sh", "-c", "MANWIDTH=80 man --warnings -l \"$0\" 2>&1 >/dev/null", pages + page},
            &status);
        EXPECT_EQ(status, 0) << page;
        EXPECT_EQ(warnings, "") << page;
    }
}
