# Reads a leading "-j N" or "-jN" from the arguments of the script that
# sources this: sets `parallel` (default one per core) and `rest` (the other
# arguments). Exits with a message when N is not a whole number above 0.
#   source "$root/scripts/lib/jobs-option.sh"; read_jobs_option NAME "$@"; set -- "${rest[@]}"
read_jobs_option() {
  local name=$1
  shift
  parallel=$(nproc)
  if [[ ${1:-} == -j ]]; then
    parallel=${2:-}
    shift $(($# < 2 ? $# : 2))
  elif [[ ${1:-} == -j* ]]; then
    parallel=${1#-j}
    shift
  fi
  if ! [[ $parallel =~ ^[1-9][0-9]*$ ]]; then
    echo "$name: the number of jobs must be a whole number above 0, not '$parallel'" >&2
    exit 2
  fi
  rest=("$@")
}
