// SPDX-License-Identifier: GPL-3.0-or-later
// The checks read the file the operator names in the traffic directory (the keep files
// in the program directory, and F first beside TFC.CFN), never one a name leads out to.
#include <gtest/gtest.h>

#include "checks/duplicate_check.h"
#include "checks/find_message.h"
#include "checks/group_count.h"
#include "checks/zip_codes.h"
#include "support/station.h"

namespace {

std::vector<std::string> Message() {
    return {"DE AAX1AA NR 0045 ",
            "R 121530Z DEC 26 ",
            "FM AAX9ZZ ",
            "TO JOHN DOE ",
            "ANYTOWN TX 75001 ",
            "GR 2 ",
            "BT ",
            "HELLO THERE ",
            "BT ",
            " ",
            "NNNN "};
}

bool Shown(const TestStation& st, const std::string& text) {
    for (const auto& shown : st.keys.ShownScreens())
        if (shown.screen.Text().find(text) != std::string::npos) return true;
    return false;
}

struct TypedNameCommand {
    const char* key;
    void (*run)(Context&);
    // The keys before the name, after it up to the report, and after the report.
    std::string before, after, leave;
    std::string notFound;
};

}  // namespace

TEST(TypedName, ANameLeadingOutOfTheDirectoryIsNotFoundByEveryCheck) {
    const std::vector<TypedNameCommand> commands = {
        {"G", GroupCountCommand, "", "\rS", "x", "TRAFFIC FILE SPECIFIED WAS NOT FOUND"},
        {"C", DuplicateCheckCommand, "", "\r", "x\x1b", "TRAFFIC FILE SPECIFIED WAS NOT FOUND"},
        {"Z", ZipCodeCommand, "", "\r", "x", "TRAFFIC FILE SPECIFIED WAS NOT FOUND"},
        {"F", FindMessageCommand, "OSN45\r", "\r", "xn", "ERROR IN LINE  300\nFILE NOT FOUND"},
    };
    for (const TypedNameCommand& command : commands) {
        for (size_t i = 0;; ++i) {
            TestStation st;
            if (i == NamesLeadingOut(st).size()) break;
            const std::string name = NamesLeadingOut(st)[i];
            SCOPED_TRACE(std::string(command.key) + " " + name);
            st.clock.SetDate(2026, 12, 25);
            PutTrafficOutside(st, Message());
            const auto before = st.AllFiles();
            st.keys.Type(command.before + name + command.after).Type(command.leave);
            command.run(st.ctx);
            EXPECT_TRUE(st.keys.ScriptDone());
            EXPECT_TRUE(Shown(st, command.notFound)) << st.ctx.screen.Text();
            EXPECT_EQ(st.AllFiles(), before);
        }
    }
}

TEST(TypedName, ANameWithFoldersInsideTheTrafficDirectoryIsFound) {
    TestStation st;
    st.WriteLines("TRAFFIC/SUB/IN.TFC", Message());
    st.keys.Type("sub\\in.tfc\rS");
    GroupCountCommand(st.ctx);
    EXPECT_EQ(st.Row(2), "NO GROUP COUNT ERRORS FOUND IN FILE SUB\\IN.TFC");
}
