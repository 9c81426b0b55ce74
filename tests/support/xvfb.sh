# Sourced by the window tests. start_xvfb SIZE: starts a virtual X server of that size on a
# display the server picks itself (engineers and CI may run several side by side), waits until
# it takes clients, sets xpid and exports DISPLAY. Needs $work, the test's scratch folder.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3> "$work/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "the virtual X server did not start"; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}
