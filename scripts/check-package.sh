#!/usr/bin/env bash
# Makes the Debian package from a configured and built tree with CPack and
# checks that it holds the program, the desktop entry, the icons, the file
# type, its copyright and changelog, the user guide where the program looks
# for it, that it names its shared-library
# dependencies and a maintainer, and that lintian finds no error in it.
# Usage: scripts/check-package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
shopt -s nullglob
debs=("$out"/*.deb)
if ((${#debs[@]} != 1)); then
  echo "expected one package in $out, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
status=0
for path in ./usr/bin/interpolation \
            ./usr/share/applications/interpolation.desktop \
            ./usr/share/mime/packages/interpolation.xml \
            ./usr/share/icons/hicolor/scalable/apps/interpolation.svg \
            ./usr/share/icons/hicolor/48x48/apps/interpolation.png \
            ./usr/share/icons/hicolor/256x256/apps/interpolation.png \
            ./usr/share/doc/interpolation/copyright \
            ./usr/share/doc/interpolation/changelog.gz \
            ./usr/share/interpolation/guide/index.html \
            ./usr/share/interpolation/guide/style.css \
            ./usr/share/interpolation/guide/img/main.png; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "missing from $(basename "$deb"): $path" >&2
    status=1
  fi
done
# Nothing of the build besides: no tests, libraries or headers.
if grep -E '\.(a|h|so)$|_tests$' <<<"$contents" >&2; then
  echo "the package holds build products it should not" >&2
  status=1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 qt6-qpa-plugins qt6-translations-l10n; do
  if ! grep -q "$needed" <<<"$depends"; then
    echo "Depends lacks $needed: $depends" >&2
    status=1
  fi
done
# The packaged program is the one built, and it runs.
dpkg-deb -x "$deb" "$out/root"
file -b "$out/root/usr/bin/interpolation" | grep -q ELF || { echo "usr/bin/interpolation is not a program" >&2; status=1; }
version=$(QT_QPA_PLATFORM=offscreen "$out/root/usr/bin/interpolation" --version)
[[ $version == *" 1.0" ]] || { echo "the packaged program printed: $version" >&2; status=1; }
# The installed program finds the installed guide: every page the source has.
for page in "$(dirname "$0")"/../docs/guide/*.html; do
  [[ -f $out/root/usr/share/interpolation/guide/$(basename "$page") ]] ||
    { echo "the package lacks the guide's page $(basename "$page")" >&2; status=1; }
done
# The changelog is Debian's format, its newest entry the package's version.
changelog=$(gzip -dc "$out/root/usr/share/doc/interpolation/changelog.gz")
package_version=$(dpkg-deb -f "$deb" Version)
[[ $(head -n 1 <<<"$changelog") == "interpolation ($package_version) "* ]] ||
  { echo "the changelog does not start with version $package_version" >&2; status=1; }
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<\>]+\ \<[^@\<\>\ ]+@[^@\<\>\ ]+\>$ ]] ||
  { echo "Maintainer is not \"Name <address>\": $maintainer" >&2; status=1; }
# Debian's package checker finds no error.
if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1; then
  cat "$out/lintian.log" >&2
  echo "lintian reports errors in $(basename "$deb")" >&2
  status=1
fi
((status == 0)) && echo "$(basename "$deb") holds the program, the entry, the icons, the file type, its copyright and changelog and the user guide; lintian finds no error"
exit "$status"
