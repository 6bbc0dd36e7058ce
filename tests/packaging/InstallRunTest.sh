#!/usr/bin/env bash
# An installed copy runs from another folder with the assets it was installed with; a copy
# without them, or a wrong --assets, stops with one line and exit code 2.
# Usage: InstallRunTest.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
game="$work/prefix/bin/quarrytrek"
[ -x "$game" ] || fail "no binary installed at $game"
[ -f "$work/prefix/share/quarrytrek/gameplay.json" ] || fail "no assets installed under share/quarrytrek"
[ -f "$work/prefix/share/quarrytrek/NOTICES.txt" ] || fail "no licence notices installed beside the assets"

mkdir "$work/elsewhere" && cd "$work/elsewhere"  # neither the source tree nor the build folder
for scene in MainMenu GamePlay; do
  "$game" --headless --frames 10 --scene "$scene" --data-dir "$work/data" --log "$work/$scene.log" >/dev/null 2>&1 ||
    fail "the installed game exited with $? in $scene"
  grep -q "assets: $work/prefix/bin/../share/quarrytrek\|assets: $work/prefix/share/quarrytrek" "$work/$scene.log" ||
    fail "$scene did not use the installed assets: $(grep 'assets:' "$work/$scene.log")"
  if grep -E "could not|cannot be read|is broken" "$work/$scene.log"; then fail "$scene could not read an asset"; fi
done
[ -f "$work/data/progress.db" ] || fail "no save in the data folder"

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
QUARRYTREK_ASSETS="$work/prefix/share/quarrytrek" "$work/lonely/quarrytrek" --headless --frames 2 \
  --data-dir "$work/data" >/dev/null 2>&1 || fail "QUARRYTREK_ASSETS did not lead the copy to the assets"

# The Debian package: its files under /usr, its dependencies, and the unpacked copy runs too.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null 2>&1) || fail "cpack failed"
deb=$(ls "$work"/deb/quarrytrek_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"
files=$(dpkg-deb -c "$deb")
grep -q " ./usr/bin/quarrytrek$" <<<"$files" || fail "the package has no /usr/bin/quarrytrek"
grep -q " ./usr/share/quarrytrek/gameplay.json$" <<<"$files" || fail "the package has no assets in /usr/share/quarrytrek"
grep -q " ./usr/share/quarrytrek/NOTICES.txt$" <<<"$files" || fail "the package has no licence notices"
for f in applications/quarrytrek.desktop icons/hicolor/scalable/apps/quarrytrek.svg icons/hicolor/512x512/apps/quarrytrek.png; do
  grep -q " ./usr/share/$f$" <<<"$files" || fail "the package has no /usr/share/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/quarrytrek" --headless --frames 10 --data-dir "$work/data" >/dev/null 2>&1 ||
  fail "the packaged game did not run"
echo "ok: installed under $work/prefix and run from $work/elsewhere; $(basename "$deb") depends on: $depends"
