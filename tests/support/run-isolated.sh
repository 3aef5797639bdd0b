#!/usr/bin/env bash
# Runs one test executable offscreen with private XDG folders, then removes them.
set -u
tmp=$(mktemp -d /tmp/quillora-test.XXXXXX)
mkdir -p "$tmp/config" "$tmp/data" "$tmp/runtime" "$tmp/cache" "$tmp/state"
chmod 700 "$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_CACHE_HOME="$tmp/cache" XDG_STATE_HOME="$tmp/state"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-120000}"
"$@"
rc=$?
rm -rf "$tmp"
exit $rc
