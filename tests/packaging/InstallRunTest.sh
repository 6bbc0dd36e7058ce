#!/usr/bin/env bash
# An installed copy runs from another folder with only the files it was installed with: its
# assets, its window icon, its licence notices, its menu entry, icons, manual page and
# documents; a player's save moves out of an older release's folder; a copy without its assets,
# or a wrong --assets, stops with one line and exit code 2. Then the Debian package: its files,
# its dependencies, a stripped binary, and lintian (scripts/lint-deb) where it is installed.
# Usage: InstallRunTest.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
game="$prefix/games/quarrytrek"
[ -x "$game" ] || fail "no binary installed at $game"
for f in quarrytrek/gameplay.json quarrytrek/NOTICES.txt applications/quarrytrek.desktop \
         metainfo/com.quarrytrek.game.metainfo.xml icons/hicolor/scalable/apps/quarrytrek.svg \
         man/man6/quarrytrek.6.gz doc/quarrytrek/copyright doc/quarrytrek/changelog.gz; do
  [ -f "$prefix/share/$f" ] || fail "nothing installed at share/$f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quarrytrek.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [[ "$(file -b "$icon")" == *"$size x $size"* ]] || fail "the ${size}x${size} icon is $(file -b "$icon")"
done

# What the menu entry names is there; the version is the project's everywhere it is written.
entry=$prefix/share/applications/quarrytrek.desktop
[ -x "$prefix/games/$(sed -n 's/^Exec=//p' "$entry")" ] || fail "the menu entry starts what is not installed"
[ "$(sed -n 's/^Icon=//p' "$entry")" = quarrytrek ] || fail "the menu entry names another icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry" || fail "the menu entry is invalid"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/com.quarrytrek.game.metainfo.xml" >/dev/null ||
    fail "the metainfo is invalid: $(appstreamcli validate --no-net "$prefix/share/metainfo/com.quarrytrek.game.metainfo.xml")"
fi
[ "$("$game" --version)" = "quarrytrek $version" ] || fail "--version says $("$game" --version), not $version"
zcat "$prefix/share/doc/quarrytrek/changelog.gz" | head -n1 | grep -qF "quarrytrek ($version)" ||
  fail "the changelog's latest entry is not $version"
grep -qF "release version=\"$version\"" "$prefix/share/metainfo/com.quarrytrek.game.metainfo.xml" ||
  fail "the metainfo's latest release is not $version"
grep -q "^License: Zlib" "$prefix/share/doc/quarrytrek/copyright" || fail "the copyright file names no licence"
# The manual page documents every flag the help lists.
man=$(zcat "$prefix/share/man/man6/quarrytrek.6.gz")
for flag in $("$game" --help | grep -o '^  --[a-z-]*'); do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$flag")" <<<"$man" || fail "the manual page leaves out $flag"
done

mkdir "$work/elsewhere" && cd "$work/elsewhere"  # neither the source tree nor the build folder
for scene in MainMenu GamePlay; do
  "$game" --headless --frames 10 --scene "$scene" --data-dir "$work/data" --log "$work/$scene.log" >/dev/null 2>&1 ||
    fail "the installed game exited with $? in $scene"
  grep -q "assets: $prefix/games/../share/quarrytrek\|assets: $prefix/share/quarrytrek" "$work/$scene.log" ||
    fail "$scene did not use the installed assets: $(grep 'assets:' "$work/$scene.log")"
  if grep -E "could not|cannot be read|is broken" "$work/$scene.log"; then fail "$scene could not read an asset"; fi
done
[ -f "$work/data/progress.db" ] || fail "no save in the data folder"

# In a window (SDL's dummy driver): the icon is drawn from the installed SVG, and Settings,
# LICENCES shows the installed notices.
cat >"$work/licences.txt" <<'EOF'
when-shown AdConsentYes timeout 600 press-button AdConsentYes
when-shown SettingsButton press-button SettingsButton
when-shown LicencesButton press-button LicencesButton
wait-shown LicencesText
EOF
"$game" --data-dir "$work/data" --scene MainMenu --frames 400 --input-script "$work/licences.txt" \
  --log "$work/window.log" >/dev/null 2>&1 || fail "the windowed game did not open the licences (exit $?)"
