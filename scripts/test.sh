#!/usr/bin/env bash
# Builds and runs every test: the native suites (unit, JNI through a real JVM, vrxctl end to end)
# built with GCC, the unit and JNI suites under the sanitizers, each fuzz target for a bounded time,
# the unit and JNI suites built with Clang, the Windows builds (32- and 64-bit) and their suites
# under wine when the tools are there (among them the DLLs under a Windows JVM, compared with the
# Linux bridge under HotSpot), and the packages of both platforms, unpacked and checked.
#
# Each step writes its whole output to build/logs/STEP.log. The terminal gets one line per step, the
# end of the log of a step that failed, one summary line per suite kind and, last, the line
# "N passed, M failed" (the CI reads it). The exit status is nonzero when anything failed.
# VRX_JOBS sets the build and test parallelism (default: the number of processors).
set -uo pipefail
cd "$(dirname "$0")/.."

logs=build/logs
jobs=${VRX_JOBS:-$(nproc)}
passed=0
failed=0
summary=()
rm -rf "$logs"
mkdir -p "$logs"

# step NAME COMMAND...: runs one step into its log; when it fails, shows what the log says of it.
step() {
  local name=$1 log=$logs/$1.log
  shift
  if "$@" >"$log" 2>&1; then
    echo "ok      $name"
    return 0
  fi
  echo "FAILED  $name (whole log: $log)"
  failure_excerpt "$log" | sed 's/^/  | /'
  return 1
}

# What a failed step's log says about the failure: of a ctest run, the output of each failed test
# and the list of failed tests; of a build, its first errors; of anything else, its last lines.
failure_excerpt() {
  if grep -q '^The following tests FAILED:' "$1"; then
    awk '/^ *[0-9]+\/[0-9]+ Test +#/ { shown = /\*\*\*|  Not Run/ }
         /^ +Start +[0-9]+: / { shown = 0 }
         /^The following tests FAILED:/ { shown = 1 }
         shown' "$1" | head -n 200
  elif grep -Eq 'error:|CMake Error' "$1"; then
    grep -E -A 6 'error:|CMake Error' "$1" | head -n 60
  else
    tail -n 40 "$1"
  fi
}

# count KIND PASSED FAILED [NOTE]: one summary line, added to the totals.
count() {
  summary+=("$(printf '%-18s %s passed, %s failed%s' "$1:" "$2" "$3" "${4:+ ($4)}")")
  passed=$((passed + $2))
  failed=$((failed + $3))
}

skip() { summary+=("$(printf '%-18s skipped (%s)' "$1:" "$2")"); }

# build PRESET: configures and builds a preset.
configure_and_build() { cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"; }
build() { step "build-$1" configure_and_build "$1"; }

# suite KIND PRESET CTEST_ARGUMENTS...: one ctest run, counted from its closing line
# ("97% tests passed, 3 tests failed out of 116"). A run without that line counts as one failure.
suite() {
  local kind=$1 preset=$2 name log
  shift 2
  name=test-${kind// /-}
  log=$logs/$name.log
  step "$name" ctest --preset "$preset" -j "$jobs" "$@"
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    count "$kind" 0 1 "ctest did not finish: $log"
    return
  fi
  local failures total skipped reasons
  read -r failures total < <(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' <<<"$line")
  # A skipped test is no pass: it is counted apart, with the reasons its output gave ("SKIP: ...").
  skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep -c '(Skipped)')
  reasons=$(sed -n 's/^\([0-9]*: \)\{0,1\}SKIP: //p' "$log" | sort -u | paste -sd ';' - | sed 's/;/; /g')
  local note=
  [ "$skipped" -gt 0 ] && note="$skipped skipped${reasons:+: $reasons}"
  count "$kind" $((total - failures - skipped)) "$failures" "$note"
}

# The tests ctest would run with these arguments.
listed() { ctest --preset "$1" -N "${@:2}" 2>/dev/null | sed -n 's/^Total Tests: //p'; }

# Tests whose suite kind is unknown here still run, as "other".
suite_others() {
  if [ "$(listed "$1" -LE "$2")" != "0" ]; then suite other "$1" -LE "$2"; fi
}

# package PRESET: makes the package of a built tree and checks it unpacked, one count per check.
packages_passed=0
packages_failed=0
package() {
  local log=$logs/check-package-$1.log passes failures
  if ! step "package-$1" cmake --build --preset "$1" -j "$jobs" --target package; then
    packages_failed=$((packages_failed + 1))
    return
  fi
  step "check-package-$1" tests/packages/check_packages.sh "build/$1"
  local status=$?
  passes=$(grep -c '^PASS: ' "$log")
  failures=$(grep -c '^FAIL: ' "$log")
  # A check script that failed without saying which check did still counts as a failure.
  if [ "$status" -ne 0 ] && [ "$failures" -eq 0 ]; then failures=1; fi
  packages_passed=$((packages_passed + passes))
  packages_failed=$((packages_failed + failures))
}

have_windows_tools() {
  command -v i686-w64-mingw32-g++-posix >/dev/null && command -v x86_64-w64-mingw32-g++-posix >/dev/null
}
# wine32 runs the 32-bit suites, wine64 the 64-bit ones (Debian's loader paths).
wine_loader_for() {
  case $1 in
    mingw-i686) echo /usr/lib/wine/wine ;;
    mingw-x64) echo /usr/lib/wine/wine64 ;;
  esac
}
have_wine_for() { command -v wine >/dev/null && [ -x "$(wine_loader_for "$1")" ]; }

