#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a fresh root (dpkg-deb -x, no
# container), and plays the demo with the installed programs only.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
package=$(find "$work/cpack" -maxdepth 1 -name 'tomelet_*.deb')
[[ -f "$package" ]] || fail "cpack wrote no tomelet_*.deb"

# Dependencies: linked libraries found by dpkg-shlibdeps, and the run-time packages of the
# set-up list (libraries the player opens by name, such as the picture libraries).
depends=$(dpkg-deb -f "$package" Depends)
for wanted in libqt6widgets6 libc6 fonts-liberation2 gstreamer1.0-plugins-good libcurl4 \
    libgif7 libjpeg62-turbo libtiff6; do
    grep -q "\b$wanted\b" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done
grep -q -- "-dev\b" <<<"$depends" && fail "Depends names a headers package: $depends"
# The version is the project's, the one the player reports.
project_version=$(sed -n 's/^project(tomelet VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[[ -n "$project_version" ]] || fail "no version in CMakeLists.txt"
[[ "$(dpkg-deb -f "$package" Version)" == "$project_version" ]] ||
    fail "the package's version $(dpkg-deb -f "$package" Version) is not the project's $project_version"

root="$work/root"
dpkg-deb -x "$package" "$root"
for file in usr/bin/tomelet usr/bin/tomelet-pack usr/bin/tomelet-script usr/bin/tomelet-remote \
    usr/lib/tomelet/debugger/TLDebug.so usr/lib/tomelet/libtomelet-media.so \
    usr/lib/tomelet/libtomelet-webengine.so usr/include/tomelet/plugin.h \
    usr/include/tomelet/debugger.h usr/share/doc/tomelet/sdk/Example.c \
    usr/share/man/man1/tomelet.1 \
    usr/share/man/man1/tomelet-pack.1 usr/share/applications/tomelet.desktop \
    usr/share/mime/packages/tomelet.xml usr/bin/tomelet-open-windows-program \
    usr/share/applications/tomelet-windows-publication.desktop; do
    [[ -e "$root/$file" ]] || fail "the package lacks /$file"
done
readelf -S --wide "$root/usr/lib/tomelet/tomelet" | grep -q '\.debug_info' &&
    fail "the installed player carries its debug information"
grep -q "^MimeType=application/x-tomelet-package;" "$root/usr/share/applications/tomelet.desktop" ||
    fail "the desktop file does not open packages"
grep -q 'type="application/x-tomelet-package"' "$root/usr/share/mime/packages/tomelet.xml" ||
    fail "the MIME type is not declared"
grep -q "^MimeType=application/x-ms-dos-executable;" \
    "$root/usr/share/applications/tomelet-windows-publication.desktop" ||
    fail "the desktop file for Windows programs does not open them"
grep -q "^.TH TOMELET 1 \"2026\" \"tomelet $project_version\"" "$root/usr/share/man/man1/tomelet.1" ||
    fail "the man page does not name the project's version"
"$root/usr/bin/tomelet" --version | grep -q "^tomelet $project_version " ||
    fail "the installed player does not report the project's version"

# The installed packer packs the demo with the installed player beside it.
"$root/usr/bin/tomelet-pack" "$source/examples/demo" --bare -o "$work/demo.tomelet" >/dev/null
"$root/usr/bin/tomelet-pack" "$source/examples/demo" -o "$work/TomeletDemo" >/dev/null
launcher_size=$(stat -c %s "$root/usr/lib/tomelet/tomelet-launcher")
packed_size=$(stat -c %s "$work/TomeletDemo")
(( packed_size > launcher_size )) || fail "the packed demo does not start with the installed launcher"
cmp -n "$launcher_size" "$root/usr/lib/tomelet/tomelet-launcher" "$work/TomeletDemo" ||
    fail "the packed demo does not start with the installed launcher"
readelf -d "$root/usr/lib/tomelet/tomelet-launcher" | grep NEEDED |
    grep -Evq "\[(libc.so.6|ld-linux-x86-64.so.2)\]" &&
    fail "the installed launcher needs more than the C library and its loader"
"$root/usr/bin/tomelet-pack" --list "$work/demo.tomelet" | grep -q "RUNTIME.PUB" ||
    fail "tomelet-pack --list does not show RUNTIME.PUB"

# Played from the installed files on the offscreen platform: the start page shows and is
# saved, then the publication closes; the packed copy plays as well.
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
unset DISPLAY WAYLAND_DISPLAY
# The packed demo's launcher runs the player where the package installs it: the package's
# /usr/lib is laid over the system's in a mount namespace of the run's own.
cat >"$work/installed" <<'END'
#!/bin/sh
exec unshare -m sh -c 'mount -t overlay overlay -o lowerdir="$0/usr/lib":/usr/lib /usr/lib && exec "$@"' "$@"
END
chmod +x "$work/installed"
for program in "$root/usr/bin/tomelet /R $work/demo.tomelet" "$work/installed $root $work/TomeletDemo"; do
    rm -f "$work/start.png"
    TOMELET_SCREENSHOT="$work/start.png" timeout 60 $program >"$work/start.log" 2>&1 ||
        { cat "$work/start.log" >&2; fail "$program did not play the demo"; }
    [[ -s "$work/start.png" ]] || fail "$program did not show the demo's start page"
done
# The About page's video and functions need the media player's and the JavaScript module,
# which the installed player finds beside itself.
LD_DEBUG=files TOMELET_SCREENSHOT="$work/about.png" timeout 60 \
    "$root/usr/bin/tomelet" /R "$work/demo.tomelet" /KAbout >"$work/about.log" 2>&1 ||
    { grep -v '^ *[0-9]*:' "$work/about.log" >&2; fail "the About page did not play"; }
[[ -s "$work/about.png" ]] || fail "the demo's About page was not shown"
for module in libtomelet-media.so libtomelet-javascript.so; do
    grep -q "file=$root/usr/lib/tomelet/$module " "$work/about.log" ||
        fail "the installed player did not load its own $module: $(grep -o "file=[^ ]*$module" "$work/about.log" | head -1)"
done
# The installed debugger, on the terminal, continuing at every stop.
TOMELET_EXIT_AFTER_START=1 timeout 60 "$root/usr/bin/tomelet" --debug-text \
    "$work/demo.tomelet" < <(yes c) >"$work/debug.log" 2>&1 ||
    { cat "$work/debug.log" >&2; fail "the installed debugger did not run the demo"; }
grep -q "^run 1: start-up" "$work/debug.log" || fail "the installed debugger reported no run"
echo "the Debian package installs and plays the demo"
