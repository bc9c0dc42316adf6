// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace {

int Number(DosError error) {
    switch (error) {
        case DosError::None:
            return 0;
        case DosError::FileNotFound:
            return 2;
        default:
            return DosErrorNumber(error);
    }
}

}  // namespace

// An error with its cause is the same refusal as one without: callers ask only which
// it is. The cause goes with every copy, and only once with a move.
TEST(DosError, ComparesAsItsCodeAndTakesItsCauseAlongWhenCopied) {
    DosError failed(DosCode::ReadFault, EIO, "read", "./TRAFFIC/MSGS");
    EXPECT_TRUE(failed == DosError::ReadFault);
    EXPECT_TRUE(failed != DosError::None);
    EXPECT_EQ(Number(failed), 30);
    EXPECT_EQ(Number(DosError::FileNotFound), 2);
    EXPECT_EQ(Number(DosError()), 0);

    DosError copy = failed;
    std::vector<DosError> kept = {copy, DosError::None};
    DosError moved = std::move(copy);
    for (const DosError& e : {failed, kept[0], moved}) {
        EXPECT_EQ(e, DosError::ReadFault);
        EXPECT_EQ(e.SystemError(), EIO);
        EXPECT_EQ(e.Operation(), "read");
        EXPECT_EQ(e.Path(), "./TRAFFIC/MSGS");
    }
    moved = DosError::None;
    EXPECT_EQ(moved, DosError::None);
    EXPECT_EQ(moved.SystemError(), 0);
    EXPECT_EQ(moved.Operation(), "");
    EXPECT_EQ(moved.Path(), "");
    kept[1] = failed;
    EXPECT_EQ(kept[1].Path(), "./TRAFFIC/MSGS");
    EXPECT_EQ(DosErrorText(failed), "UNRECOGNIZED ERROR");
}
