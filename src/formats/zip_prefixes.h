// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Rows marked APO or FPO belong to the military post offices.
enum class ZipMark { None, Apo, Fpo };

// A range of ZIP prefixes (the value of a ZIP code's first four digits, both ends
// included) and the state it belongs to: two letters and a blank, or MIA, SEA.
struct ZipPrefixRange {
    int first;
    int last;
    std::string_view state;
    ZipMark mark;
};

inline constexpr ZipPrefixRange ZipPrefixTable[] = {
    // clang-format off
    //  first  last   state  mark
    {     60,    89, "PR ", ZipMark::None},
    {    100,   279, "MA ", ZipMark::None},
    {    280,   299, "RI ", ZipMark::None},
    {    300,   389, "NH ", ZipMark::None},
    {    390,   499, "ME ", ZipMark::None},
    {    500,   599, "VT ", ZipMark::None},
    {    600,   699, "CT ", ZipMark::None},
    {    700,   899, "NJ ", ZipMark::None},
    {    900,   949, "NY ", ZipMark::Apo},
    {    960,   989, "NY ", ZipMark::Apo},
    {    950,   959, "NY ", ZipMark::Fpo},
    {   1000,  1499, "NY ", ZipMark::None},
    {   1500,  1969, "PA ", ZipMark::None},
    {   1970,  1999, "DE ", ZipMark::None},
    {   2000,  2059, "DC ", ZipMark::None},
    {   2060,  2199, "MD ", ZipMark::None},
    {   2200,  2469, "VA ", ZipMark::None},
    {   2470,  2689, "WV ", ZipMark::None},
    {   2700,  2899, "NC ", ZipMark::None},
    {   2900,  2999, "SC ", ZipMark::None},
    {   3000,  3199, "GA ", ZipMark::None},
    {   3200,  3399, "FL ", ZipMark::None},
    {   3400,  3404, "MIA", ZipMark::Apo},
    {   3406,  3406, "MIA", ZipMark::Apo},
    {   3405,  3405, "MIA", ZipMark::Fpo},
    {   3407,  3409, "MIA", ZipMark::Fpo},
    {   3500,  3699, "AL ", ZipMark::None},
    {   3700,  3859, "TN ", ZipMark::None},
    {   3860,  3979, "MS ", ZipMark::None},
    {   4000,  4279, "KY ", ZipMark::None},
    {   4300,  4589, "OH ", ZipMark::None},
    {   4600,  4799, "IN ", ZipMark::None},
    {   4800,  4999, "MI ", ZipMark::None},
    {   5000,  5289, "IA ", ZipMark::None},
    {   5300,  5499, "WI ", ZipMark::None},
    {   5500,  5679, "MN ", ZipMark::None},
    {   5700,  5779, "SD ", ZipMark::None},
    {   5800,  5889, "ND ", ZipMark::None},
    {   5900,  5999, "MT ", ZipMark::None},
    {   6000,  6299, "IL ", ZipMark::None},
    {   6300,  6589, "MO ", ZipMark::None},
    {   6600,  6799, "KS ", ZipMark::None},
    {   6800,  6939, "NE ", ZipMark::None},
    {   7000,  7149, "LA ", ZipMark::None},
    {   7160,  7299, "AR ", ZipMark::None},
    {   7300,  7499, "OK ", ZipMark::None},
    {   7500,  7999, "TX ", ZipMark::None},
    {   8000,  8169, "CO ", ZipMark::None},
    {   8200,  8319, "WY ", ZipMark::None},
    {   8320,  8389, "ID ", ZipMark::None},
    {   8400,  8479, "UT ", ZipMark::None},
    {   8500,  8659, "AZ ", ZipMark::None},
    {   8700,  8849, "NM ", ZipMark::None},
    {   8900,  8989, "NV ", ZipMark::None},
    {   9000,  9619, "CA ", ZipMark::None},
    {   9620,  9659, "SF ", ZipMark::Apo},
    {   9660,  9669, "SF ", ZipMark::Fpo},
    {   9670,  9689, "HI ", ZipMark::None},
    {   9700,  9799, "OR ", ZipMark::None},
    {   9800,  9869, "WA ", ZipMark::None},
    {   9870,  9873, "SEA", ZipMark::Apo},
    {   9876,  9879, "SEA", ZipMark::Fpo},
    {   9880,  9949, "WA ", ZipMark::None},
    {   9950,  9999, "AK ", ZipMark::None},
    {   9690,  9699, "GU ", ZipMark::None},
    // clang-format on
};

inline constexpr std::string_view NoZipCodeGiven = "NO ZIP CODE GIVEN";
inline constexpr std::string_view Unassigned = "(UNASSIGNED)";

// The state a ZIP prefix belongs to, with its row's mark.
struct ZipState {
    std::string_view state;
    ZipMark mark = ZipMark::None;
};

// The first row that holds the prefix; 0 is no ZIP code at all, and a prefix in no
// row is unassigned.
ZipState LookUpZipPrefix(int prefix);
