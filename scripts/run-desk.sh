#!/usr/bin/env bash
# Installs the build's JVC folder into the data root, writes the first-run settings and
# starts the desk program.
set -euo pipefail
build=$(realpath "${1:-build}")
root=${JOYVALE_ROOT:-$HOME/.local/share/joyvale}
mkdir -p "$root/JVC"
cp -a "$build/JVC/." "$root/JVC/"
if [[ -d "$build/data" ]]; then
  mkdir -p "$root/data"
  cp -a "$build/data/." "$root/data/"
fi
JOYVALE_ROOT=$root "$build/tools/jvfirstrun"
# The outside uninstaller's stand-in and the uninstall log that set-up would leave.
mkdir -p "$root/Windows"
cp -a "$build/JVC/IsUninst" "$root/Windows/IsUninst"
{
  echo "# Joyvale uninstall log"
  (cd "$root" && find JVC -type f && if [[ -d data ]]; then find data -type f; fi) | sed 's/^/File /'
  echo 'Key HKLM\Software\Quorly\Joyvale Surfkeep'
  echo 'Key HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Joyvale Surfkeep'
} >"$root/Uninst.isu"
if [[ ! -x "$root/JVC/Joyvale" ]]; then
  echo "The desk program (Joyvale) does not exist yet; installed into $root/JVC." >&2
  exit 1
fi
exec env JOYVALE_ROOT="$root" "$root/JVC/Joyvale"
