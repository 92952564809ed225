#!/usr/bin/env bash
# vrxctl's monitoring as its users meet it: `vrxctl health` as a Nagios or Icinga check, `vrxctl
# metrics` and `vrxctl exporter` as Prometheus reads them, checked with the real promtool and a real
# Prometheus on the loopback address, and the alert rules shipped with the packages:
#   monitoring_e2e.sh CASE VRXCTL
# A case that needs promtool or Prometheus where they are not installed exits 77 (skipped) and says
# why. Every process a case starts is stopped when it ends, failed or not; every wait is bounded.
set -u
case_name=$1
vrxctl=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
rules=$source_dir/monitoring/vrxbridge.rules.yml
troubled=$here/troubled.json
# shellcheck source=../e2e/e2e_lib.sh
source "$source_dir/tests/e2e/e2e_lib.sh"

# The processes a case started, stopped at its end.
started=()
stop_all() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop_all EXIT

needs() {
  command -v "$1" >/dev/null && return
  echo "SKIP: $1 is not installed (Debian package ${2:-$1}; scripts/setup.sh installs it)"
  exit 77
}

# The shipped scenarios, and the answers expected of each (tests/monitoring/expected/NAME.*).
shipped_scenarios() { ls "$source_dir"/simulator/scenarios/*.json; }
expected_file() {
  local file
  file=$here/expected/$(basename "$1" .json).$2
  [ -f "$file" ] || fail "no $file: give the scenario $(basename "$1") its expected answer"
  echo "$file"
}
# The health check's exit status on each scenario with an expected answer.
health_status() {
  case $(basename "$1" .json) in
    default) echo 1 ;;
    troubled) echo 2 ;;
    *) fail "no exit status expected of health on $(basename "$1")" ;;
  esac
}

# The default scenario without its hot spare, so that a failed member leaves its array degraded.
no_spare_scenario() {
  jq '.arrays |= map(select(.raidType != 254))' "$source_dir/simulator/scenarios/default.json" >"$work/no-spare.json"
  echo "$work/no-spare.json"
}

# The default scenario on a clock slow enough to see a build run.
slow_scenario() {
  jq '.clock.stepPerCallMs = 1' "$source_dir/simulator/scenarios/default.json" >"$work/slow.json"
  echo "$work/slow.json"
}

# promtool check metrics on a file: no problem at all, not even a lint.
expect_valid_metrics() {
  promtool check metrics <"$1" >"$work/promtool.out" 2>&1 ||
    { cat "$work/promtool.out"; fail "promtool check metrics refuses $2"; }
  [ -s "$work/promtool.out" ] && { cat "$work/promtool.out"; fail "promtool check metrics has remarks on $2"; }
  return 0
}

# wait_for TRIES COMMAND...: runs the command every 0.2 s until it succeeds, at most TRIES times.
wait_for() {
  local tries=$1
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    tries=$((tries - 1))
    sleep 0.2
  done
  return 1
}

# start_exporter [ARGUMENTS...]: vrxctl exporter on a free loopback port; sets $metrics_url,
# $health_url and $exporter_pid, its stderr in $work/exporter.err.
exporter_serving() { grep -q '^vrxctl: exporter serving ' "$work/exporter.err"; }
start_exporter() {
  "$vrxctl" exporter --listen 127.0.0.1:0 "$@" >"$work/exporter.out" 2>"$work/exporter.err" </dev/null &
  exporter_pid=$!
  started+=("$exporter_pid")
  wait_for 150 exporter_serving || { cat "$work/exporter.err"; fail "the exporter did not start serving"; }
  metrics_url=$(sed -n 's/^vrxctl: exporter serving \(http[^ ]*\) and .*/\1/p' "$work/exporter.err")
  health_url=${metrics_url%/metrics}/health
}

# scrape URL FILE: the HTTP status on stdout, the body in FILE.
scrape() { curl -s -o "$2" -w '%{http_code}' "$1"; }
# A scrape whose metrics say vrx_up VALUE.
scraped_up() { [ "$(scrape "$metrics_url" "$work/scrape")" = 200 ] && grep -qx "vrx_up $1" "$work/scrape"; }

