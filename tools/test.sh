#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test; then runs the
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, checks the formatting, the
# desktop files and a staged installation, and runs the fuzzers of the number rules, the job
# reader and the firm's norm file reader for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"

# The three builds compile with ccache: a clean checkout anywhere on the machine reuses what an
# earlier build of the same sources compiled (paths are taken relative to the checkout, and the
# folder built in is not hashed). Debug information is line tables only: the sanitizers' reports
# keep their files and lines, and the builds write and link far less.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
common=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
    "-DCMAKE_CXX_FLAGS_DEBUG=-g1" "-DCMAKE_C_FLAGS_DEBUG=-g1")

cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DKLADOMER_WERROR=ON "${common[@]}"
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

# The benchmarks are built (and kept compiling) by the first build; the sanitizers need only what
# the tests run.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKLADOMER_WERROR=ON -DKLADOMER_SANITIZE=ON \
    -DKLADOMER_BENCHMARKS=OFF "${common[@]}"
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

# Every source of ours, also the ones not yet added to git; never the build folders.
git ls-files --cached --others --exclude-standard -z '*.cpp' '*.h' '*.c' \
    | xargs -0 clang-format --dry-run --Werror

# The desktop files, and an installation into a staging folder.
desktop-file-validate packaging/ru.kladomer2.kladomer.desktop
appstreamcli validate --no-net packaging/ru.kladomer2.kladomer.metainfo.xml
staging="$(mktemp -d)"
DESTDIR="$staging" cmake --install build --prefix /usr
test -x "$staging/usr/bin/kladomer" && test -x "$staging/usr/bin/kladomer-launcher"
test -f "$staging/usr/lib/kladomer/kladomer_export.so" || test -f "$staging"/usr/lib/*/kladomer/kladomer_export.so
desktop-file-validate "$staging/usr/share/applications/ru.kladomer2.kladomer.desktop"
test -f "$staging/usr/share/icons/hicolor/scalable/apps/ru.kladomer2.kladomer.svg"
# The job file's type: a .kladomer file is ours, by its name and by its first bytes.
update-mime-database "$staging/usr/share/mime"
grep -q 'application/x-kladomer-job:\*\.kladomer' "$staging/usr/share/mime/globs2"
grep -q 'application/x-kladomer-job' "$staging/usr/share/mime/magic"
rm -rf "$staging"

# The launcher starts the program even where it cannot make the data folder.
fake="$(mktemp -d)"
cp packaging/kladomer-launcher "$fake/"
printf '#!/bin/sh\necho started "$@"\n' > "$fake/kladomer"
chmod +x "$fake/kladomer"
test "$(XDG_DATA_HOME=/dev/null/kladomer "$fake/kladomer-launcher" 2>/dev/null)" = started
# A job given by a relative path reaches the program whole, though it starts elsewhere.
test "$(cd "$fake" && XDG_DATA_HOME="$fake/share" "$fake/kladomer-launcher" "Дом 1.kladomer" 2>/dev/null)" \
    = "started $fake/Дом 1.kladomer"
rm -rf "$fake"

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKLADOMER_FUZZ=ON -DKLADOMER_SANITIZE=ON \
    "${common[@]}"
cmake --build build-fuzz --parallel "$jobs" --target fuzz_number_rules fuzz_job_file fuzz_norm_set_file
build-fuzz/tests/fuzz_number_rules -max_total_time=20 -max_len=64 -print_final_stats=0
# The job reader from the committed job files on, with memory and time per input bounded.
corpus="$(mktemp -d)"
cp tests/fixtures/job-v1.kladomer tests/fixtures/job-v2.kladomer tests/fixtures/job-v3.kladomer \
    tests/fixtures/job-v4.kladomer tests/fixtures/job-v5.kladomer "$corpus/"
build-fuzz/tests/fuzz_job_file -max_total_time=20 -max_len=8192 -rss_limit_mb=1024 -timeout=10 \
    -print_final_stats=0 "$corpus"
rm -rf "$corpus"
# The firm's norm file reader from a norm file with a changed figure on.
corpus="$(mktemp -d)"
cp tests/fixtures/norms.csv "$corpus/"
build-fuzz/tests/fuzz_norm_set_file -max_total_time=10 -max_len=16384 -rss_limit_mb=1024 -timeout=10 \
    -print_final_stats=0 "$corpus"
rm -rf "$corpus"
echo "All tests passed."
