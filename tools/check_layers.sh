#!/bin/sh
# The lower layers include nothing from above them: base/ only itself, calc/ only base/ and
# itself, log/ only base/ and itself; and none of them a header of Qt beyond Qt Core (no widget,
# no painting). Prints every include that breaks the rule and fails when there is one.
set -eu
cd "$(dirname "$0")/.."
qtcore=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)/QtCore
status=0
check() { # folder, the folders it may include
    folder=$1
    shift
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        grep -n '^#include "' "$file" | while IFS= read -r line; do
            included=$(printf '%s' "$line" | sed 's/.*#include "\([^/"]*\)\/.*/\1/')
            allowed=no
            for layer in "$folder" "$@"; do
                [ "$included" = "$layer" ] && allowed=yes
            done
            [ $allowed = yes ] || echo "$file:$line"
        done
        grep -n '^#include <Q' "$file" | while IFS= read -r line; do
            header=$(printf '%s' "$line" | sed 's/.*#include <\([^>]*\)>.*/\1/')
            [ -e "$qtcore/$header" ] || echo "$file:$line (not Qt Core)"
        done
    done
}
found=$( {
    check base
    check calc base
    check log base
} )
if [ -n "$found" ]; then
    echo "includes from a layer above:"
    echo "$found"
    status=1
fi
exit $status