# The Prometheus text format as promtool's input series: each sample held for 70 minutes on the
# instance "host" (a single quote doubled, as YAML's single-quoted strings want).
as_input_series() {
  grep -v '^#' "$1" | sed -E -e "s/'/''/g" \
    -e "s/^([a-zA-Z_:]+)(\{(.*)\})? (.*)$/      - series: '\1{\3,instance=\"host\"}'\n        values: '\4x70'/" -e 's/\{,/{/'
}

case $case_name in
health-scenarios)
  # On every shipped scenario and on one where everything goes wrong: the exact answer and status.
  for scenario in $(shipped_scenarios) "$troubled"; do
    VRXSIM_SCENARIO=$scenario run health
    expect_status "$(health_status "$scenario")"
    diff -u "$(expected_file "$scenario" health)" "$out" || fail "health on $(basename "$scenario")"
    [ -s "$err" ] && fail "stderr not empty on $(basename "$scenario")"
  done
  ;;
health-json)
  # --json: the same findings as a document, and the same exit status.
  VRXSIM_SCENARIO=$troubled run health --json
  expect_status 2
  expect_json '.status == "critical" and .exitStatus == 2'
  expect_json '.summary == "VRX CRITICAL - array 400 failed; disk 258 failed; disk 514 failed; disk 515 failed; 13 warnings; 1 unknown"'
  expect_json '[.findings[] | .rule] == ["array-failed", "disk-failed", "disk-failed", "disk-failed", "array-degraded",
    "array-rebuilding", "disk-at-risk", "spare", "enclosure", "enclosure", "enclosure", "enclosure", "enclosure",
    "battery", "temperature", "temperature", "temperature", "unreadable"]'
  expect_json '.findings[0] == {rule: "array-failed", level: "critical", tag: 400, brief: "array 400 failed",
    text: "array 400 (RAID 1 \"Mirror\") failed: disk 514 failed; disk 515 failed"}'
  expect_json '.counts == {controllers: 2, arrays: 3, degraded: 1, rebuilding: 1, failed: 1, disks: 14, failedDisks: 5,
    spares: 1}'
  expect_json '[.temperatures[] | select(.tooHot) | [.sensor, .tag, .index, .temperatureCelsius, .thresholdCelsius]]
    == [["controller", 256, 0, 75, 70], ["enclosure", 264, 1, 60, 50]]'
  expect_json '[.temperatures[] | select(.sensor == "enclosure") | .limit]
    == ["under_warning", "over_warning", "unreported", "unreported", "unreported"]'
  [ -s "$err" ] && fail "stderr not empty"
  ;;
health-options)
  # Rules raised, lowered and dropped, thresholds and spares: the status line each gives.
  expect_status_line() {
    run "$@"
    expect_status "$want"
    [ "$(head -n1 "$out" | sed 's/ | .*//')" = "$line" ] || fail "status line is not: $line"
    [ -s "$err" ] && fail "stderr not empty"
  }
  while IFS='|' read -r args want line; do
    [ -n "$args" ] || continue
    # shellcheck disable=SC2086
    expect_status_line health $args
  done <<'TABLE'
--ignore enclosure|0|VRX OK - 2 controllers, 1 array, 14 disks, 1 hot spare
--critical enclosure|2|VRX CRITICAL - enclosure 264 fan 2 noncritical
--ignore enclosure --spares 2|1|VRX WARNING - 1 hot spare of 2 expected
--ignore enclosure,spare --spares 2|0|VRX OK - 2 controllers, 1 array, 14 disks, 1 hot spare
--ignore enclosure --temperature controller=40|1|VRX WARNING - controller 256 at 41 C
--ignore enclosure --temperature enclosure=30,battery=32|1|VRX WARNING - the battery of controller 256 at 33 C; enclosure 264 sensor 1 at 34 C; enclosure 265 sensor 0 at 31 C; enclosure 265 sensor 1 at 36 C
TABLE
  want=1 line="VRX WARNING - array 384 degraded; array 403 rebuilding; disk 263 at risk; hot spare 262 missing; enclosure 264 slot 1 critical; enclosure 264 slot 3 critical; enclosure 264 fan 2 noncritical; enclosure 264 power supply 1 critical; enclosure 265 fan 1 malfunctioning; battery of controller 256 calibrating; controller 256 at 75 C; enclosure 264 sensor 0 at 2 C; enclosure 264 sensor 1 at 60 C; enclosure 267 unreadable"
  VRXSIM_SCENARIO=$troubled expect_status_line health --ignore array-failed,disk-failed --warning unreadable
  ;;
