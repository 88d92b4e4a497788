#!/bin/sh
# Arrows point one way, down: each folder includes only itself and the folders below it, and the
# lower ones no header of Qt beyond the modules they may use (Qt Core: no widget, no painting; the
# files also Qt Gui, for paper and PDF; no widget). Prints every include that breaks the rule and
# fails when there is one.
set -eu
cd "$(dirname "$0")/.."
qtheaders=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
status=0
check() { # folder, the Qt modules it may use ("any" for all), the folders it may include
    folder=$1
    modules=$2
    shift 2
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        grep -n '^#include "' "$file" | while IFS= read -r line; do
            included=$(printf '%s' "$line" | sed 's/.*#include "\([^/"]*\)\/.*/\1/')
            case $included in *.moc*) continue ;; esac
            allowed=no
            for layer in "$folder" "$@"; do
                [ "$included" = "$layer" ] && allowed=yes
            done
            [ $allowed = yes ] || echo "$file:$line"
        done
        [ "$modules" = any ] && continue
        grep -n '^#include <Q' "$file" | while IFS= read -r line; do
            header=$(printf '%s' "$line" | sed 's/.*#include <\([^>]*\)>.*/\1/')
            found=no
            for module in $modules; do
                [ -e "$qtheaders/$module/$header" ] && found=yes
            done
            [ $found = yes ] || echo "$file:$line (not $modules)"
        done
    done
}
found=$( {
    check base QtCore
    check calc QtCore base
    check log QtCore base
    check job QtCore base calc
    check files "QtCore QtGui" base calc job
    check export any base calc job files
    check dialogs any base
    check norm_windows any base calc navigation files export dialogs
    check statement_windows any base calc log job files export dialogs norm_windows
} )
if [ -n "$found" ]; then
    echo "includes from a layer above:"
    echo "$found"
    status=1
fi
exit $status
