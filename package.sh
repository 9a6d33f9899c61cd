#!/usr/bin/env bash
# Builds the Debian package into dist/: a release build of the program alone
# in build-package/, packed by CPack with the dependencies from dpkg-shlibdeps.
# Install it with: sudo apt install ./dist/interpolation_1.0_amd64.deb
# Usage: DEBFULLNAME="Name" DEBEMAIL=address ./package.sh
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh package

# The maintainer is the one who releases: Debian's DEBFULLNAME and DEBEMAIL
# (or INTERP_PACKAGE_MAINTAINER="Name <address>"), never a placeholder.
maintainer=${INTERP_PACKAGE_MAINTAINER:-}
if [[ -z $maintainer && -n ${DEBFULLNAME:-} && -n ${DEBEMAIL:-} ]]; then
  maintainer="$DEBFULLNAME <$DEBEMAIL>"
fi
if [[ ! $maintainer =~ ^[^\<\>]+\ \<[^@\<\>\ ]+@([^@\<\>\ ]+)\>$ ]] ||
   [[ ${BASH_REMATCH[1],,} =~ (^|\.)(example(\.(com|net|org))?|invalid|localhost|test)$ ]]; then
  echo "Name the package's maintainer: set DEBFULLNAME and DEBEMAIL (or INTERP_PACKAGE_MAINTAINER=\"Name <address>\");" \
       "got \"$maintainer\"" >&2
  exit 2
fi

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DINTERP_BUILD_TESTS=OFF -DINTERP_BUILD_BENCH=OFF -DINTERP_PACKAGE_MAINTAINER="$maintainer" >/dev/null
cmake --build build-package -j "$(nproc)" --target interpolation desktop_icons package_docs
mkdir -p dist
(cd build-package && cpack -G DEB -B "$PWD/../dist")
rm -rf dist/_CPack_Packages
lintian --fail-on error dist/interpolation_*.deb
ls -l dist/*.deb
