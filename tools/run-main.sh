#!/usr/bin/env bash
# The main job: probe the serial ports for devices, then query every device
# found, from the program folder with its sample configuration. When no device
# answers on any port, the same probe and query run against two emulated
# devices (tools/tavoemu), writing into build/emulated, so a newcomer sees the
# suite at work.
set -uo pipefail
bin=$(cd "$1" && pwd) || exit 1
cd "$bin" || exit 1

# A text file without its CR line ends, indented; at most $2 lines, or its words $3 to a line.
show() {
  echo "---- $(basename "$1")"
  if [ -n "${3:-}" ]; then
    tr -d '\r' <"$1" | xargs -n "$3" | sed 's/^/    /'
  else
    tr -d '\r' <"$1" | head -n "${2:-1000}" | sed 's/^/    /'
    [ "$(wc -l <"$1")" -le "${2:-1000}" ] || echo "    ..."
  fi
}

# What a user looks at after a probe and a query whose files are in folder $1.
show_results() {
  local out=$1 f
  echo "== The device port file"
  show "$out/tavo.txt"
  echo "== Feedback files (one reply word per command of the initialization file)"
  for f in "$out"/feedback_*.txt; do [ -f "$f" ] && show "$f" "" 8; done
  echo "== Communication-information reports (their start)"
  for f in "$out"/cinfo_*.txt; do [ -f "$f" ] && show "$f" 14; done
  echo "(all in $out, with the logs tavohwp.txt and tavoqry.txt)"
}

# Whether a program holds node $1 locked (flock), as /proc/locks lists the
# locks by device and inode; when the node cannot be looked at, it may be.
is_locked() {
  local major minor inode
  read -r major minor inode < <(stat -L -c '%Hd %Ld %i' "$1" 2>/dev/null) || return 0
  awk -v id="$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")" \
    '{ for (i = 1; i <= NF; i++) if ($i == id) found = 1 } END { exit !found }' /proc/locks
}

# The remedy for port $1 that did not open with error $2 in map folder $3.
tell_remedy() {
  local node mode owner group
  node=$("$bin/../tools/tavoport" "$1")
  [ -n "$node" ] || node=${3:+$3/}$1
  case $2 in
    2)
      if [ -n "$3" ]; then
        echo "    Its device node $node is missing: the adapter is unplugged, or the map entry $3/$1 is stale."
      else
        echo "    Its device node $node is missing: the adapter was unplugged."
      fi ;;
    13)
      read -r mode owner group < <(stat -L -c '%A %U %G' "$node" 2>/dev/null)
      if [ -z "${mode:-}" ]; then
        echo "    A folder on the way to $node is closed to you: ls -ld each folder of that path."
      elif [ "${mode:4:2}" = rw ] && [ "$group" != root ]; then
        echo "    $node is $mode $owner $group: join the group $group (sudo adduser \$USER $group), then log in again."
      else
        echo "    $node is $mode $owner $group, so no group of users may open it: give it to the group dialout"
        echo "    (sudo chgrp dialout $node; sudo chmod g+rw $node; a udev rule keeps that across"
        echo "    plugging in), then join dialout (sudo adduser \$USER dialout) and log in again."
      fi ;;
    16)
      if is_locked "$node"; then
        echo "    Another program holds it: sudo fuser -v $node names that program; close it and run again."
      else
        echo "    Nobody holds it, but exclusive mode stayed on it after a program of the suite was killed"
        echo "    with kill -9: restart the program that serves the line, which sudo fuser -v $node names."
      fi ;;
  esac
}

# Names each port that the probe's log $1 says did not open, with the system's
# reason and the remedy; false when every port opened.
tell_unopened() {
  local port code reason none=1 map
  [ -f "$1" ] || return 1
  map=$("$bin/../tools/tavoport")
  while read -r port code; do
    none=0
    reason="see $1"
    [ -z "$code" ] || reason="$(perl -e '$! = shift; print "$!"' "$code") (ERROR: $code in $1)"
    echo "$port could not be opened: $reason"
    tell_remedy "$port" "$code" "$map"
  done < <(tr -d '\r' <"$1" | awk -F': ' '$2 == "ERROR" { code = $3; next }
    sub(/^Error opening serial port /, "", $2) { sub(/:$/, "", $2); print $2, code }
    $2 !~ / is in use by another program/ { code = "" }')
  [ $none -eq 1 ] || echo "(Troubleshooting in docs/first-run.md tells more.)"
  return $none
}

echo "== Probing the serial ports of this machine (tavohwp -d)"
./tavohwp -d || exit
tell_unopened "$bin/tavohwp.txt" && unopened=1
if [ -f tavo.txt ]; then
  echo "== Querying the devices found (tavoqry -d)"
  ./tavoqry -d
  status=$?
  show_results "$bin"
  exit $status
fi

if [ -n "${unopened:-}" ]; then
  echo "No device answered on the serial ports that opened. To show what the suite does, the same"
else
  echo "No device answered on any serial port of this machine. To show what the suite does, the same"
fi
echo "probe and query now run against EMULATED devices: a QUELB relay controller on COM1 and a"
echo "ZIM-8x8 matrix switch on COM4, on pseudo-terminals of the development tool tavoemu."
work=$(cd "$bin/.." && pwd)/emulated
echo "No real port is touched; the files go to $work."
rm -rf "$work" && mkdir -p "$work" || exit 1
coproc EMULATOR { "$bin/../tools/tavoemu" "$work/ports" QUELB:1 ZIM-8x8:4; }
if ! read -r -t 10 ready <&"${EMULATOR[0]}" || [ "$ready" != ready ]; then
  echo "The device emulator did not start." >&2
  exit 1
fi
export TAVO_PORTS=$work/ports
echo "== Probing the emulated ports (tavohwp -d)"
./tavohwp -o "$work/tavo.txt" -d "$work/tavohwp.txt" || exit
echo "== Querying the devices found (tavoqry -d)"
./tavoqry -c tavodevices.cfg -p "$work/tavo.txt" -f "$work/feedback_[devicename]_[port].txt" \
  -i "$work/cinfo_[devicename]_[port].txt" -d "$work/tavoqry.txt"
status=$?
show_results "$work"
exec {EMULATOR[1]}>&-
wait "$EMULATOR_PID" 2>/dev/null
exit $status
