#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang into build-fuzz/ and runs it for SECONDS
# (default 60) on a copy of the seed corpus: the test files and the interop corpus.
# Exits non-zero when the fuzzer finds a crash, a hang or a memory blow-up; the input is left
# in build-fuzz/artifacts/ (add it to tests/data/rtf/regressions/ once fixed).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}

gen=()
command -v ninja >/dev/null && [ ! -f "$BUILD/Makefile" ] && gen=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORA_FUZZ=ON -DQUILLORA_BUILD_TESTS=OFF -DQUILLORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target rtf_reader_fuzzer -j"${FUZZ_BUILD_JOBS:-2}" >/dev/null

corpus="$BUILD/corpus"
artifacts="$BUILD/artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
find tests/data/rtf -type f \( -name '*.rtf' -o -path '*/regressions/*' \) -exec cp {} "$corpus/" \;

export QT_QPA_PLATFORM=offscreen
# Qt's own allocations at start-up are not ours to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# The fuzzer's progress goes to a log; the run shows its final figures, or on a find the end
# of the log with the crash report.
log="$BUILD/fuzz.log"
status=0
"$BUILD/fuzz/rtf_reader_fuzzer" "$corpus" -dict=fuzz/rtf.dict \
  -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -v "^libpng " "$log" | tail -n 60
  echo "fuzzing the RTF reader found a problem; the input is in $artifacts/" >&2
  exit "$status"
fi
echo "fuzzed the RTF reader for $SECONDS_TO_RUN s: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs, no crash"
