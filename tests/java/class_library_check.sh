#!/usr/bin/env bash
# Compiles Java sources against the class library of the Windows JVM used in the tests (a subset
# of Java 8's: no streams, no List.of, no Locale.ROOT, ...), so that code meant to run there uses
# nothing that library lacks. Exit 77 (skipped) when the library is not there.
#   class_library_check.sh CLASS_LIBRARY_JAR JAVAC SOURCE...
set -uo pipefail
library=$1 javac=$2
shift 2
if [ ! -f "$library" ]; then
  echo "SKIP: no class library at $library (set VRX_JAVA8_CLASS_LIBRARY)"
  exit 77
fi
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
if ! "$javac" -source 8 -target 8 -bootclasspath "$library" -encoding UTF-8 -nowarn -Xlint:-options \
    -d "$classes" "$@" 2>"$classes/errors"; then
  cat "$classes/errors"
  echo "FAIL: the sources use what the class library at $library lacks"
  exit 1
fi
echo "PASS: $# sources compile against $library"
