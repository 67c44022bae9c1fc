# The flags scripts/run gives the game when there is no display: the bot
# plays a Classic run with continues for 90 s of game time, with screenshots
# and a report in SHOTS and its save in SHOTS/data, away from the player's.
# A flag the caller gave the game itself is left to the caller.
#   source "$root/scripts/lib/headless-demo.sh"; headless_demo_flags SHOTS "$@"
# sets the array `demo`.

# True when flag $1 is among the remaining arguments.
has_flag() {
  local flag=$1 arg
  shift
  for arg in "$@"; do [ "$arg" != "$flag" ] || return 0; done
  return 1
}

headless_demo_flags() {
  local shots=$1
  shift
  demo=()
  has_flag --headless "$@" || demo+=(--headless)
  # A replay drives the game itself: no bot beside it.
  if ! has_flag --replay "$@"; then
    has_flag --bot "$@" || demo+=(--bot)
    has_flag --bot-mode "$@" || demo+=(--bot-mode continue)
    has_flag --frames "$@" || demo+=(--frames 5400)
  fi
  has_flag --data-dir "$@" || demo+=(--data-dir "$shots/data")
  has_flag --screenshot-every "$@" || demo+=(--screenshot-every 300 "$shots")
  has_flag --screenshot "$@" || demo+=(--screenshot "$shots/last.png")
  has_flag --report "$@" || demo+=(--report "$shots/report.json")
}
