# apt-get that waits for the package lock (up to 10 minutes) instead of
# failing at once while another process installs:
#   source "$root/scripts/lib/apt.sh"; apt_get install -y -q PKG...
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}
