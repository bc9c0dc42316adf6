// SPDX-License-Identifier: GPL-3.0-or-later
// The installed tree, as make install and the Debian package make it: cmake --install
// under a prefix and a staging directory puts the programs in bin and the manual pages
// in share/man/man1 and man5, and each page renders without a warning; make uninstall takes them
// all away again.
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
    for (const char* page : {"tfcdesk.1.gz", "monthend.1.gz", "tfcsetup.1.gz", "tfclog.1.gz",
                             "tfcbridge.1.gz", "../man5/tfcdesk-files.5.gz"})
        EXPECT_GT(SizeOf(pages + page), 0) << page;
    EXPECT_TRUE(FileExists(stage + "/opt/tfc/share/doc/tfcdesk/README.md"));
    std::string changelog =
        RunProgram({"gzip", "-dc", stage + "/opt/tfc/share/doc/tfcdesk/changelog.gz"}, &status);
    EXPECT_TRUE(changelog.starts_with("tfcdesk (" TFC_VERSION ") unstable; urgency=medium\n"))
        << changelog;
    std::string copyright = st.ReadFile("stage/opt/tfc/share/doc/tfcdesk/copyright");
    EXPECT_TRUE(copyright.starts_with(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_NE(copyright.find("\nLicense: GPL-3+\n"), std::string::npos);

    bool haveMan = HaveProgram("man");
    for (const char* page : {"tfcdesk.1.gz", "monthend.1.gz", "tfcsetup.1.gz", "tfclog.1.gz",
                             "tfcbridge.1.gz", "../man5/tfcdesk-files.5.gz"}) {
        if (!haveMan) break;
        std::string warnings = RunProgram(
            {"sh", "-c", "MANWIDTH=80 man --warnings -l \"$0\" 2>&1 >/dev/null", pages + page},
            &status);
        EXPECT_EQ(status, 0) << page;
        EXPECT_EQ(warnings, "") << page;
    }

    // make uninstall takes every file away again, the last one of the list included, and
    // the package's own documentation directory; only the shared directories stay.
    RunProgram({"make", "-s", "-C", TFC_SOURCE_DIR, "uninstall", "DESTDIR=" + stage,
                std::string("INSTALL_MANIFEST=") + TFC_BUILD_DIR + "/install_manifest.txt"},
               &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunProgram({"find", stage, "!", "-type", "d"}), "");
    EXPECT_FALSE(IsDirectory(stage + "/opt/tfc/share/doc/tfcdesk"));
    if (!haveMan) GTEST_SKIP() << "man is not installed: the pages were not rendered";
}
