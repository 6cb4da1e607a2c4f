#!/usr/bin/env bash
# Runs the libFuzzer harnesses of a build, each for a while, and prints how many inputs
# each ran and how fast, overall and at the start and end of the run (from libFuzzer's progress
# lines once the corpus is loaded), so a harness that slows down as it goes shows. A
# short run is CI's smoke test; a long one is a fuzzing campaign.
#
#   scripts/fuzz.sh [--seconds N] [--runs N] [--preset NAME] [HARNESS...]
#
# --seconds N  time per harness (default 5); --runs N stops a harness after N inputs instead.
# --preset NAME  the build that holds the harnesses: fuzz (optimised, default) or asan (debug).
# Each harness starts from its seed corpus (fuzz/corpus/NAME beside its sources) and keeps what
# it learns in build/PRESET/corpus/NAME; inputs that fail are kept in build/PRESET/findings/NAME.
# Exits 1 when any harness found a failing input.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=5
runs=""
preset=fuzz
harnesses=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done

bin=build/$preset/bin
if [[ ${#harnesses[@]} -eq 0 ]]; then
  for program in "$bin"/*_fuzzer; do
    [[ -x "$program" ]] && harnesses+=("$(basename "$program")")
  done
fi
if [[ ${#harnesses[@]} -eq 0 ]]; then
  echo "fuzz.sh: no harnesses in $bin; build them with: cmake --preset $preset && cmake --build --preset $preset" >&2
  exit 2
fi

# The leaks the sanitizer build of the tests knows to be the system libraries' own.
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Prefixes each line with the time it was read, in seconds.
stamp() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

failed=0
printf '%-26s %12s %9s %12s %9s %9s  %s\n' harness inputs seconds inputs/s start/s end/s result
for name in "${harnesses[@]}"; do
  seeds=$(find . -path ./build -prune -o -type d -path "*/fuzz/corpus/$name" -print | head -n 1)
  corpus=build/$preset/corpus/$name
  findings=build/$preset/findings/$name
  mkdir -p "$corpus" "$findings"
  limit=(-max_total_time="$seconds")
  [[ -n "$runs" ]] && limit=(-runs="$runs")
  log=build/$preset/$name.log
  start=$(date +%s.%N)
  status=0
  "$bin/$name" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$findings/" -timeout=25 -rss_limit_mb=4096 \
    "$corpus" ${seeds:+"$seeds"} 2>&1 | stamp >"$log" || status=$?
  end=$(date +%s.%N)
  inputs=$(sed -n 's/^[0-9.]* stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  inputs=${inputs:-0}
  elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  rate=$(awk -v n="$inputs" -v s="$elapsed" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
  # Each log line starts with the time it was printed; progress lines then read "#N ...", N inputs
  # run. The speed at the start is that of the first tenth of the run after the corpus is loaded,
  # the speed at the end that of its last tenth (each widened to the nearest progress line).
  read -r first last < <(awk '
    $2 ~ /^#[0-9]+$/ { t[++k] = $1; n[k] = substr($2, 2) + 0; if ($3 == "INITED") k0 = k }
    END {
      if (k0 == 0 || k <= k0) { print "- -"; exit }
      tenth = (t[k] - t[k0]) / 10
      s = k0 + 1; while (s < k && t[s] < t[k0] + tenth) ++s
      e = k - 1; while (e > k0 && t[e] > t[k] - tenth) --e
      printf "%.0f %.0f\n", (n[s] - n[k0]) / (t[s] - t[k0] + 1e-9), (n[k] - n[e]) / (t[k] - t[e] + 1e-9)
    }' "$log")
  result=ok
  if [[ $status -ne 0 ]]; then
    result="FOUND (see $log and $findings)"
    failed=1
  fi
  printf '%-26s %12s %9s %12s %9s %9s  %s\n' "$name" "$inputs" "$elapsed" "$rate" "$first" "$last" "$result"
done
exit $failed
