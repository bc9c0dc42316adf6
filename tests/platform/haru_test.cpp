// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/haru.h"

#include <gtest/gtest.h>

// Checks that a second load hands back the same object as the first, and that a library that
// cannot be opened and one without the needed function each give a different reason.
TEST(Haru, LoadsOnceAndSaysWhyALibraryCannotServe) {
    std::string reason;
    const Haru* haru = LoadHaru(reason);
    ASSERT_NE(haru, nullptr) << reason;
    EXPECT_EQ(LoadHaru(reason), haru);
    EXPECT_NE(haru->HPDF_New, nullptr);

    Haru other;
    EXPECT_FALSE(LoadHaruFrom("libno-such-hpdf.so", other, reason));
    EXPECT_TRUE(reason.starts_with("THE PDF LIBRARY CANNOT BE LOADED: libno-such-hpdf.so"))
        << reason;
    // A library that is there but is not libharu.
    EXPECT_FALSE(LoadHaruFrom("libc.so.6", other, reason));
    EXPECT_EQ(reason, "THE PDF LIBRARY libc.so.6 HAS NO HPDF_New");
}
