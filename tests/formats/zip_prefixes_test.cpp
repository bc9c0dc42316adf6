// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/zip_prefixes.h"

#include <gtest/gtest.h>

// Checks the table that leads from the first four digits of a ZIP code, taken as a number, to a
// state text and an APO or FPO mark. One test looks prefixes up through LookUpZipPrefix, and the
// other reads the rows of ZipPrefixTable directly. The second supports the first: as long as no
// two rows overlap, a prefix has at most one matching row, whatever the order of the rows.
TEST(ZipPrefixes, EachPrefixFindsItsStateAndMark) {
    struct Case {
        int prefix;
        std::string_view state;
        ZipMark mark;
    };
    // Neighbouring prefixes pin down where ranges meet: 949 is still APO and 950 already FPO,
    // while 3405 is a single FPO prefix between APO ones. Prefix 0 has a text of its own,
    // different from the unassigned prefix 1.
    const Case cases[] = {
        {0, "NO ZIP CODE GIVEN", ZipMark::None},
        {1, "(UNASSIGNED)", ZipMark::None},
        {59, "(UNASSIGNED)", ZipMark::None},
        {60, "PR ", ZipMark::None},  // 00601
        {89, "PR ", ZipMark::None},
        {90, "(UNASSIGNED)", ZipMark::None},
        {99, "(UNASSIGNED)", ZipMark::None},
        {100, "MA ", ZipMark::None},
        {699, "CT ", ZipMark::None},
        {901, "NY ", ZipMark::Apo},  // 09012
        {949, "NY ", ZipMark::Apo},
        {950, "NY ", ZipMark::Fpo},
        {959, "NY ", ZipMark::Fpo},
        {960, "NY ", ZipMark::Apo},
        {989, "NY ", ZipMark::Apo},
        {990, "(UNASSIGNED)", ZipMark::None},
        {1000, "NY ", ZipMark::None},
        {1999, "DE ", ZipMark::None},
        {3399, "FL ", ZipMark::None},
        {3400, "MIA", ZipMark::Apo},
        {3404, "MIA", ZipMark::Apo},
        {3405, "MIA", ZipMark::Fpo},
        {3406, "MIA", ZipMark::Apo},
        {3407, "MIA", ZipMark::Fpo},
        {3409, "MIA", ZipMark::Fpo},
        {3410, "(UNASSIGNED)", ZipMark::None},
        {3499, "(UNASSIGNED)", ZipMark::None},
        {3980, "(UNASSIGNED)", ZipMark::None},
        {6270, "IL ", ZipMark::None},  // 62701
        {7150, "(UNASSIGNED)", ZipMark::None},
        {7159, "(UNASSIGNED)", ZipMark::None},
        {7160, "AR ", ZipMark::None},
        {9021, "CA ", ZipMark::None},  // 90210
        {9619, "CA ", ZipMark::None},
        {9620, "SF ", ZipMark::Apo},
        {9660, "SF ", ZipMark::Fpo},  // 96601
        {9669, "SF ", ZipMark::Fpo},
        {9670, "HI ", ZipMark::None},
        {9690, "GU ", ZipMark::None},
        {9699, "GU ", ZipMark::None},
        {9700, "OR ", ZipMark::None},
        {9869, "WA ", ZipMark::None},
        {9870, "SEA", ZipMark::Apo},
        {9873, "SEA", ZipMark::Apo},
        {9874, "(UNASSIGNED)", ZipMark::None},  // 98745
        {9875, "(UNASSIGNED)", ZipMark::None},  // 98755
        {9876, "SEA", ZipMark::Fpo},
        {9879, "SEA", ZipMark::Fpo},
        {9880, "WA ", ZipMark::None},
        {9950, "AK ", ZipMark::None},
        {9999, "AK ", ZipMark::None},
    };
    for (const Case& c : cases) {
        ZipState z = LookUpZipPrefix(c.prefix);
        EXPECT_EQ(z.state, c.state) << c.prefix;
        EXPECT_EQ(z.mark, c.mark) << c.prefix;
    }
}

TEST(ZipPrefixes, NoTwoRowsShareAPrefix) {
    for (const ZipPrefixRange& a : ZipPrefixTable) {
        for (const ZipPrefixRange& b : ZipPrefixTable) {
            // Rows are told apart by address, not by value, so a row entered twice is still
            // compared with its twin and fails.
            if (&a == &b) continue;
            // Both ends belong to a range, hence the strict comparison: a row ending at 949 may
            // stand beside one starting at 950, but not beside one starting at 949.
            EXPECT_TRUE(a.last < b.first || b.last < a.first) << a.first << " " << b.first;
        }
    }
}
