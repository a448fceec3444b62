#!/usr/bin/env bash
# Checks the Debian package as a distribution would: its control fields and
# dependencies, that every file lies below /usr, the program folder with the
# demo game, the commands, the desktop entry, the icons, the AppStream
# metadata, the manual pages and the documentation files; validates them with
# desktop-file-validate and appstreamcli, runs the unpacked commands, installs
# it with dpkg in a root folder of its own, plays a game folder of the reader's
# own with it (tests/e2e/game_folder_test.sh), removes it (nothing may be
# left), and runs lintian, which must report no error.
#
#   check_package.sh <lumieno_VERSION_amd64.deb> <source folder> <version>
set -euo pipefail

deb=${1:?usage: check_package.sh <deb> <source folder> <version>}
source_dir=${2:?}
version=${3:?}
readonly APPSTREAM_ID=io.github.lumieno.Lumieno

work=$(mktemp -d "${TMPDIR:-/tmp}/lumieno-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

[ -f "$deb" ] || fail "no package at $deb"
[ "$(basename "$deb")" = "lumieno_${version}_amd64.deb" ] ||
    fail "the package is named $(basename "$deb"), not lumieno_${version}_amd64.deb"

# --- control fields --------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumieno ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
depends=$(field Depends)
note "Depends: $depends"
# From the shared libraries (dpkg-shlibdeps; the modules' too) and the font
# the program asks fontconfig for.
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libsndfile1 libmpg123-0 libb2-1 \
    libsdl2-2.0-0 libspeechd2 libwayland-client0 libmecab2 fonts-ipafont-gothic; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
# A sound server, and Qt's Wayland platform for a Wayland desktop.
recommends=$(field Recommends)
note "Recommends: $recommends"
for wanted in "pulseaudio | pipewire-pulse" qt6-wayland; do
    grep -qF "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted"
done
# The window scale goes through a private API of QtGui: the package holds to
# the Qt version it was built with.
qt_version=$(dpkg-query -W -f='${Version}' libqt6gui6 | sed 's/[+~-].*//')
grep -qE "(^|, )qt6-base-abi \(= $qt_version\)(,|$)" <<<"$depends" ||
    fail "Depends lacks qt6-base-abi (= $qt_version)"

# --- contents --------------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
note "$(wc -l <"$work/contents") entries"
outside=$(awk '{print $6}' "$work/contents" | grep -vE '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
awk '$2 != "root/root" {print $6}' "$work/contents" | grep . &&
    fail "entries not owned by root/root"

root=$work/root
dpkg-deb -x "$deb" "$root"
folder=$root/usr/lib/games/lumieno
for file in lumieno lumieno-check; do
    [ -f "$folder/$file" ] && [ -x "$folder/$file" ] || fail "no executable usr/lib/games/lumieno/$file"
done
[ -f "$folder/lumieno_sound.so" ] || fail "no sound module usr/lib/games/lumieno/lumieno_sound.so"
[ -f "$folder/lumieno_controller.so" ] ||
    fail "no controller module usr/lib/games/lumieno/lumieno_controller.so"
[ -f "$folder/lumieno_speech.so" ] || fail "no speech module usr/lib/games/lumieno/lumieno_speech.so"
for part in dat img snd; do
    expected=$(cd "$source_dir/game/$part" && find . -type f | sort)
    found=$(cd "$folder/$part" && find . -type f | sort)
    [ "$expected" = "$found" ] || fail "usr/lib/games/lumieno/$part/ does not hold the demo game's $part/ files"
done
link_is() {
    [ -L "$root/$1" ] && [ "$(readlink "$root/$1")" = "$2" ] ||
        fail "$1 is not a symlink to $2"
}
link_is usr/games/lumieno ../lib/games/lumieno/lumieno
link_is usr/bin/lumieno-check ../lib/games/lumieno/lumieno-check

desktop=$root/usr/share/applications/lumieno.desktop
[ -f "$desktop" ] || fail "no usr/share/applications/lumieno.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/games/$exec_line" ] || fail "the desktop entry's Exec=$exec_line is not a command in /usr/games"
for size in 48 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/lumieno.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is $(file -b "$icon")"
done

metainfo=$root/usr/share/metainfo/$APPSTREAM_ID.metainfo.xml
[ -f "$metainfo" ] || fail "no usr/share/metainfo/$APPSTREAM_ID.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
# The tree check also finds the desktop entry the metadata launches.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

for page in man6/lumieno.6 man1/lumieno-check.1; do
    gz=$root/usr/share/man/$page.gz
    [ -f "$gz" ] || fail "no manual page usr/share/man/$page.gz"
    gzip -t "$gz" || fail "$page.gz is not gzip"
    section=${page%%/*}
    th=$(zcat "$gz" | sed -n 's/^\.TH //p')
    read -r _ th_section _ <<<"$th"
    [ "$th_section" = "${section#man}" ] || fail "$page says section $th_section"
    grep -q "\"lumieno $version\"" <<<"$th" || fail "$page is not of version $version: .TH $th"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$gz" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man reports on $page: $warnings"
done
doc=$root/usr/share/doc/lumieno
[ -f "$doc/copyright" ] || fail "no usr/share/doc/lumieno/copyright"
zcat "$doc/changelog.gz" | head -n1 | grep -q "^lumieno ($version)" ||
    fail "the changelog does not begin with version $version"

# --- the unpacked commands --------------------------------------------------------
# They find their folder through the symlinks, as installed.
out=$("$root/usr/games/lumieno" --version) || fail "lumieno --version failed"
[ "$out" = "lumieno $version" ] || fail "lumieno --version prints '$out'"
check_out=$(QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config "$root/usr/bin/lumieno-check" 2>&1) ||
    fail "lumieno-check of the installed demo game failed: $check_out"
grep -q '0 error(s), 0 warning(s)' <<<"$check_out" ||
    fail "lumieno-check does not pass the installed demo game: $check_out"

# --- install and remove ---------------------------------------------------------
# Without maintainer scripts or conffiles, removing leaves dpkg nothing to keep.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -vxE '|control|md5sums' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts or conffiles: $scripts"
dpkg_root=$work/dpkg-root
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status" "$dpkg_root/var/lib/dpkg/available"
as_user=()
[ "$(id -u)" -eq 0 ] || as_user=(--force-not-root)
pkg() { dpkg --root="$dpkg_root" "${as_user[@]}" --force-depends "$@" >>"$work/dpkg.log" 2>&1; }
pkg -i "$deb" || { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }
installed=$(dpkg --root="$dpkg_root" -L lumieno | grep -c .)
[ -x "$dpkg_root/usr/games/lumieno" ] || fail "dpkg -i did not install /usr/games/lumieno"
# The installed package plays a read-only game folder of the reader's own, on
# a virtual X display (where the reader is another user, the package's folder
# must be open to them).
chmod 755 "$work"
status=0
bash "$source_dir/tests/e2e/game_folder_test.sh" "$dpkg_root/usr/games/lumieno" || status=$?
case $status in
0) ;;
77) note "Xvfb or xdotool not installed: the installed package is not played" ;;
*) fail "the installed package does not play a game folder of the reader's own" ;;
esac
pkg -r lumieno || { cat "$work/dpkg.log" >&2; fail "dpkg could not remove the package"; }
left=$(cd "$dpkg_root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
[ -z "$left" ] || fail "removing the package left: $left"
dpkg --root="$dpkg_root" -s lumieno >/dev/null 2>&1 && fail "dpkg still knows the package after removing it"
note "dpkg installed $installed paths and removed them all"

# --- lintian ---------------------------------------------------------------------
note "lintian"
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian" || true
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"

echo "PASS: package lumieno $version: fields, contents below /usr, desktop entry, icons, metadata, manual pages, commands, lintian without error"