# windows_jvm_suite PRESET: the bridge DLLs under a Windows JVM, compared with the Linux bridge
# under HotSpot (tests/walk). A tree configured without a JVM says why in windows-jvm-skipped.txt.
# The suite goes on in the wine prefix that the tree's other Windows suites just made.
windows_jvm_suite() {
  local kind="windows-jvm ${1#mingw-}" note=build/$1/windows-jvm-skipped.txt
  if [ -f "$note" ]; then
    skip "$kind" "$(cat "$note")"
  else
    VRX_KEEP_WINEPREFIX=1 suite "$kind" "$1" -L windows-jvm --repeat until-pass:2
  fi
}

start=$SECONDS
step setup scripts/setup.sh --windows || { echo "0 passed, 1 failed"; exit 1; }

if build dev; then
  suite unit dev -L '^unit$'
  suite jni dev -L '^jni$'
  suite e2e dev -L '^e2e$'
  # Against the real promtool and Prometheus; -V keeps the reason of a skipped test in the log.
  suite monitoring dev -L '^monitoring$' -V
  suite_others dev '^(unit|jni|e2e|monitoring)$'
else
  count "dev (GCC)" 0 1 "build failed"
fi

# The benchmarks are built (optimised), not run: scripts/bench.sh runs them.
if build bench; then count bench 0 0 "built, not run"; else count bench 0 1 "build failed"; fi

# The suites without a JVM again, under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer; then the JNI suites, the JVM embedded in the sanitized test binaries (-Xcheck:jni
# on; each suite sets the ASAN_OPTIONS HotSpot needs), the soak run shortened.
if build asan; then
  ASAN_OPTIONS=detect_leaks=1 suite "asan unit" asan -L '^unit$'
  VRX_SOAK_ITERATIONS=500 suite "asan jni" asan -L '^jni$'
else
  count "asan unit" 0 1 "build failed"
fi

# Each fuzz target for a bounded time from its seed corpus (fuzz/CMakeLists.txt; label fuzz-nightly
# runs ten million inputs through each instead).
build_fuzzers() { cmake --preset fuzz && cmake --build --preset fuzz -j "$jobs" --target fuzzers; }
if step build-fuzz build_fuzzers; then suite fuzz fuzz -L '^fuzz$'; else count fuzz 0 1 "build failed"; fi

# The second compiler of the matrix: the native code and its suites built with Clang.
if build clang; then suite clang clang -L '^(unit|jni)$'; else count clang 0 1 "build failed"; fi

if build release; then package release; else packages_failed=$((packages_failed + 1)); fi

if have_windows_tools; then
  for preset in mingw-i686 mingw-x64; do
    kind="windows ${preset#mingw-}"
    if ! build "$preset"; then
      count "$kind" 0 1 "build failed"
      continue
    fi
    if have_wine_for "$preset"; then
      # Under load, wine now and then crashes a test program as it exits, after its tests passed:
      # a test that fails is run once more, and fails the suite only when it fails again.
      suite "$kind" "$preset" -L windows -LE windows-jvm --repeat until-pass:2
      windows_jvm_suite "$preset"
      package "$preset"
    else
      skip "$kind" "wine for $preset is not installed: $(wine_loader_for "$preset")"
    fi
  done
else
  skip windows "the MinGW cross compilers are not installed"
fi
count packages "$packages_passed" "$packages_failed"

echo
echo "Summary ($((SECONDS - start)) s; logs in $logs/):"
printf '  %s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
