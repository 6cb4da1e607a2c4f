#!/usr/bin/env bash
# Runs install-deps.sh against stand-ins for dpkg-query, apt-get, sudo and id that log their
# calls, and checks what it asked of them.
set -euo pipefail

script="$(cd "$(dirname "$0")/.." && pwd)/install-deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package="${!#}"
if grep -qx "$package" "$STUB_MISSING" 2>/dev/null; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
fi
printf installed
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$STUB_LOG"
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
"$@"
STUB
cat > "$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo 0
STUB
chmod +x "$work/bin/"*

failures=0
check() { # check WHAT CONDITION...
  local what="$1"
  shift
  if ! "$@"; then
    echo "FAIL: $what" >&2
    failures=$((failures + 1))
  fi
}

run() { # run MISSING-PACKAGES...
  printf '%s\n' "$@" > "$work/missing"
  : > "$work/log"
  STUB_MISSING="$work/missing" STUB_LOG="$work/log" PATH="$work/bin:$PATH" bash "$script" > "$work/out"
}

# Everything installed: neither the update nor the install runs.
run
check "nothing to install runs no apt-get" test ! -s "$work/log"

# Two packages missing: one update and one install of just those, both waiting for the lock.
run libpng-dev uuid-dev
check "update once" test "$(grep -c ' update$' "$work/log")" -eq 1
check "install only the missing packages" \
  grep -q -- 'install -y --no-install-recommends uuid-dev libpng-dev$' "$work/log"
check "every apt-get call waits for the lock" \
  test "$(grep -c -- '-o DPkg::Lock::Timeout=[0-9]' "$work/log")" -eq 2

exit "$failures"
