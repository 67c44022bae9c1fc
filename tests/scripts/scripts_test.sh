#!/usr/bin/env bash
# Checks of the developer scripts that run without a display or the network:
#   scripts_test.sh SOURCE_DIR BUILD_DIR CHECK
# CHECK is one of: services-start, headless-demo, mounted-tree.
set -uo pipefail
src=$1 build=$2 check=$3
fails=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fails=$((fails + 1)); }
expect() { if eval "$2"; then ok "$1"; else bad "$1"; fi; }

# A port nothing on this machine listens on.
free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$((20000 + RANDOM % 40000))
    (: </dev/tcp/127.0.0.1/$p) 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}

case "$check" in
  services-start)
    # Two checkouts' worth of state in temporary folders: the start script
    # keeps its pid, port and certificates below the current folder.
    work=$(mktemp -d)
    trap 'for d in a b; do (cd "$work/$d" 2>/dev/null && "$src/scripts/wallet-dev/stop" >/dev/null 2>&1); done; rm -rf "$work"' EXIT
    mkdir -p "$work/a" "$work/b"
    server_build=$build
    p1=$(free_port) p2=$(free_port)
    start() { (cd "$work/$1" && NIMBORA_BUILD_DIR="$server_build" WALLET_DEV_PORT=$2 "$src/scripts/wallet-dev/start" 2>&1); }

    out=$(start a "$p1"); code=$?
    expect "the services start on a free port" "[ $code -eq 0 ] && grep -q 'wallet service on https://127.0.0.1:$p1' <<<\"\$out\""
    out=$(start b "$p1"); code=$?
    expect "a taken port fails with exit 1" "[ $code -eq 1 ]"
    expect "the failure is said last" "tail -n 1 <<<\"\$out\" | grep -q '^start: FAILED: the local services did not start on port $p1'"
    expect "no success line follows the failure" "! tail -n 1 <<<\"\$out\" | grep -q 'ready'"
    out=$(start a "$p2"); code=$?
    expect "services of this checkout on another port are not taken for these" "[ $code -eq 1 ] && grep -q 'already run on port $p1' <<<\"\$out\""
    out=$(start a "$p1"); code=$?
    expect "services already answering on the port are left running" "[ $code -eq 0 ] && grep -q 'already running on https://127.0.0.1:$p1' <<<\"\$out\""
    ;;
  headless-demo)
    source "$src/scripts/lib/headless-demo.sh"
    count() { local n=0 a; for a in "${demo[@]}" "${@:2}"; do [ "$a" != "$1" ] || n=$((n + 1)); done; echo $n; }
    headless_demo_flags /tmp/shots
    expect "the demo runs 90 s by default" "[[ \" \${demo[*]} \" == *' --frames 5400 '* ]]"
    headless_demo_flags /tmp/shots --frames 900
    expect "--frames from the caller is passed through, once" "[ \$(count --frames --frames 900) -eq 1 ]"
    headless_demo_flags /tmp/shots --data-dir /tmp/mine --bot-mode shop --headless
    expect "the caller's data folder, bot mode and --headless are kept, once each" \
      "[ \$(count --data-dir --data-dir x) -eq 1 ] && [ \$(count --bot-mode --bot-mode y) -eq 1 ] && [ \$(count --headless --headless) -eq 1 ]"
    headless_demo_flags /tmp/shots --replay session.rec
    expect "a replay gets no bot and no frame count of ours" "[ \$(count --bot) -eq 0 ] && [ \$(count --frames) -eq 0 ]"
    ;;
  mounted-tree)
    if [ "$(id -u)" -ne 0 ]; then echo "skipped: mounting needs root"; exit 0; fi
    source "$src/scripts/lib/mounts.sh"
    work=$(mktemp -d)
    mkdir -p "$work/root/dev" "$work/root/proc"
    if ! mount -t tmpfs -o size=1m tmpfs "$work/root/dev" 2>/dev/null; then
      echo "skipped: this machine cannot mount a tmpfs here"
      rm -rf "$work"
      exit 0
    fi
    echo precious >"$work/root/dev/host-file"
    # An unmount that fails, as a busy /dev would.
    umount() { return 1; }
    out=$(remove_tree_without_mounts check "$work/root" 2>&1); code=$?
    expect "a tree with a mount that stays is refused" "[ $code -ne 0 ] && grep -q 'FAILED: .*still mounted' <<<\"\$out\""
    expect "and nothing inside the mount is removed" "[ -f '$work/root/dev/host-file' ]"
    unset -f umount
    out=$(remove_tree_without_mounts check "$work/root" 2>&1); code=$?
    expect "once it unmounts, the tree is removed" "[ $code -eq 0 ] && [ ! -e '$work/root' ]"
    umount "$work/root/dev" 2>/dev/null
    rm -rf "$work"
    ;;
  *)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
[ $fails -eq 0 ]
