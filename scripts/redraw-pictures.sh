#!/usr/bin/env bash
# Redraws the README's pictures (every file in docs/pictures) with the programs, from their
# defaults: the widget extension's built-in demo and the watch extension's default scenario on a
# fresh store.
#
#   scripts/redraw-pictures.sh [--bin DIR] [--into DIR]
#
# --bin: where the programs are (default build/default/bin); --into: where the pictures go
# (default docs/pictures). A test draws them into a folder of its own and compares.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${root}/build/default/bin"
into="${root}/docs/pictures"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --into) into="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "redraw-pictures.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
"${bin}/KavelinWidgetExtension" --draw "${work}/widgets" >/dev/null
"${bin}/KavelinWatchApp_Extension" --data-dir "${work}/watch-data" --fresh --draw "${work}/watch" >/dev/null

mkdir -p "${into}"
for picture in "${root}"/docs/pictures/*.png; do
  name="$(basename "${picture}")"
  if [[ -f "${work}/widgets/${name}" ]]; then
    cp "${work}/widgets/${name}" "${into}/${name}"
  elif [[ -f "${work}/watch/${name}" ]]; then
    cp "${work}/watch/${name}" "${into}/${name}"
  else
    echo "redraw-pictures.sh: no program draws ${name}" >&2
    exit 1
  fi
done
