#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses a source file whose first lines do not carry the licence identifier; prints each.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
status=0
while IFS= read -r file; do
    if ! head -3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "check_spdx: $file: no SPDX-License-Identifier line"
        status=1
    fi
done < <(find src tests bench fuzz tools man .ci -path fuzz/corpus -prune -o -type f \
             \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.1' -o -name '*.5' -o -name CMakeLists.txt \
                -o -name run \) -print | sort; echo CMakeLists.txt; echo Makefile)
exit $status
