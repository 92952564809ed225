#!/usr/bin/env bash
# Checks the package of a build tree as a user receives it: unpacked into an empty folder, its
# contents, and its programs run from there. One line per check, "PASS: NAME" or "FAIL: NAME" with
# what was wrong; the exit status is nonzero when any check failed.
#   check_packages.sh BUILD_DIR    after `cmake --build BUILD_DIR --target package`
# The build tree's package-check.env names the package and the tools (cmake/VrxRelease.cmake).
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=/dev/null
source "$build_dir/package-check.env"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME COMMAND...: runs one check, its output shown only when it fails.
check() {
  local name=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then
    echo "PASS: $name"
  else
    echo "FAIL: $name"
    sed 's/^/    /' "$work/check.log"
    failures=$((failures + 1))
  fi
}

# same_lines EXPECTED_FILE ACTUAL_FILE: the two sorted lists of paths are equal.
same_lines() {
  diff <(sort "$1") <(sort "$2") && return
  echo "(< expected only, > packaged only)"
  return 1
}

# The files every package holds besides its own; the Javadoc is checked by its entry pages.
shared_files() {
  echo "CHANGELOG.md"
  echo "README.md"
  (cd "$source_dir/simulator" && find scenarios -type f -name '*.json')
  if [ -d "$source_dir/docs" ]; then
    (cd "$source_dir" && find docs -type f)
  fi
}

javadoc_pages=(index.html com/qel/sysmgt/raidmgr/dataproc/MarloDataProc.html
               com/velmora/plovo/vrxpm/enjin/DevInfo.html com/qel/sysmgt/raidmgr/api/Session.html)

expect_javadoc() {
  local root=$1 page
  for page in "${javadoc_pages[@]}"; do
    [ -s "$root/$page" ] || { echo "no Javadoc page $page in $root"; return 1; }
  done
}

# The host classes load on Java 8: every class of vrxhost.jar has class file version 52 or lower.
expect_java8_classes() {
  local jar=$1 class major
  for class in $(unzip -Z1 "$jar" '*.class'); do
    major=$(unzip -p "$jar" "$class" | od -An -j6 -N2 -tu1 | awk '{print $1 * 256 + $2}')
    [ "$major" -le 52 ] || { echo "$class has class file version $major, above Java 8's 52"; return 1; }
  done
}

# --- Windows zips -----------------------------------------------------------------------------

zip_contents() {
  local top
  top=$(basename "$package" .zip)
  unzip -Z1 "$package" >"$work/listing" || return 1
  if grep -v "^$top/" "$work/listing"; then
    echo "the lines above lie outside the folder $top/"
    return 1
  fi
  {
    printf '%s\n' vrxbridge.dll simulator/vrxeng32.dll simulator/README.md register-simulator.reg \
      capture/vrxeng32.dll capture/README.md capture-engine.reg vrxhost.jar vrxctl.jar vrxctl.cmd INSTALL.txt \
      prometheus/vrxbridge.rules.yml
    shared_files
  } >"$work/expected"
  sed -n "s|^$top/||p" "$work/listing" | grep -v -e '/$' -e '^javadoc/' >"$work/packaged"
  same_lines "$work/expected" "$work/packaged" || return 1
  mkdir "$work/unpacked" && unzip -q "$package" -d "$work/unpacked" || return 1
  unpacked=$work/unpacked/$top
  expect_javadoc "$unpacked/javadoc"
}

zip_exports() {
  "$source_dir/cmake/check-exports.sh" "$objdump" "$unpacked/vrxbridge.dll" \
    --defined "Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_[A-Za-z0-9_]+" "${bridge_sources[@]}" &&
    "$source_dir/cmake/check-exports.sh" "$objdump" "$unpacked/simulator/vrxeng32.dll" --name VRX_Engine \
      --defined "vrxsim_[A-Za-z0-9_]+" "$source_dir/simulator/vrxsim.h" &&
    "$source_dir/cmake/check-exports.sh" "$objdump" "$unpacked/capture/vrxeng32.dll" --name VRX_Engine
}

zip_version_resources() {
  local dll
  for dll in "$unpacked/vrxbridge.dll" "$unpacked/simulator/vrxeng32.dll" "$unpacked/capture/vrxeng32.dll"; do
    "$source_dir/cmake/release/check-version-resource.sh" "$windres" "$dll" "$version" "$product" || return 1
  done
}

