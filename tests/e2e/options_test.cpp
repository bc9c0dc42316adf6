// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the programs with a screen, run as a shell runs them: --help and
// --version answer on standard output without taking the terminal or touching the
// directory; any other word is refused with the usage and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/run.h"
#include "support/station.h"

namespace {

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in the directory with its standard error kept in a file.
Ran RunWith(const TestStation& st, const std::string& program,
            const std::vector<std::string>& args) {
    std::string command = "cd \"$0\" && exec \"$@\" 2>\"$0/../err.txt\"";
    std::vector<std::string> argv = {"sh", "-c", command, st.Path("here"), program};
    argv.insert(argv.end(), args.begin(), args.end());
    Ran ran;
    int status = -1;
    ran.out = RunProgram(argv, &status);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.err = st.ReadFile("err.txt");
    return ran;
}

}  // namespace

TEST(ProgramOptions, HelpVersionAndAWrongOptionOfEachProgram) {
    const std::pair<const char*, const char*> programs[] = {
        {"tfcdesk", TFCDESK_PATH}, {"monthend", MONTHEND_PATH}, {"tfcsetup", TFCSETUP_PATH}};
    for (const auto& [name, path] : programs) {
        TestStation st;
        std::filesystem::create_directory(st.Path("here"));
        const std::string usage = std::string("usage: ") + name;

        Ran help = RunWith(st, path, {"--help"});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_TRUE(help.out.starts_with(usage)) << name << ": " << help.out;
        EXPECT_NE(help.out.find(std::string(name) + " --version"), std::string::npos) << name;
        EXPECT_EQ(help.err, "") << name;

        Ran version = RunWith(st, path, {"--version"});
        EXPECT_EQ(version.status, 0) << name;
        EXPECT_EQ(version.out, std::string(name) + " " + TFC_VERSION + "\n") << name;

        const std::vector<std::string> wrongs[] = {{"--bogus"}, {"-x"}, {"--help", "more"}};
        for (const std::vector<std::string>& wrong : wrongs) {
            Ran refused = RunWith(st, path, wrong);
            EXPECT_EQ(refused.status, 2) << name << " " << wrong.back();
            EXPECT_EQ(refused.out, "") << name;
            EXPECT_TRUE(refused.err.starts_with(std::string(name) + ": unknown option " +
                                                wrong.back() + "\n" + usage))
                << name << ": " << refused.err;
        }
        // Nothing was made where they ran: no lock, no log, no station.
        EXPECT_TRUE(std::filesystem::is_empty(st.Path("here"))) << name;
    }
}
