#!/usr/bin/env bash
# The time of a conversion started from the desktop program's main dialog against the time of
# kvlcons on the same input (release build): rfc2616 of the shared corpus ten times over
# (4.3 MB, some 4,500 message lines) and forty times over (17 MB, some 18,000), each with the
# status window shown and hidden. A document given to the main dialog reports its messages to
# the status window; each must cost the same however many came before it, so the main
# dialog stays within 1.5 times the time of kvlcons.
#
# The program runs on a virtual display (xvfb-run) with settings of its own; a file is dropped
# on its main dialog by its test steps (KELVANE_TEST_ACTIONS), converted, and the window
# closed. The time of a conversion is the time of such a run less the time of the same run on
# a one-line document (start-up, window, closing); each figure is the fastest of three runs.
# Prints each time and the ratio, and exits non-zero when a ratio is above 1.5.
#
#   tests/bench/desktop_conversion.sh [build folder]      (default: build-release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build-release}"
corpus="../shared/corpus"
[ -d "$corpus" ] || { echo "the shared corpus is not beside the checkout: $corpus" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kvlcons kelvane >/dev/null
kvlcons="$(pwd)/$build/kvlcons"
kelvane="$(pwd)/$build/kelvane"
[ -x "$kelvane" ] || { echo "the desktop program was not built (wxWidgets 3.2 missing)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for i in $(seq 10); do cat "$corpus/rfc/rfc2616.txt"; done > "$work/rfc2616x10.txt"
for i in 1 2 3 4; do cat "$work/rfc2616x10.txt"; done > "$work/rfc2616x40.txt"
echo "A one-line document." > "$work/start.txt"

# The fastest of three runs of a command, in seconds.
fastest() {
  local best=""
  for run in 1 2 3; do
    local start="$EPOCHREALTIME"
    "$@" >/dev/null 2>&1 || true
    local end="$EPOCHREALTIME"
    best=$(awk -v a="$start" -v b="$end" -v best="$best" \
      'BEGIN { t = b - a; if (best == "" || t < best) best = t; printf "%.3f", best }')
  done
  echo "$best"
}

# kvlcons <input>: converts it beside itself.
console() { "$kvlcons" "$1"; }

# desktop <Yes|No> <input>: the main dialog of a fresh profile converts the dropped input,
# with the status window shown (Yes) or not (No), then closes.
desktop() {
  local profile="$work/profile-$1"
  rm -rf "$profile"
  # The main dialog does not overwrite an earlier result unasked.
  rm -f "${2%.txt}.rtf"
  mkdir -p "$profile/kelvane"
  printf '%s\n' "# Kelvane settings 1" \
    $'SOFTWARE\\Norvane\\Kelvane\\Languages\\SelectedLanguage\tYes' \
    $'SOFTWARE\\Norvane\\Kelvane\\Dialogs\\ShowTipsOnStartup\tNo' \
    $'SOFTWARE\\Norvane\\Kelvane\\AutoDDEUpdates\tNo' \
    $'SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\ViewResults\tNo' \
    "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\DisplayStatusDialog	$1" > "$profile/kelvane/settings"
  XDG_CONFIG_HOME="$profile" HOME="$work" KELVANE_NONINTERACTIVE=1 \
    KELVANE_TEST_ACTIONS=$'drop\t'"$2"$'\nclose\n' \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$kelvane"
  [ -s "${2%.txt}.rtf" ] || echo "the main dialog wrote no ${2%.txt}.rtf" >&2
}

console_start=$(fastest console "$work/start.txt")
shown_start=$(fastest desktop Yes "$work/start.txt")
hidden_start=$(fastest desktop No "$work/start.txt")
echo "start-up and closing: kvlcons $console_start s, main dialog $shown_start s (status window shown), $hidden_start s (hidden)"

over=0
for input in rfc2616x10 rfc2616x40; do
  file="$work/$input.txt"
  messages=$("$kvlcons" "$file" 2>&1 >/dev/null | wc -l)
  bytes=$(stat -c %s "$file")
  console_time=$(fastest console "$file")
  for shown in Yes No; do
    start="$shown_start"
    [ "$shown" = Yes ] || start="$hidden_start"
    desktop_time=$(fastest desktop "$shown" "$file")
    awk -v n="$input" -v b="$bytes" -v m="$messages" -v k="$console_time" -v ks="$console_start" \
      -v d="$desktop_time" -v ds="$start" -v s="$shown" \
      'BEGIN { kc = k - ks; dc = d - ds; if (kc < 0.001) kc = 0.001;
               printf "%-11s %5.1f MB, %6d message lines: kvlcons %7.3f s, main dialog %7.3f s (status window %s): ratio %.2f\n",
                      n, b / 1e6, m, kc, dc, (s == "Yes" ? "shown" : "hidden"), dc / kc }'
    if awk -v k="$console_time" -v ks="$console_start" -v d="$desktop_time" -v ds="$start" \
         'BEGIN { exit !((d - ds) > 1.5 * (k - ks)) }'; then
      over=1
    fi
  done
done
[ "$over" = 0 ] || { echo "the main dialog took over 1.5 times the time of kvlcons" >&2; exit 1; }
