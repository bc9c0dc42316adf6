// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/spooler_printer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/kit.h"
#include "support/private_cups.h"
#include "support/station.h"

namespace {

// A stand-in for lp that keeps its arguments and what it read.
std::string FakeLp(TestStation& st, const std::string& body) {
    std::string path = st.Path("lp");
    // The script runs under /bin/sh. Test bodies locate their files through dirname "$0", so what
    // lp leaves behind lands beside it in the station's directory, where the test can read it.
    st.WriteFile("lp", "#!/bin/sh\n" + body);
    // Without the execute bit the script could not be started, and a test would see a spooler that
    // cannot be started instead of its answer.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Prints a text line, an empty line, a form feed and a line of bytes above 0x7F, but leaves the
// job open: the caller ends it and checks what EndJob returns.
void PrintSample(Printer& printer) {
    printer.BeginJob("GROUP COUNT");
    printer.PrintLine("GROUP COUNT ERRORS FOUND IN FILE ===> MSGS");
    printer.PrintLine("");
    printer.FormFeed();
    // These four high bytes must reach lp as the UTF-8 characters at the end of SampleText: C9 CD
    // BB as U+2554 U+2550 U+2557, and 82 as U+00E9.
    printer.PrintLine("\xC9\xCD\xBB \x82");
}

// The sample as the spooler gets it: UTF-8 text, the form feed as the control itself.
const std::string SampleText =
    "GROUP COUNT ERRORS FOUND IN FILE ===> MSGS\n\n\f\u2554\u2550\u2557 \u00e9\n";

}  // namespace

TEST(SpoolerPrinter, TheJobIsFedToLpOnItsInputWithFixedArguments) {
    TestStation st;
    SpoolerPrinter printer(FakeLp(st,
                                  "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                  "cat > \"$(dirname \"$0\")/job\"\n"));
    PrintSample(printer);
    // The script creates this file when it reads its input, so its absence shows that lp has not
    // been run while lines are still being printed.
    EXPECT_FALSE(st.Exists("job"));
    EXPECT_EQ(printer.EndJob(), "");
    // printf writes one argument to a line, so the title with its space is seen to arrive as a
    // single argument.
    EXPECT_EQ(st.ReadFile("args"), "-t\nGROUP COUNT\n");
    EXPECT_EQ(st.ReadFile("job"), SampleText);
    // This lp does not say which job it made.
    EXPECT_EQ(printer.LastJobPlace(), "");
}

TEST(SpoolerPrinter, AJobIsNamedByThePrinterAndNumberLpGaveIt) {
    TestStation st;
    // The script reads the id file at each run, so one lp serves all the cases. It exits with 9
    // under another locale, which would make EndJob return an error.
    std::string lp = FakeLp(st,
                            "cat > /dev/null\n"
                            "[ \"$LC_ALL\" = C.UTF-8 ] || exit 9\n"
                            "echo \"request id is $(cat \"$(dirname \"$0\")/id\") (1 file(s))\"\n");
    struct Case {
        const char* id;
        const char* place;
    };
    // The name is split at its last dash: HP-LASER-JET-7 gives printer HP-LASER-JET and job 7.
    // With no dash, or nothing after it, the place stays empty though the job itself went through.
    const Case cases[] = {
        {"TFCTEST-12", "PRINTER TFCTEST AS JOB 12"},
        {"HP-LASER-JET-7", "PRINTER HP-LASER-JET AS JOB 7"},
        {"NODASH", ""},
        {"TRAILING-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        st.WriteFile("id", c.id);
        SpoolerPrinter printer(lp);
        PrintSample(printer);
        EXPECT_EQ(printer.EndJob(), "");
        EXPECT_EQ(printer.LastJobPlace(), c.place);
    }
    // The exit status outweighs the output: an id was printed, but status 1 means there is no job
    // to name.
    SpoolerPrinter refusing(FakeLp(st, "cat > /dev/null\necho 'request id is X-1'\nexit 1\n"));
    PrintSample(refusing);
    EXPECT_NE(refusing.EndJob(), "");
    EXPECT_EQ(refusing.LastJobPlace(), "");
}

TEST(SpoolerPrinter, ARefusedJobTellsWhatTheSpoolerSaid) {
    TestStation st;
    SpoolerPrinter refusing(FakeLp(
        st,
        "cat > /dev/null\necho 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n"));
    PrintSample(refusing);
    EXPECT_EQ(refusing.EndJob(),
              "THE SPOOLER REFUSED THE JOB: lp: Error - The printer or class does not exist.");

    // This lp ends without reading its input or writing a word, so the message falls back on the
    // exit status.
    SpoolerPrinter silent(FakeLp(st, "exit 3\n"));
    PrintSample(silent);
    EXPECT_EQ(silent.EndJob(), "THE SPOOLER REFUSED THE JOB: lp ended with status 3");

    // A missing program shows already in bit 0x08 of the status, yet the job can still be printed
    // into. The error comes out at EndJob.
    SpoolerPrinter missing(st.Path("no-lp"));
    EXPECT_EQ(missing.Status() & 0x08, 0x08);
    PrintSample(missing);
    EXPECT_EQ(missing.EndJob(),
              "THE SPOOLER CANNOT BE STARTED: " + st.Path("no-lp") + ": No such file or directory");
}

TEST(SpoolerPrinter, AJobReachesTheQueueWholeAndARefusingQueueIsNotReady) {
    if (std::string missing = PrivateCups::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    PrivateCups cups;
    if (!cups.Running()) GTEST_SKIP() << "a private CUPS scheduler did not start here";
    EXPECT_TRUE(SpoolerPresent());
    SpoolerPrinter printer;
    // Ready is exactly 0x90, in which the bit 0x08 tested for a missing lp is clear.
    EXPECT_EQ(printer.Status(), 0x90);
    PrintSample(printer);
    ASSERT_EQ(printer.EndJob(), "");
    EXPECT_EQ(printer.LastJobPlace(), "PRINTER TFCTEST AS JOB 1");
    EXPECT_EQ(cups.WaitForJob(1), SampleText);

    TestStation st;
    Console console(st.keys, st.speaker, printer, st.clock, st.ctx.settings);
    // cupsreject closes the queue to new jobs while the scheduler goes on running, so this is a
    // different case from the stopped scheduler below.
    ASSERT_TRUE(cups.Command({"cupsreject", "TFCTEST"}));
    st.keys.Type("x");
    CheckPrinterReady(console);
    EXPECT_EQ(st.keys.ShownAtKey(0).RowText(1), "PRINTER IS NOT READY");
    EXPECT_TRUE(st.keys.ScriptDone());

    ASSERT_TRUE(cups.Command({"cupsaccept", "TFCTEST"}));
    // The same printer object turns ready again, so the status has to be asked afresh and not kept
    // from the refusal.
    EXPECT_EQ(printer.Status(), 0x90);
    // A spooler that has gone is not ready either.
    cups.Stop();
    EXPECT_EQ(printer.Status() & 0x08, 0x08);
    EXPECT_FALSE(SpoolerPresent());
}
