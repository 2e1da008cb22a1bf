#!/usr/bin/env bash
# Makes the pictures of README.md and docs/user-guide.md from the real designer: it starts it
# under Xvfb with fresh settings, walks through the user guide's tour with xdotool, captures each
# step and writes small PNG files to docs/images/. Run it again whenever the designer's look
# changes; it stops with the step's name when the window no longer reacts as the tour expects.
#
#   bash scripts/screenshots.sh [BUILD_DIR]     (default build/app, built first with its preset)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD
build=${1:-build/app}

if [ -z "${LUMORA_SCREENSHOTS_DISPLAY:-}" ]; then
  if [ "$build" = build/app ]; then
    [ -f build/app/build.ninja ] || cmake --preset app
    cmake --build --preset app
  fi
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (bash scripts/setup.sh)" >&2; exit 2; }
  done
  export LUMORA_SCREENSHOTS_DISPLAY=1
  exec xvfb-run -a -s '-screen 0 1600x1000x24' bash "$0" "$build"
fi

designer="$repo/$build/src/lumora/lumora"
cli="$repo/$build/src/lumora-cli/lumora-cli"
images="$repo/docs/images"
mkdir -p "$images"
work=$(mktemp -d)
# Fresh settings: the default look, no recent files, no toolchain choices of the person running it.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
designer_pid=
cleanup() {
  [ -z "$designer_pid" ] || kill "$designer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step="start"
fail() {
  echo "screenshots: step '$step': $*" >&2
  import -window root "$work/failed.png" 2>/dev/null && cp "$work/failed.png" /tmp/lumora-screenshots-failed.png &&
    echo "screenshots: the screen at that moment: /tmp/lumora-screenshots-failed.png" >&2
  exit 1
}

# Where the tour clicks, in the main window (1280 x 800 at the screen's corner, as Qt opens it).
# Adjust here when the ribbon or the panes move.
declare -A at=(
  [forms_half]="271 87"       # View panel: Forms 50%
  [add_form]="405 70"         # Application panel: Add Form
  [handler_code]="586 91"     # Application panel: Handler Code
  [build_app]="1111 70"       # Build panel: Build App
  [run]="1176 70"             # Build panel: Run
  [tree_form1_name]="86 202"  # Object View: Form1 itself
  [grid_handler]="1200 370"   # Properties: the Handler value of a button
  [view_button1]="455 400"    # the view at half size: Form1's OK button (Button1)
)
click() {
  local xy
  read -r -a xy <<<"${at[$1]}"
  xdotool mousemove "${xy[0]}" "${xy[1]}" sleep 0.3 click 1
  sleep "${settle:-1.5}"
}
# Clicks at an offset from a dialog's bottom-right corner, where its buttons sit.
click_from_corner() {
  local window=$1 dx=$2 dy=$3 x y w h
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/local /')"
  x=$((X + WIDTH - dx)) y=$((Y + HEIGHT - dy))
  xdotool mousemove "$x" "$y" sleep 0.3 click 1
  sleep "${settle:-1.5}"
}
# Answers a window's id once the same one is found twice in a row: on a busy machine Qt may
# still replace a dialog's first window just after it appears.
wait_window() {
  local name=$1 id last=
  for _ in $(seq 60); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1) || true
    [ -n "$id" ] && [ "$id" = "$last" ] && { echo "$id"; return 0; }
    last=$id
    sleep 0.5
  done
  fail "no window named '$name' appeared"
}
gone_window() {
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.5
  done
  fail "the window '$1' stayed open"
}
# Captures the main window (dialogs open over it are inside it) at three quarters of its size;
# 256 colours keep the files small, and the tiles' own palette has fewer.
shot() {
  local name=$1 geometry
  geometry=$(xdotool getwindowgeometry --shell "$main" | awk -F= '/WIDTH|HEIGHT|^X|^Y/{v[$1]=$2} END{print v["WIDTH"]"x"v["HEIGHT"]"+"v["X"]"+"v["Y"]}')
  import -window root -crop "$geometry" +repage "$work/raw.png"
  convert "$work/raw.png" -resize 75% -strip -colors 256 -define png:compression-level=9 \
    "PNG8:$images/$name.png"
  echo "screenshots: docs/images/$name.png"
}
focus_main() {
  xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
}

step="start the designer"
"$designer" >"$work/designer.log" 2>&1 &
designer_pid=$!
main=$(wait_window 'Untitled - Lumora$')
sleep 2
shot tour-1-new

step="Forms 50% and Add Form"
click forms_half
click add_form
wait_window 'Untitled\* - Lumora$' >/dev/null
shot tour-2-add-form

step="name the button's handler"
# Right expands Form1 when it is folded and steps to its first component when it is open, so
# two of them reach Button1 whichever way the tree was left.
click tree_form1_name
xdotool key Right sleep 0.3 key Right
sleep 1
click grid_handler
xdotool type --delay 40 OnNext
xdotool key Return
sleep 1
shot tour-3-handler

step="write the handler's code"
click handler_code
editor=$(wait_window '^Spin Code Edit$')
# The editor opens on the custom code, the new handler's stub last and two empty lines after it.
xdotool key --window "$editor" ctrl+End BackSpace BackSpace Return
xdotool type --window "$editor" --delay 30 '  ShowForm(@Form2)'
sleep 1
shot tour-4-code
click_from_corner "$editor" 138 24 # OK
gone_window '^Spin Code Edit$'

step="save"
focus_main
xdotool key ctrl+s
save=$(wait_window '^Save As$')
xdotool key --window "$save" ctrl+a
xdotool type --window "$save" --delay 10 "$work/tour.lmd"
xdotool key --window "$save" Return
wait_window '^tour.lmd - Lumora$' >/dev/null

step="run (F5) and click the button"
focus_main
xdotool key F5
sleep 3
click view_button1
sleep 2
shot tour-5-run
focus_main
xdotool key F5
sleep 1

step="build"
click build_app
build_dialog=$(wait_window '^Build Application$')
shot tour-6-build
click_from_corner "$build_dialog" 52 22 # Done
gone_window '^Build Application$'

step="the README's picture"
click tree_form1_name
shot designer

step="check what the tour made"
# The tour must have made what the guide says: two forms, the handler named and written, and the
# run calling it; a click that missed its target shows here.
summary=$("$cli" show "$work/tour.lmd") || fail "lumora-cli show failed on the saved tour"
grep -q '^  form Form2$' <<<"$summary" || fail "Add Form made no Form2"
grep -q 'handler "OnNext"' <<<"$summary" || fail "Button1's handler is not OnNext"
"$cli" generate "$work/tour.lmd" 2>/dev/null | grep -q '^  ShowForm(@Form2)' ||
  fail "the handler's code was not written"
"$cli" preview "$work/tour.lmd" --events 'move 31 31; down; up' --dump-tiles 2>&1 >/dev/null |
  grep -q 'OnNext called' || fail "clicking the button does not call OnNext"
"$cli" render "$work/tour.lmd" --form Form2 --half -o "$work/form2.png"
convert "$work/form2.png" -strip -colors 64 "PNG8:$images/cli-render-form2.png"
echo "screenshots: docs/images/cli-render-form2.png"