# The start-up and library suites with the unpacked DLLs: the test program sits beside them and
# finds the simulator in engine\ (here the package's simulator folder) and its no-entry fixture.
zip_startup_under_wine() {
  cp "$test_program" "$unpacked/" && cp -r "$no_entry_engine_dir" "$unpacked/no-entry" &&
    ln -s simulator "$unpacked/engine" || return 1
  "${wine_run[@]}" "$unpacked/$(basename "$test_program")" --gtest_filter='*LoadEngineResultTest.*:Win32StartupTest.*:Win32LibraryTest.*' \
    --gtest_brief=1 >"$work/suite.log" 2>&1
  local status=$?
  cat "$work/suite.log"
  [ "$status" -eq 0 ] || return 1
  # A filter that matched nothing passes in gtest; not here.
  grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$work/suite.log" || { echo "no test ran"; return 1; }
}

windows_path() { echo "Z:${1//\//\\}"; }

# vrxctl.cmd as a user starts it, from another folder, with a stand-in JVM (JAVA_HOME) that echoes
# the command line it was given and exits 7: the launcher must name the unpacked bridge and jar, pass
# the arguments on and return the JVM's exit status.
zip_vrxctl_cmd() {
  mkdir -p "$work/jdk/bin" && printf '@echo off\r\necho java %%*\r\nexit /b 7\r\n' >"$work/jdk/bin/java.cmd" || return 1
  local folder expected status
  folder=$(windows_path "$unpacked")
  (cd "$work" && JAVA_HOME=$(windows_path "$work/jdk") "${wine_run[@]}" cmd /c "$folder\\vrxctl.cmd" devices "two words") \
    >"$work/out" 2>"$work/err"
  status=$?
  expected="java \"-Dvrx.bridge=$folder\\vrxbridge.dll\" \"-Dvrxctl.version=$version\" -cp \"$folder\\vrxctl.jar;$folder\\vrxhost.jar\" com.qel.sysmgt.raidmgr.vrxctl.Vrxctl devices \"two words\""
  [ "$status" -eq 7 ] && [ "$(tr -d '\r' <"$work/out")" = "$expected" ] && return
  echo "exit status $status, wanted 7"; echo "--- wanted"; echo "$expected"
  echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
  return 1
}

check_zip() {
  local name
  name=$(basename "$package" .zip)
  unpacked=
  check "$name contents" zip_contents
  if [ -z "$unpacked" ]; then
    echo "FAIL: $name could not be unpacked: its other checks did not run"
    failures=$((failures + 1))
    return
  fi
  check "$name exports" zip_exports
  check "$name vrxhost.jar for Java 8" expect_java8_classes "$unpacked/vrxhost.jar"
  check "$name version resources" zip_version_resources
  check "$name start-up suite under wine" zip_startup_under_wine
  check "$name vrxctl.cmd" zip_vrxctl_cmd
}

# --- Linux .deb -------------------------------------------------------------------------------

deb_contents() {
  dpkg-deb --contents "$package" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$' >"$work/listing" || return 1
  local doc=usr/share/doc/vrxbridge
  {
    printf '%s\n' usr/bin/vrxctl usr/lib/libvrxbridge.so "usr/lib/libvrxbridge.so.${version%%.*}" \
      "usr/lib/libvrxbridge.so.$version" usr/lib/vrxbridge/simulator/vrxeng32.dll \
      usr/lib/vrxbridge/capture/vrxeng32.dll usr/share/java/vrxhost.jar usr/share/vrxbridge/vrxctl.jar usr/share/vrxbridge/vrxsim.reg \
      usr/share/man/man1/vrxctl.1.gz usr/share/bash-completion/completions/vrxctl \
      usr/share/vrxbridge/prometheus/vrxbridge.rules.yml usr/lib/systemd/system/vrxctl-exporter.service \
      "$doc/simulator/README.md" "$doc/capture/README.md"
    shared_files | sed -e "s|^scenarios/|usr/share/vrxbridge/scenarios/|" -e "t" -e "s|^|$doc/|"
  } >"$work/expected"
  grep -v "^$doc/javadoc/" "$work/listing" >"$work/packaged"
  same_lines "$work/expected" "$work/packaged" || return 1
  local field
  for field in "Package: vrxbridge" "Version: $version" "Depends: .*java17-runtime-headless"; do
    dpkg-deb --field "$package" | grep -Eq "^$field" || { echo "no control field /$field/"; return 1; }
  done
}

deb_install() {
  root=$work/root
  dpkg -x "$package" "$root" || return 1
  expect_javadoc "$root/usr/share/doc/vrxbridge/javadoc" || return 1
  local library=$root/usr/lib/libvrxbridge.so.$version
  readelf -d "$library" | grep -q "(SONAME).*\[libvrxbridge.so.${version%%.*}\]" ||
    { echo "$library has no SONAME libvrxbridge.so.${version%%.*}"; return 1; }
  [ "$(readlink -f "$root/usr/lib/libvrxbridge.so")" = "$library" ] ||
    { echo "libvrxbridge.so does not lead to $library"; return 1; }
  grep -qxF '"Path"="/usr/lib/vrxbridge/simulator"' "$root/usr/share/vrxbridge/vrxsim.reg" ||
    { echo "the installed registry does not name the installed simulator:"; cat "$root/usr/share/vrxbridge/vrxsim.reg"; return 1; }
}

