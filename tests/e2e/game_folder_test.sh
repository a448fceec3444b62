#!/usr/bin/env bash
# The installed program plays a game folder of the reader's own, outside the
# program folder and read-only (as a CD is; under root the program runs as
# another user, for whom the folder is read-only too), on a virtual X
# display: the title opens, a page shows, the end of the prologue stores the
# progress in that game's own store ("<folder name>-<hash>.ini"), and the demo
# game's store is left byte for byte. A second start with the same folder
# brings the first to the front and ends; a start with another folder (a
# copy of the game of the same name, then the demo game) opens a player of its
# own beside it. Nothing is ever written into a game folder.
#
#   game_folder_test.sh install <cmake> <build folder>
#       installs the build into a prefix of its own first (cmake --install);
#   game_folder_test.sh <installed lumieno command>
#       takes a tree installed already (the Debian package's).
#
# Exits 77 (skipped) when Xvfb or xdotool is not installed.

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

usage="usage: game_folder_test.sh install <cmake> <build> | game_folder_test.sh <lumieno>"
need_display_tools
command -v display >/dev/null || fail "display (ImageMagick) is not installed"
if [ "${1:?$usage}" = install ]; then
    install_into "${2:?$usage}" "${3:?$usage}" "$work/prefix"
    program=$work/prefix/bin/lumieno
else
    program=$1
fi
[ -x "$program" ] || fail "no program at $program"
demo=$(dirname "$(readlink -f "$program")")
[ -f "$demo/dat/p00" ] || fail "no demo game beside the installed program in $demo"

# --- the reader, and what is theirs ----------------------------------------------
# Root may write anywhere: the reader is then another user, to whom the game
# folders are as read-only as a CD.
reader=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || fail "setpriv (util-linux) is not installed"
    reader=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 755 "$work"