health-unknown)
  # Whatever keeps the check from looking answers UNKNOWN (3) on stdout, the reason on stderr.
  expect_unknown() {
    expect_status 3
    expect_stdout "VRX UNKNOWN - $1"$'\n'
    grep -Fxq "vrxctl: $1" "$err" || fail "stderr lacks the line: vrxctl: $1"
  }
  run health --warning no-such-rule
  expect_unknown "unknown rule 'no-such-rule' (vrxctl health --help lists them)"
  expect_line "$err" '^usage: vrxctl health '
  run health --ignore battery --critical battery
  expect_unknown "the rule battery is given two levels, critical and ok"
  run health --temperature controller=hot
  expect_unknown "the controller threshold must be a whole number of degrees from 0 to 150, got 'hot'"
  run health --temperature disk=50
  expect_unknown "unknown sensor 'disk' (controller, battery or enclosure)"
  run health --spares -1
  expect_unknown "--spares must be a whole number from 0 to 170, got '-1'"
  run health extra
  expect_unknown "unexpected argument 'extra'"
  run --bridge /nonexistent/libvrxbridge.so health
  expect_unknown "bridge library not found: /nonexistent/libvrxbridge.so"
  VRX_REGISTRY_FILE=/nonexistent.reg run health
  expect_unknown "engine not loaded, and the controller driver is not installed: the registry file /nonexistent.reg (VRX_REGISTRY_FILE) does not exist"
  printf '{}\n' >"$work/empty.json"
  VRXSIM_SCENARIO=$work/empty.json run health
  expect_unknown "the engine refused the connection (Cannot connect to Engine: eng.Connect failed, rtn = 0x8000010d)"
  ;;
health-follows)
  # A member failed by another run (through the state file) degrades its array; a RAID 0 made and
  # failed in one shell leaves its disk outside any redundancy.
  export VRXSIM_SCENARIO
  VRXSIM_SCENARIO=$(no_spare_scenario)
  export VRXSIM_STATE=$work/state
  run fail 260 --yes
  expect_status 0
  run health --ignore enclosure
  expect_status 1
  expect_stdout 'VRX WARNING - array 384 degraded | arrays=1 degraded=1 rebuilding=0 failed=0 disks=14 failed_disks=1 spares=0 temperature_256=41;70
WARNING: array 384 (RAID 5 "Data") degraded: disk 260 failed [array-degraded]
'
  unset VRXSIM_STATE
  run_shell 'create --level 0 514 515' 'fail 514 --yes' 'health --ignore enclosure'
  expect_status 2
  expect_stdout '385
514: failed
VRX CRITICAL - array 385 failed; disk 514 failed | arrays=2 degraded=0 rebuilding=0 failed=1 disks=14 failed_disks=1 spares=0 temperature_256=41;70
CRITICAL: array 385 (RAID 0) failed: disk 514 failed [array-failed]
CRITICAL: disk 514 ("Free disk 1", controller 512) failed, in RAID 0 array 385 [disk-failed]
'
  ;;
