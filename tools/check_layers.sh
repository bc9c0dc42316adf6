#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an include that points up the layers, and a system, curses, file-stream,
# filesystem or signal header outside the platform layer. Run by the build; prints
# each offending line.
set -u
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2

# The folders each folder may include from. The command folders lean one way: the
# refile runs the group count and the traffic listing, so traffic may use checks;
# nothing uses traffic or msglog but the shell. The formats are pure: they take bytes
# or lines and give values, and the store owns the files.
allowed() {
    case $1 in
        base) echo "base" ;;
        platform) echo "base platform" ;;
        console) echo "base platform console" ;;
        formats) echo "base formats" ;;
        store) echo "base platform formats store" ;;
        station) echo "base platform console formats store station" ;;
        checks) echo "base platform console formats store station checks" ;;
        msglog) echo "base platform console formats store station msglog" ;;
        traffic) echo "base platform console formats store station checks traffic" ;;
        shell) echo "base platform console formats store station msglog traffic checks shell" ;;
        monthend) echo "base platform console formats store monthend" ;;
        setup) echo "base platform console formats store setup" ;;
        tfclog) echo "base platform formats store tfclog" ;;
        bridge) echo "base platform formats store bridge" ;;
        apps) echo "base platform console formats store shell monthend setup tfclog bridge apps" ;;
        *) echo "" ;;
    esac
}

# Headers that reach the system; only the platform layer calls it.
system_headers='unistd\.h|fcntl\.h|dirent\.h|sys/|signal\.h|termios\.h|poll\.h|curses\.h|ncurses|term\.h|strings\.h|spawn\.h|dlfcn\.h|alsa/|cups/|hpdf|fstream>|filesystem>|csignal>'

status=0
for file in $(find . -name '*.h' -o -name '*.cpp' | sort); do
    folder=${file#./}
    folder=${folder%%/*}
    ok=$(allowed "$folder")
    if [ -z "$ok" ]; then
        echo "check_layers: $file: folder '$folder' has no place in the layers (add it to tools/check_layers.sh)"
        status=1
        continue
    fi
    while IFS= read -r line; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"${line#*:}")
        case " $ok " in
            *" $target "*) ;;
            *)
                echo "check_layers: $file:$line: '$folder' may not include from '$target'"
                status=1
                ;;
        esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$file")
    if [ "$folder" != platform ]; then
        while IFS= read -r line; do
            echo "check_layers: $file:$line: system headers belong in the platform layer"
            status=1
        done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($system_headers)" "$file")
    fi
done
exit $status
