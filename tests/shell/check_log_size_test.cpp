#include "shell/check_log_size.h"

#include <gtest/gtest.h>

#include "msglog/log_files.h"
#include "support/station.h"

namespace {

TEST(CheckLogSize, LastSerial7200GivesNoWarning) {
    TestStation st;
    st.WriteFile("MSGLOG.DTA", LogBytes({7199, 7200}));
    CheckLogSize(st.ctx);  // a warning would wait for a key the script does not hold
    EXPECT_TRUE(st.speaker.sequences.empty());
}

TEST(CheckLogSize, LastSerial7201WarnsWhateverTheSoundSwitch) {
    TestStation st;
    st.ctx.config.soundOn = 0;
    st.WriteFile("MSGLOG.DTA", LogBytes({7200, 7201}));
    st.keys.Type(" ");
    CheckLogSize(st.ctx);
    EXPECT_EQ(st.Row(1), "MESSAGE LOG SIZE IS MORE THAN 90 PERCENT OF THE MAXIMUM ALLOWABLE");
    EXPECT_EQ(st.speaker.sequences.size(), 1u);
    EXPECT_TRUE(st.keys.ScriptDone());
}

TEST(CheckLogSize, ReadsTheLogOfTheProgramDirectory) {
    TestStation st;
    st.ctx.config.programDirectory = "PROG";
    st.WriteFile("PROG/MSGLOG.DTA", LogBytes({7300}));
    st.keys.Type(" ");
    CheckLogSize(st.ctx);
    EXPECT_EQ(st.Row(1), "MESSAGE LOG SIZE IS MORE THAN 90 PERCENT OF THE MAXIMUM ALLOWABLE");
    EXPECT_FALSE(st.Exists("MSGLOG.DTA"));
}

TEST(CheckLogSize, MissingLogIsCreatedEmpty) {
    TestStation st;
    CheckLogSize(st.ctx);
    EXPECT_TRUE(st.Exists("MSGLOG.DTA"));
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA"), "");
}

}  // namespace