metrics-counters)
  # Each disk, spare and array carries its 73 device counters (the size histograms as one metric
  # each), each controller its 9; every state of a device, array and element has its sample.
  VRXSIM_SCENARIO=$troubled run metrics
  expect_status 0
  [ -s "$err" ] && fail "stderr not empty"
  samples_of() { grep -Ec "^$1\{($2)[,}]" "$out"; }
  device_counters='vrx_device_(read|write|host|physical|disconnects|pass_through|scatter_gather|stripe_crossings)[a-z_]*_total'
  for tag in 257 262 384 403 401; do
    [ "$(samples_of "$device_counters" "tag=\"$tag\"")" -eq 73 ] || fail "device $tag lacks counters"
  done
  controller_counters='vrx_controller_(scsi_resets_total|cache_[a-z_]+|unaligned_transfers_total|lookahead_blocks_total|bad_blocks|commands_total)'
  for tag in 256 512; do
    [ "$(samples_of "$controller_counters" "controller=\"$tag\"")" -eq 9 ] || fail "controller $tag lacks counters"
  done
  [ "$(samples_of vrx_device_state 'tag="260"')" -eq 8 ] || fail "disk 260 lacks state samples"
  expect_line "$out" '^vrx_device_state\{tag="260",controller="256",kind="disk",name="Array member 2",array="384",state="failed"\} 1$'
  expect_line "$out" '^vrx_array_state\{tag="401",controller="512",level="raid1",parent="403",state="rebuilding"\} 1$'
  expect_line "$out" '^vrx_array_state\{tag="403",controller="512",level="raid10",name="Ten",state="rebuilding"\} 1$'
  expect_line "$out" '^vrx_enclosure_element_state\{tag="264",controller="256",element="power_supply",index="1",state="critical"\} 1$'
  expect_line "$out" '^vrx_controller_battery_state\{controller="256",state="calibrating"\} 1$'
  expect_line "$out" '^vrx_temperature_celsius\{sensor="controller",controller="256"\} 75$'
  expect_line "$out" '^vrx_enclosure_temperature_state\{tag="264",controller="256",index="1",state="over_warning"\} 1$'
  expect_line "$out" '^vrx_read_errors 1$'
  # A running build is a task with its progress (on a clock slow enough to see it run).
  VRXSIM_SCENARIO=$(slow_scenario) run_shell 'create --level 1 514 515' 'metrics'
  expect_status 0
  expect_line "$out" '^vrx_task_running\{tag="385",controller="512",task="build"\} 1$'
  expect_line "$out" '^vrx_task_progress_ratio\{tag="385",controller="512",task="build"\} 0\.[0-9]+$'
  ;;
metrics-output)
  # --output: the same document, written whole over the file the collector reads; stdout empty.
  run metrics
  cp "$out" "$work/expected.prom"
  printf 'old\n' >"$work/vrx.prom"
  run metrics --output "$work/vrx.prom"
  expect_status 0
  [ -s "$out" ] || [ -s "$err" ] && fail "stdout or stderr not empty"
  diff <(grep -v '_total{\|_blocks{' "$work/expected.prom") <(grep -v '_total{\|_blocks{' "$work/vrx.prom") >/dev/null ||
    fail "the file differs from the document on stdout"
  [ "$(ls -A "$work" | grep -c '\.tmp$')" -eq 0 ] || fail "a temporary file stayed"
  run --json metrics --output "$work/vrx.prom"
  expect_status 0
  expect_json ". == {output: \"$work/vrx.prom\", up: 1}"
  # The engine out of reach: the file says vrx_up 0, and the exit status why.
  VRX_REGISTRY_FILE=/nonexistent.reg run metrics --output "$work/vrx.prom"
  expect_status 3
  [ "$(grep -v '^#' "$work/vrx.prom")" = "vrx_up 0" ] || fail "the file of an engine out of reach is not vrx_up 0"
  expect_line "$err" '^vrxctl: engine not loaded'
  # A file that cannot be written: exit 5, and the file before stays.
  mkdir "$work/read-only" && printf 'kept\n' >"$work/read-only/vrx.prom" && chmod 555 "$work/read-only"
  if [ "$(id -u)" -ne 0 ]; then
    run metrics --output "$work/read-only/vrx.prom"
    expect_status 5
    expect_line "$err" "^vrxctl: cannot write $work/read-only/vrx.prom: "
    [ "$(cat "$work/read-only/vrx.prom")" = kept ] || fail "the file before did not stay"
  fi
  run metrics --output "$work/no-such-directory/vrx.prom"
  expect_status 5
  expect_line "$err" "^vrxctl: cannot write $work/no-such-directory/vrx.prom: "
  run --json metrics
  expect_status 0
  expect_json '.metrics[0] == {name: "vrx_up", type: "gauge", help: "1 when the engine answered the whole collection, 0 when it could not be reached or stopped answering.", samples: [{labels: {}, value: 1}]}'
  expect_json '[.metrics[] | select(.name == "vrx_temperature_celsius") | .samples[0]] == [{labels: {sensor: "controller", controller: "256"}, value: 41}]'
  ;;
