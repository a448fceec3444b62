#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks the tree: the
# program folder lib/games/lumieno with the demo game, the bin/lumieno symlink, the
# desktop entry, the icons, the AppStream metadata, the manual pages and the
# documentation files. Starts the installed program through the
# symlink from another working directory (on a virtual X display, when Xvfb
# and xdotool are installed), checks that it writes nothing into its folder,
# then uninstalls and checks that everything installed is gone.
#
#   install_test.sh <cmake> <build folder> <source folder> <lumieno_x_close helper>

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

cmake=${1:?usage: install_test.sh <cmake> <build> <source> <lumieno_x_close>}
build=${2:?}
source_dir=${3:?}
close_window=${4:?}

prefix=$work/prefix
note "install into $prefix"
install_into "$cmake" "$build" "$prefix"

# --- the tree ---------------------------------------------------------------------
folder=$prefix/lib/games/lumieno
[ -x "$folder/lumieno" ] && [ -f "$folder/lumieno" ] || fail "no executable at lib/games/lumieno/lumieno"
for part in dat img snd; do
    [ -d "$folder/$part" ] || fail "no $part/ in the program folder"
    expected=$(cd "$source_dir/game/$part" && find . -type f | sort)
    found=$(cd "$folder/$part" && find . -type f | sort)
    [ "$expected" = "$found" ] || fail "lib/games/lumieno/$part/ does not hold the demo game's $part/ files"
done

link=$prefix/bin/lumieno
[ -L "$link" ] || fail "bin/lumieno is not a symlink"
[ "$(readlink "$link")" = "../lib/games/lumieno/lumieno" ] ||
    fail "bin/lumieno points to '$(readlink "$link")', not the relative ../lib/games/lumieno/lumieno"
[ "$(readlink -f "$link")" = "$(readlink -f "$folder/lumieno")" ] || fail "bin/lumieno does not resolve to the program"

check_link=$prefix/bin/lumieno-check
[ -L "$check_link" ] && [ "$(readlink "$check_link")" = "../lib/games/lumieno/lumieno-check" ] ||
    fail "bin/lumieno-check is not a relative symlink to ../lib/games/lumieno/lumieno-check"
# Through its symlink the checker finds the installed demo game, which passes.
check_out=$(QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/check-config" "$check_link" 2>&1) ||
    fail "bin/lumieno-check of the installed demo game failed: $check_out"
grep -q '0 error(s), 0 warning(s)' <<<"$check_out" ||
    fail "bin/lumieno-check does not pass the installed demo game: $check_out"

desktop=$prefix/share/applications/lumieno.desktop
[ -f "$desktop" ] || fail "no share/applications/lumieno.desktop"
grep -qE '^Categories=(.*;)?Game;' "$desktop" || fail "the desktop entry is not in the Game category"
grep -qx 'Icon=lumieno' "$desktop" || fail "the desktop entry does not name the lumieno icon"
grep -qx 'Exec=lumieno' "$desktop" || fail "the desktop entry does not start lumieno"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
    note "desktop-file-validate not installed: the desktop entry is checked by hand only"
fi

metainfo=$prefix/share/metainfo/io.github.lumieno.Lumieno.metainfo.xml
[ -f "$metainfo" ] || fail "no share/metainfo/io.github.lumieno.Lumieno.metainfo.xml"
grep -q '<launchable type="desktop-id">lumieno.desktop</launchable>' "$metainfo" ||
    fail "the AppStream metadata does not launch lumieno.desktop"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the AppStream metadata"; }
else
    note "appstreamcli not installed: the AppStream metadata is checked by hand only"
fi
for page in man6/lumieno.6 man1/lumieno-check.1; do
    gzip -t "$prefix/share/man/$page.gz" 2>/dev/null || fail "no gzipped manual page share/man/$page.gz"
done
for file in copyright changelog.gz; do
    [ -f "$prefix/share/doc/lumieno/$file" ] || fail "no share/doc/lumieno/$file"
done

# PNG signature, then the IHDR chunk's width and height (big-endian) at bytes 16 to 23.
png_size() {
    local head
    head=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
    [ "${head:0:16}" = "89504e470d0a1a0a" ] || return 1
    echo "$((16#${head:32:8}))x$((16#${head:40:8}))"
}
for size in 48 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/lumieno.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon in the hicolor theme"
    [ "$(png_size "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is a '$(png_size "$icon" || echo "not a PNG")' picture"
done

# --- the installed program, started through the symlink ---------------------------
folder_listing() { (cd "$folder" && find . -printf '%p %s %T@\n' | sort); }
folder_listing >"$work/folder.before"
if have_display_tools; then
    start_xvfb 1024x768
    note "start bin/lumieno from another folder on display $DISPLAY"
    elsewhere=$work/elsewhere
    mkdir -p "$elsewhere" "$work/config"
    app_log=$work/program.log
    (cd "$elsewhere" && run_on_display "$work/config" "$link") >"$app_log" 2>&1 &
    app_pid=$!
    wait_for 20 "the installed program's title screen" has_window_of_size 300 300
    title=$(window_of_size 300 300)
    click_in "$title" $((1800 / 15 + 885 / 30)) $((1695 / 15 + 315 / 30))
    wait_for 10 "the game window of the installed program" has_window_of_size 605 521
    game_window=$(window_of_size 605 521)
    # A scenario file it cannot find would bring up an error box and close the
    # game window; the demo's prologue keeps it open.
    sleep 1.5
    has_window_of_size 605 521 && [ "$(window_count)" -eq 2 ] ||
        fail "the installed program did not play the demo game's prologue"
    "$close_window" "$game_window" || fail "could not ask the game window to close"
    wait_for 10 "the game window to close" lacks_window_of_size 605 521
    app_may_exit=1
    click_in "$title" $((1890 / 15 + 645 / 30)) $((2670 / 15 + 330 / 30))
    wait_for 10 "the installed program to end" bash -c "! kill -0 $app_pid 2>/dev/null"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the installed program ended with status $status"
    note "it played and ended with status 0"
    [ -z "$(ls -A "$elsewhere")" ] || fail "the program wrote into its working directory: $(ls -A "$elsewhere")"
    folder_listing >"$work/folder.after"
    diff -u "$work/folder.before" "$work/folder.after" >&2 || fail "the program wrote into its program folder"
else
    note "Xvfb or xdotool not installed: the installed program is not started"
fi

# --- uninstall -------------------------------------------------------------------
note "uninstall"
"$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "the uninstall target failed"; }
[ ! -e "$link" ] && [ ! -L "$link" ] || fail "uninstall left bin/lumieno"
[ ! -e "$folder" ] || fail "uninstall left the program folder: $(cd "$folder" && find . | head -5)"
[ ! -e "$desktop" ] || fail "uninstall left the desktop entry"
left=$(find "$prefix" -type f -o -type l)
[ -z "$left" ] || fail "uninstall left files: $left"

echo "PASS: install tree, symlink, desktop entry, icons, metadata, manual pages, installed run and uninstall"
