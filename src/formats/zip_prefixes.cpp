// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/zip_prefixes.h"

ZipState LookUpZipPrefix(int prefix) {
    if (prefix == 0) return {NoZipCodeGiven};
    for (const ZipPrefixRange& row : ZipPrefixTable)
        if (prefix >= row.first && prefix <= row.last) return {row.state, row.mark};
    // Gaps between rows end here with mark None: 2695 lies after 2689 and before 2700.
    return {Unassigned};
}