metrics-check)
  # promtool check metrics takes the document of every shipped scenario, of the troubled one, of an
  # engine out of reach and of names that need escaping, without a remark.
  needs promtool prometheus
  for scenario in $(shipped_scenarios) "$troubled"; do
    VRXSIM_SCENARIO=$scenario run metrics
    expect_status 0
    expect_valid_metrics "$out" "the metrics of $(basename "$scenario")"
  done
  VRX_REGISTRY_FILE=/nonexistent.reg run metrics
  expect_status 3
  expect_valid_metrics "$out" "the metrics of an engine out of reach"
  run_shell "rename 384 'a\"b\\c'" 'metrics'
  expect_status 0
  sed -n '2,$p' "$out" >"$work/escaped.prom"
  expect_line "$work/escaped.prom" '^vrx_array_state\{tag="384",controller="256",level="raid5",name="a\\"b\\\\c",state="optimal"\} 1$'
  expect_valid_metrics "$work/escaped.prom" "the metrics of an array named a\"b\\c"
  ;;
rules)
  # The shipped rules load, and each alert fires on the series that mean it and no other.
  needs promtool prometheus
  promtool check rules "$rules" >"$out" 2>&1 || { cat "$out"; fail "promtool check rules refuses the rules"; }
  expect_line "$out" 'SUCCESS: 8 rules found'
  (cd "$here" && promtool test rules rules_test.yml) >"$out" 2>&1 || { cat "$out"; fail "promtool test rules"; }
  ;;
scenario-alerts)
  # The alerts the metrics of each scenario raise, the metrics as vrxctl writes them.
  needs promtool prometheus
  for scenario in $(shipped_scenarios) "$troubled"; do
    VRXSIM_SCENARIO=$scenario run metrics
    expect_status 0
    {
      printf 'rule_files:\n  - %s\nevaluation_interval: 1m\ntests:\n  - interval: 1m\n    input_series:\n' "$rules"
      as_input_series "$out"
      printf '    alert_rule_test:\n'
      cat "$(expected_file "$scenario" alerts.yml)"
    } >"$work/alerts-test.yml"
    promtool test rules "$work/alerts-test.yml" >"$work/promtool.out" 2>&1 ||
      { cat "$work/promtool.out"; fail "the alerts of $(basename "$scenario")"; }
  done
  ;;
