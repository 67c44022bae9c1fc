# Removing a tree that may hold mounts (a chroot with /proc and /dev bound in).
#   source "$root/scripts/lib/mounts.sh"
#   remove_tree_without_mounts NAME DIR   unmounts what is mounted below DIR,
#       then removes DIR; refuses (exit status 1, one line on stderr) when a
#       mount below DIR is still there, since rm -rf would then reach into the
#       mounted file system (the host's /dev, say).

# The mount points at or below $1, deepest first, read from the kernel's table.
mounts_below() {
  local dir
  dir=$(realpath -m "$1")
  # Field 5 of mountinfo is the mount point, with spaces written as \040.
  awk -v d="$dir" '{ p = $5; gsub(/\\040/, " ", p); if (p == d || index(p, d "/") == 1) print p }' \
    /proc/self/mountinfo | sort -r
}

remove_tree_without_mounts() {
  local name=$1 dir=$2 m left
  [ -e "$dir" ] || return 0
  while read -r m; do
    [ -n "$m" ] && umount "$m" 2>/dev/null || true
  done < <(mounts_below "$dir")
  left=$(mounts_below "$dir")
  if [ -n "$left" ]; then
    echo "$name: FAILED: $(echo "$left" | head -1) is still mounted, so $dir is not removed; unmount it by hand (umount -l) and run again" >&2
    return 1
  fi
  rm -rf "$dir"
}
