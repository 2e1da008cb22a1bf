#!/usr/bin/env bash
# Checks a built lumora .deb: the files a desktop user needs, no staging leftovers (caches that
# dpkg's triggers own, /usr/local), computed dependencies, man pages that render without
# warnings, and programs that run from the unpacked tree and agree with the package's version.
#
#   bash scripts/check-package.sh build/release/lumora_VERSION_amd64.deb
set -euo pipefail
deb=${1:?usage: scripts/check-package.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "check-package: $deb not found" >&2; exit 2; }
failures=0
fail() { echo "check-package: $*" >&2; failures=$((failures + 1)); }

contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')
for path in /usr/bin/lumora /usr/bin/lumora-cli /usr/lib/lumora/libpropellent.so \
  /usr/share/applications/lumora.desktop /usr/share/mime/packages/lumora.xml \
  /usr/share/icons/hicolor/scalable/apps/lumora.svg \
  /usr/share/icons/hicolor/scalable/mimetypes/application-x-lumora.svg \
  /usr/share/man/man1/lumora.1.gz /usr/share/man/man1/lumora-cli.1.gz; do
  grep -qxF "$path" <<<"$contents" || fail "missing $path"
done
while read -r path; do
  fail "should not be packaged: $path"
done < <(grep -E '^/usr/local/|^/usr/share/mime/[^p/]|^/usr/share/applications/mimeinfo.cache|icon-theme.cache' <<<"$contents" || true)

version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = lumora ] || fail "package name is not lumora"
[ "$(basename "$deb")" = "lumora_${version}_amd64.deb" ] || fail "file name does not match version $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libqt6widgets6 libqt6svg6; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed on $page"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for program in lumora lumora-cli; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$unpacked/usr/bin/$program" --version) ||
    fail "$program --version failed"
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', the package $version"
done
# The programs find the library beside themselves, as after installing; whether a Spin compiler
# is present does not matter here.
"$unpacked/usr/bin/lumora-cli" build --new --compile-only -o "$unpacked/app.binary" \
  >"$unpacked/build.out" 2>&1 || true
if grep -q "Dll failed to load" "$unpacked/build.out"; then
  fail "the unpacked lumora-cli did not load its library: $(cat "$unpacked/build.out")"
fi

if ((failures)); then
  echo "check-package: $failures problem(s) in $deb" >&2
  exit 1
fi
echo "check-package: $deb ($version) holds what an install needs"