if grep -E "keeps the system's icon|licences:" "$work/window.log"; then fail "the icon or the notices were not found"; fi

# A player's start: the save of an older release moves into the one folder, pictures go to the cache.
home=$work/home
old=$home/.local/share/Quarrytrek/Quarrytrek
"$game" --headless --frames 5 --data-dir "$old" --dump-store >"$work/before.txt" 2>/dev/null
env -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" XDG_DATA_HOME= "$game" --headless --frames 5 --dump-store \
  --log "$work/player.log" >"$work/after.txt" 2>/dev/null || fail "a player's start failed"
cmp -s "$work/before.txt" "$work/after.txt" || fail "the moved save reads otherwise: $(diff "$work/before.txt" "$work/after.txt")"
[ -f "$home/.local/share/quarrytrek/progress.db" ] || fail "the save did not move to ~/.local/share/quarrytrek"
[ ! -e "$home/.local/share/Quarrytrek" ] || fail "the emptied old folder stayed"
grep -q "save: moved the save from $old/ to $home/.local/share/quarrytrek/" "$work/player.log" || fail "the move was not logged"
[ -n "$(ls -A "$home/.cache/quarrytrek/images" 2>/dev/null)" ] || fail "no pictures in ~/.cache/quarrytrek/images"

expect_exit2() {  # what, then the command
  local what=$1 out code=0; shift
  out=$("$@" --headless --frames 1 --data-dir "$work/data" 2>&1 >/dev/null) || code=$?
  [ "$code" -eq 2 ] || fail "$what: exit code $code, not 2"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$what: more than one line: $out"
  echo "$what: $out"
}
mkdir "$work/lonely" && cp "$game" "$work/lonely/"
expect_exit2 "a copy without assets" "$work/lonely/quarrytrek"
expect_exit2 "--assets on an empty folder" "$game" --assets "$work/lonely"
QUARRYTREK_ASSETS="$prefix/share/quarrytrek" "$work/lonely/quarrytrek" --headless --frames 2 \
  --data-dir "$work/data" >/dev/null 2>&1 || fail "QUARRYTREK_ASSETS did not lead the copy to the assets"

# The Debian package: its files under /usr, its dependencies, and the unpacked copy runs too.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null 2>&1) || fail "cpack failed"
deb=$(ls "$work"/deb/quarrytrek_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"
files=$(dpkg-deb -c "$deb")
for f in games/quarrytrek share/quarrytrek/gameplay.json share/quarrytrek/NOTICES.txt share/applications/quarrytrek.desktop \
         share/icons/hicolor/scalable/apps/quarrytrek.svg share/icons/hicolor/48x48/apps/quarrytrek.png \
         share/metainfo/com.quarrytrek.game.metainfo.xml share/man/man6/quarrytrek.6.gz \
         share/doc/quarrytrek/copyright share/doc/quarrytrek/changelog.gz; do
  grep -q " ./usr/$f$" <<<"$files" || fail "the package has no /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "the package has no extended description"
dpkg-deb -x "$deb" "$work/root"
[[ "$(file -b "$work/root/usr/games/quarrytrek")" == *", stripped"* ]] || fail "the packaged binary is not stripped"
"$work/root/usr/games/quarrytrek" --headless --frames 10 --data-dir "$work/data" >/dev/null 2>&1 ||
  fail "the packaged game did not run"
# The source package: the tree without what builds, tools and caches leave in it.
(cd "$work" && cpack --config "$build/CPackSourceConfig.cmake" -B "$work/src" >/dev/null 2>&1) || fail "the source package failed"
sources=$(tar tzf "$work/src/quarrytrek-$version.tar.gz")
grep -qx "quarrytrek-$version/CMakeLists.txt" <<<"$sources" || fail "the source package has no CMakeLists.txt"
if grep -E "^quarrytrek-$version/(build|.*/node_modules|\.git|\.ccache)/" <<<"$sources" | head -n3; then
  fail "the source package takes build output or caches"
fi
lint=skipped
if command -v lintian >/dev/null; then
  "$source_dir/scripts/lint-deb" "$deb" || fail "lintian found errors in the package"
  lint=clean
fi
echo "ok: installed under $prefix and run from $work/elsewhere; $(basename "$deb") (lintian: $lint) depends on: $depends"