exporter)
  # Scrapes at once each get a whole document; the health endpoint; the engine stopping to answer
  # (its state file unusable) and answering again; refusals.
  needs promtool prometheus
  needs curl
  export VRXSIM_STATE=$work/state
  start_exporter
  scrapes=()
  for i in 1 2 3 4 5 6 7 8; do
    curl -s -o "$work/scrape.$i" "$metrics_url" &
    scrapes+=($!)
  done
  for pid in "${scrapes[@]}"; do wait "$pid" || fail "a scrape failed"; done
  for i in 1 2 3 4 5 6 7 8; do
    expect_valid_metrics "$work/scrape.$i" "scrape $i of 8 at once"
    grep -qx 'vrx_up 1' "$work/scrape.$i" || fail "scrape $i: the engine did not answer"
    [ "$(grep -c '^vrx_device_state{' "$work/scrape.$i")" -eq 128 ] || fail "scrape $i is not whole"
  done
  [ "$(scrape "$health_url" "$work/health")" = 200 ] || fail "health is not 200"
  [ "$(cat "$work/health")" = "OK - the engine answers" ] || fail "health says: $(cat "$work/health")"
  [ "$(scrape "${metrics_url%/metrics}/nothing" "$work/body")" = 404 ] || fail "an unknown path is not 404"
  [ "$(curl -s -o /dev/null -w '%{http_code}' -X POST "$metrics_url")" = 405 ] || fail "POST is not 405"
  # A disk failed by another run is seen at the next scrape.
  run fail 514 --yes
  expect_status 0
  scrape "$metrics_url" "$work/scrape" >/dev/null
  expect_line "$work/scrape" '^vrx_device_state\{tag="514",controller="512",kind="disk",name="Free disk 1",state="failed"\} 1$'
  cp "$VRXSIM_STATE" "$work/state.whole"
  printf 'not a state file\n' >"$VRXSIM_STATE"
  wait_for 25 scraped_up 0 || fail "the exporter did not report the engine down"
  expect_valid_metrics "$work/scrape" "the metrics of an engine that stopped answering"
  [ "$(scrape "$health_url" "$work/health")" = 503 ] || fail "health is not 503 while the engine does not answer"
  expect_line "$work/health" '^engine not answering: '
  cp "$work/state.whole" "$VRXSIM_STATE"
  wait_for 25 scraped_up 1 || fail "the exporter did not come back when the engine answered again"
  expect_line "$work/scrape" '^vrx_exporter_collections_total\{result="failed"\} [1-9][0-9]*$'
  expect_line "$work/exporter.err" '^vrxctl: warning: the engine does not answer, serving vrx_up 0: '
  expect_line "$work/exporter.err" '^vrxctl: the engine answers again$'
  kill -TERM "$exporter_pid"
  wait "$exporter_pid"
  exporter_status=$?
  [ "$exporter_status" -eq 143 ] || fail "the exporter ended with $exporter_status on SIGTERM, not 143"
  [ -s "$work/exporter.out" ] && fail "the exporter wrote to stdout"
  # Refusals: a bad address, and one in use.
  run exporter --listen 127.0.0.1
  expect_status 1
  expect_line "$err" "^vrxctl: expected ADDRESS:PORT \(e.g. 127.0.0.1:9723 or \[::1\]:9723\), got '127.0.0.1'$"
  run exporter --listen 127.0.0.1:70000
  expect_status 1
  expect_line "$err" '^vrxctl: a port is 0 to 65535, got 70000$'
  start_exporter --json
  jq -e --arg url "$metrics_url" '.metrics == $url and .health == ($url | sub("metrics$"; "health"))' \
    "$work/exporter.out" >/dev/null || fail "the exporter's --json answer: $(cat "$work/exporter.out")"
  run exporter --listen "$(sed -E 's|http://([^/]*)/.*|\1|' <<<"$metrics_url")"
  expect_status 5
  expect_line "$err" '^vrxctl: cannot listen on 127\.0\.0\.1:[0-9]+: Address already in use$'
  ;;
prometheus)
  # A real Prometheus scrapes the exporter; a member of a redundant array fails (another vrxctl run,
  # through the simulator's state file); Prometheus's HTTP API shows the array degraded and its
  # alert pending.
  needs prometheus
  needs curl
  export VRXSIM_SCENARIO
  VRXSIM_SCENARIO=$(no_spare_scenario)
  export VRXSIM_STATE=$work/state
  start_exporter
  target=$(sed -E 's|http://([^/]*)/.*|\1|' <<<"$metrics_url")
  cat >"$work/prometheus.yml" <<EOF
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - $rules
scrape_configs:
  - job_name: vrxctl
    static_configs:
      - targets: ['$target']
EOF
  prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/tsdb" \
    --web.listen-address=127.0.0.1:0 >"$work/prometheus.log" 2>&1 &
  started+=($!)
  prometheus_listening() { grep -q 'msg="Listening on"' "$work/prometheus.log"; }
  wait_for 150 prometheus_listening || { tail "$work/prometheus.log"; fail "Prometheus did not start listening"; }
  api=http://$(sed -n 's/.*msg="Listening on" address=\([0-9.:]*\).*/\1/p' "$work/prometheus.log")/api/v1
  # query_is EXPRESSION VALUE: the instant query's one sample has the value.
  query_is() {
    curl -s --get --data-urlencode "query=$1" "$api/query" >"$work/query.json" &&
      jq -e --arg v "$2" '.status == "success" and (.data.result | length) == 1 and .data.result[0].value[1] == $v' \
        "$work/query.json" >/dev/null
  }
  array='vrx_array_state{job="vrxctl",tag="384",level="raid5",name="Data"'
  wait_for 150 query_is "$array,state=\"optimal\"}" 1 || { cat "$work/query.json"; echo; fail "Prometheus never saw array 384 optimal"; }
  query_is 'up{job="vrxctl"}' 1 || fail "the exporter's target is not up"
  run fail 260 --yes
  expect_status 0
  wait_for 150 query_is "$array,state=\"degraded\"}" 1 || { cat "$work/query.json"; echo; fail "Prometheus never saw array 384 degraded"; }
  query_is "$array,state=\"optimal\"}" 0 || fail "array 384 is degraded and optimal at once"
  pending='ALERTS{alertname="VrxArrayDegraded",alertstate="pending",tag="384",severity="warning"}'
  wait_for 150 query_is "$pending" 1 || { cat "$work/query.json"; echo; fail "the alert VrxArrayDegraded is not pending"; }
  query_is 'count(ALERTS{alertname="VrxArrayFailed"}) or vector(0)' 0 || fail "an array failed alert for a degraded array"
  ;;
