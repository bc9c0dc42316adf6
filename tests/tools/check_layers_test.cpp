// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run.h"

namespace {

// Runs the shell script that checks which layer of the source may include which header, and holds
// it to its exit status and its printed lines. CheckLayers starts it with bash on a given tree and
// returns the output, with the status through a reference. One test expects silence on the real
// source tree; the others build tiny trees under /tmp, one with includes that are allowed and one
// for each include that must be refused. Those trees have to be written and closed before the
// script starts, and are removed afterwards.
const std::string Script = std::string(TFC_SOURCE_DIR) + "/tools/check_layers.sh";

// Runs the layer check on a tree; the exit status and what it printed.
std::string CheckLayers(const std::string& tree, int& exitStatus) {
    int status = -1;
    std::string out = RunProgram({"bash", Script, tree}, &status);
    // WEXITSTATUS has a meaning only after a normal exit; a script ended by a signal gives -1,
    // which matches neither 0 nor 1.
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

TEST(CheckLayers, PassesOnTheTree) {
    int status = -1;
    std::string out = CheckLayers(std::string(TFC_SOURCE_DIR) + "/src", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
}

TEST(CheckLayers, RefusesAnIncludeAgainstTheLayers) {
    struct Case {
        const char* file;
        const char* include;
    };
    // Each pair breaks one rule: a project header from a layer the file may not use, or a system
    // header that its layer must leave to others.
    for (const Case& c : {
             Case{"checks/a.cpp", "#include \"traffic/check_message.h\""},
             Case{"msglog/a.cpp", "#include \"traffic/refile.h\""},
             Case{"checks/a.cpp", "#include \"msglog/log_edit.h\""},
             Case{"formats/a.cpp", "#include \"platform/files.h\""},
             Case{"formats/a.h", "#include \"store/message_log.h\""},
             Case{"formats/a.cpp", "#include <fstream>"},
             Case{"store/a.cpp", "#include \"station/context.h\""},
             Case{"formats/a.h", "#include <filesystem>"},
             Case{"station/a.cpp", "#include <csignal>"},
             Case{"apps/a.cpp", "#include \"station/context.h\""},
             Case{"apps/a.cpp", "#include <unistd.h>"},
         }) {
        // mkdtemp writes the real name over the X's, so the pattern is set afresh in each round.
        char pattern[] = "/tmp/tfclayers.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        std::filesystem::path tree = pattern;
        std::filesystem::path file = tree / c.file;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "#include <string>\n" << c.include << "\n";
        int status = -1;
        std::string out = CheckLayers(tree, status);
        EXPECT_EQ(status, 1) << c.file << ": " << c.include;
        // The script must name the file relative to the tree, then the line number and the line
        // itself.
        EXPECT_NE(out.find(std::string("./") + c.file + ":2:" + c.include), std::string::npos)
            << out;
        std::filesystem::remove_all(tree);
    }
}

TEST(CheckLayers, LetsTrafficUseChecksAndThePlatformItsOwnHeaders) {
    char pattern[] = "/tmp/tfclayers.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::filesystem::path tree = pattern;
    std::filesystem::create_directories(tree / "traffic");
    std::filesystem::create_directories(tree / "platform");
    // This is the reverse of the first refused pair: traffic may use checks, though checks may not
    // use traffic.
    std::ofstream(tree / "traffic/a.cpp") << "#include \"checks/group_count.h\"\n";
    // The same two headers are refused in formats and station above, so the rule depends on the
    // layer and not on the header alone.
    std::ofstream(tree / "platform/a.cpp") << "#include <fstream>\n#include <csignal>\n";
    int status = -1;
    std::string out = CheckLayers(tree, status);
    EXPECT_EQ(status, 0) << out;
    std::filesystem::remove_all(tree);
}