fi
config=$work/config
mkdir -p "$config/lumieno"
# The demo game's store as a player has it after some chapters.
demo_store=$config/lumieno/lumieno.ini
printf '[setting]\nChapter_no=3\nChara_nm=Kai\nMessage_speed=2\nMessage_timer=3\nMessage_type=0\nSound_use=1\n' >"$demo_store"
cp "$demo_store" "$work/demo-store.before"
[ ${#reader[@]} -eq 0 ] || chown -R 65534:65534 "$config"

# Two copies of one game, each in a folder named "My Game", on two discs: a
# background, a page, and the next chapter's page, in code page 932 with CR LF.
readonly BACK_COLOUR=1E905A
make_disc() {
    local game="$work/discs/$1/My Game"
    mkdir -p "$game/dat" "$game/img" "$game/snd"
    convert -size 600x400 "xc:#$BACK_COLOUR" "PNG24:$game/img/back01" ||
        fail "could not make the background picture"
    printf '3,1\r\n8,1,Ann,Hello\r\n' >"$game/dat/p00"
    printf '3,1\r\n8,1,Ann,Chapter one\r\n' >"$game/dat/p01"
    chmod -R a-w "$game"
}
make_disc cd1
make_disc cd2
# So that the test's folder can be removed at the end.
after_test() { chmod -R u+w "$work/discs"; }
game="$work/discs/cd1/My Game"
other="$work/discs/cd2/My Game"
discs_listing() { (cd "$work/discs" && find . -printf '%p %s %m %T@\n' | sort); }
discs_listing >"$work/discs.before"

# The store of a game folder: its name and 8 hex digits of a SHA-256 of its
# canonical path.
store_of() {
    local hash
    hash=$(printf '%s' "$(readlink -f "$1")" | sha256sum | cut -c1-8)
    echo "$config/lumieno/$(basename "$1")-$hash.ini"
}
store=$(store_of "$game")

# --- the players -----------------------------------------------------------------
start_xvfb 1024x768
note "display $DISPLAY"
# In place of the (sub)shell it is called in: its pid is the player's.
play() { exec_on_display "$config" "${reader[@]}" "$program" "$@"; }

windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

app_log=$work/first.log
(cd / && play "$game") >"$app_log" 2>&1 &
app_pid=$!
wait_for 20 "the title screen of the game on cd1" has_window_of "$app_pid" $TITLE_W $TITLE_H
title=$(window_of "$app_pid" $TITLE_W $TITLE_H)
note "new game"
click_in "$title" $NEW_X $NEW_Y
wait_for 10 "the game window" has_window_of "$app_pid" $GAME_W $GAME_H
game_window=$(window_of "$app_pid" $GAME_W $GAME_H)

scene_shows_the_game() { window_shows "$game_window" 300 200 "$BACK_COLOUR"; }
wait_for 10 "the game's background #$BACK_COLOUR in the scene" scene_shows_the_game
wait_for 10 "the prologue's page to wait (next-marker shown)" next_marker_shown "$game_window"

note "Enter: the prologue ends, the settings dialog opens"
xdotool windowfocus --sync "$game_window" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for 10 "the settings dialog after the prologue" \
    has_window_of "$app_pid" $TITLE_W $TITLE_H "$title"
settings_dialog=$(window_of "$app_pid" $TITLE_W $TITLE_H "$title")
xdotool windowfocus --sync "$settings_dialog" 2>/dev/null || true
# An Enter in the dialog's first 400 ms is taken for one meant for the page.
sleep 0.5
xdotool key --clearmodifiers Return
stored() { grep -qx 'Chapter_no=1' "$store" 2>/dev/null; }
wait_for 10 "the progress in the game's own store $(basename "$store")" stored
grep -qx '\[setting\]' "$store" || fail "the store has no [setting] section: $(cat "$store")"
wait_for 10 "chapter 1's page to wait" next_marker_shown "$game_window"
cmp -s "$work/demo-store.before" "$demo_store" || fail "the demo game's store changed"

# --- the same folder again: the first comes to the front ---------------------------
cover_screen "$game_window"
windows_before=$(windows_of "$app_pid")
second_start_ends "the same game folder" "$app_pid" play "$game"
wait_for 5 "the game window in front with the focus" in_front "$game_window"
[ "$(windows_of "$app_pid")" -eq "$windows_before" ] ||
    fail "the first player shows $(windows_of "$app_pid") windows after the second start, not $windows_before"
# The same game through another path to it is the same game.
ln -s "$work/discs/cd1" "$work/cd-link"
uncover
cover_screen "$game_window"
second_start_ends "the same game folder through a link" "$app_pid" play "$work/cd-link/My Game"
wait_for 5 "the game window in front again" in_front "$game_window"
uncover

# --- other folders: players of their own --------------------------------------------
# Ends a player beside the first through its own end button.
another_player() {
    local what=$1 pid
    shift
    (cd / && play "$@") >"$work/another.log" 2>&1 &
    pid=$!
    wait_for 20 "the title screen of $what" has_window_of "$pid" $TITLE_W $TITLE_H
    kill -0 "$app_pid" 2>/dev/null || fail "the first player ended when $what started"
    click_in "$(window_of "$pid" $TITLE_W $TITLE_H)" $END_X $END_Y
    wait_for 10 "$what to end through its end button" bash -c "! kill -0 $pid 2>/dev/null"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$what ended with status $status: $(cat "$work/another.log")"
    note "$what played beside the first and ended"
}
another_player "the copy of the game on cd2" "$other"
another_player "the demo game beside the program"
kill -0 "$app_pid" 2>/dev/null || fail "the first player is gone"

# --- what is left ------------------------------------------------------------------
cmp -s "$work/demo-store.before" "$demo_store" || fail "the demo game's store changed:
$(diff "$work/demo-store.before" "$demo_store")"
[ ! -e "$(store_of "$other")" ] || fail "the copy on cd2, where no chapter ended, has a store"
[ -e "${store%.ini}.lock" ] && [ -e "$(store_of "$other" | sed 's/\.ini$/.lock/')" ] ||
    fail "the two games do not hold locks of their own: $(ls "$config/lumieno")"
discs_listing >"$work/discs.after"
diff -u "$work/discs.before" "$work/discs.after" >&2 || fail "a player wrote into a game folder"

echo "PASS: a read-only game folder played by the installed program, with a store of its own; the same folder raised, other folders beside it"