readme)
  # README's Monitoring section as a reader uses it: its example answer, its scrape configuration
  # (the rules at this tree's path) through promtool check config, its Nagios command as Nagios runs
  # it for the service defined there.
  needs promtool prometheus
  section() { sed -n '/^## Monitoring$/,/^## /p' "$source_dir/README.md"; }
  block() { section | sed -n "/^\`\`\`$1\$/,/^\`\`\`\$/p" | sed '1d;$d'; }
  section | sed -n '/^      \$ vrxctl health$/,/^$/p' | sed -e '1d' -e '$d' -e 's/^      //' >"$work/readme.health"
  run health
  diff -u "$work/readme.health" "$out" || fail "README's example answer of vrxctl health"
  block yaml | sed "s|/usr/share/vrxbridge/prometheus/vrxbridge.rules.yml|$rules|" >"$work/prometheus.yml"
  [ -s "$work/prometheus.yml" ] || fail "no yaml block in README's Monitoring section"
  promtool check config "$work/prometheus.yml" >"$work/promtool.out" 2>&1 ||
    { cat "$work/promtool.out"; fail "promtool check config refuses README's scrape configuration"; }
  command_line=$(block nagios | sed -n 's/^ *command_line *//p')
  arguments=$(block nagios | sed -n 's/^ *check_command *check_vrx!//p')
  [ "$command_line" = '/usr/bin/vrxctl health $ARG1$' ] || fail "README's command_line is: $command_line"
  # shellcheck disable=SC2086
  run health $arguments
  expect_status 1
  expect_line "$out" '^VRX WARNING - enclosure 264 fan 2 noncritical \| '
  grep -Fq "command[check_vrx]=/usr/bin/vrxctl health $arguments" <(section) ||
    fail "README's NRPE line differs from its service"
  ;;
docs)
  # docs/monitoring.md says what vrxctl does: its table of rules is the help's, and its tables of
  # metrics name every metric vrxctl writes, and no other.
  doc=$source_dir/docs/monitoring.md
  run health --help
  expect_status 0
  sed -n '/^The rules and the level/,/^--warning/p' "$out" | sed '1d;$d' |
    awk '/^  [a-z]/ { if (row) print row; meaning = $0; sub(/^ +[^ ]+ +[^ ]+ +/, "", meaning)
                     row = $1 " | " $2 " | " meaning; next }
         { sub(/^ +/, ""); row = row " " $0 } END { print row }' >"$work/help.rules"
  sed -n 's/^| `\([a-z-]*\)` | \([a-z]*\) | \(.*\) |$/\1 | \2 | \3/p' "$doc" >"$work/doc.rules"
  [ "$(wc -l <"$work/help.rules")" -eq 10 ] || fail "the help does not show the ten rules"
  diff -u "$work/doc.rules" "$work/help.rules" || fail "docs/monitoring.md's rules differ from vrxctl health --help"
  slow=$(slow_scenario)
  { VRXSIM_SCENARIO=$troubled "$vrxctl" metrics
    printf 'create --level 1 514 515\nmetrics\n' | VRXSIM_SCENARIO=$slow "$vrxctl" shell
    echo '# TYPE vrx_exporter_collections_total counter'
  } | sed -n 's/^# TYPE \([a-z_]*\) .*/\1/p' | sort -u >"$work/written"
  sed -n 's/^| `\(vrx_[a-z_]*\)` |.*/\1/p' "$doc" | sort -u >"$work/documented"
  [ "$(wc -l <"$work/written")" -gt 60 ] || fail "vrxctl wrote too few metrics to compare"
  diff -u "$work/documented" "$work/written" || fail "docs/monitoring.md's metrics differ from those vrxctl writes"
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