# The installed vrxctl, bridge and simulator together, as a user runs them: exact command, exit
# status and output. The registry is the installed one with the temporary root put before its path.
run_installed_vrxctl() {
  sed "s|^\"Path\"=\"|&$root|" "$root/usr/share/vrxbridge/vrxsim.reg" >"$work/root.reg"
  VRX_REGISTRY_FILE=$work/root.reg "$root/usr/bin/vrxctl" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

show_run() {
  echo "exit status $status"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
  return 1
}

deb_vrxctl_version() {
  run_installed_vrxctl --version
  [ "$status" -eq 0 ] && grep -Eq "^vrxctl:? +$version\$" "$work/out" && [ ! -s "$work/err" ] || show_run
}

# The manual page reads without a warning, and the completion script is bash that defines it.
deb_vrxctl_texts() {
  man --warnings -l "$root/usr/share/man/man1/vrxctl.1.gz" 2>"$work/err" >"$work/out" && [ ! -s "$work/err" ] &&
    grep -q '^ *check-mirror SOURCE_DISK_TAG TARGET_DISK_TAG' "$work/out" || { cat "$work/err"; return 1; }
  bash -c 'source "$1" && complete -p vrxctl' _ "$root/usr/share/bash-completion/completions/vrxctl" >/dev/null
}

deb_vrxctl_devices() {
  run_installed_vrxctl devices
  # The first disk of the default scenario.
  [ "$status" -eq 0 ] && grep -Eq '257.* SIMDISK +SD2000W .*optimal' "$work/out" && [ ! -s "$work/err" ] || show_run
}

# The exporter's unit runs the installed vrxctl and is not enabled: no link under /etc and no
# maintainer script that enables it.
deb_exporter_unit() {
  local unit=$root/usr/lib/systemd/system/vrxctl-exporter.service
  grep -qx 'ExecStart=/usr/bin/vrxctl exporter --listen ${VRXCTL_EXPORTER_LISTEN} $VRXCTL_EXPORTER_OPTIONS' "$unit" ||
    { echo "the unit does not run the installed vrxctl:"; cat "$unit"; return 1; }
  [ -x "$root/usr/bin/vrxctl" ] || { echo "the unit's /usr/bin/vrxctl is not in the package"; return 1; }
  grep -qx 'WantedBy=multi-user.target' "$unit" || { echo "the unit has no [Install] target"; return 1; }
  [ ! -d "$root/etc/systemd" ] || { echo "the package enables a unit:"; find "$root/etc/systemd"; return 1; }
  mkdir "$work/control" && dpkg-deb --control "$package" "$work/control" || return 1
  if grep -rlE 'systemctl|deb-systemd' "$work/control"; then
    echo "a maintainer script above starts or enables a unit"
    return 1
  fi
}

# The installed rules are the project's, and promtool takes them where it is installed.
deb_alert_rules() {
  local rules=$root/usr/share/vrxbridge/prometheus/vrxbridge.rules.yml
  cmp "$rules" "$source_dir/monitoring/vrxbridge.rules.yml" || return 1
  if command -v promtool >/dev/null; then promtool check rules "$rules"; fi
}

# The installed vrxctl's health check on the installed simulator: the default scenario's fan.
deb_vrxctl_health() {
  run_installed_vrxctl health
  [ "$status" -eq 1 ] && grep -q '^VRX WARNING - enclosure 264 fan 2 noncritical | arrays=1 ' "$work/out" &&
    [ ! -s "$work/err" ] || show_run
}

check_deb() {
  local name
  name=$(basename "$package")
  root=
  check "$name contents" deb_contents
  check "$name install into an empty root" deb_install
  if [ -z "$root" ] || [ ! -d "$root/usr" ]; then
    echo "FAIL: $name could not be installed: its vrxctl checks did not run"
    failures=$((failures + 1))
    return
  fi
  check "$name vrxhost.jar for Java 8" expect_java8_classes "$root/usr/share/java/vrxhost.jar"
  check "$name vrxctl --version" deb_vrxctl_version
  check "$name vrxctl devices on the installed simulator" deb_vrxctl_devices
  check "$name vrxctl manual page and completion" deb_vrxctl_texts
  check "$name the exporter's systemd unit, not enabled" deb_exporter_unit
  check "$name the alert rules" deb_alert_rules
  check "$name vrxctl health on the installed simulator" deb_vrxctl_health
}

if [ ! -f "$package" ]; then
  echo "FAIL: $(basename "$package") was not built"
  exit 1
fi
case $package in
  *.zip) check_zip ;;
  *.deb) check_deb ;;
esac
[ "$failures" -eq 0 ]
