#!/usr/bin/env bash
# CI, as root on a fresh Debian 12: builds the .deb, checks it with lintian,
# installs it with its dependencies, validates the installed desktop entry
# and metainfo, starts the installed program under Xvfb and looks up a word
# (tests/e2e/tst_installedprogram), removes the package and checks that
# nothing of it is left.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
[ "$(id -u)" -eq 0 ] || { echo "check-package: installs a package; run as root (CI)" >&2; exit 1; }

bash "$here/scripts/package.sh"
deb=$(ls -t "$build"/mirulan_*_amd64.deb | head -n 1)
# Errors fail; the warnings accepted are listed in the README (Install).
lintian --fail-on error --tag-display-limit 0 "$deb"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
app_id=$(dpkg-deb -c "$deb" | sed -n 's|.*\./usr/share/applications/\(.*\)\.desktop$|\1|p')
desktop-file-validate "/usr/share/applications/$app_id.desktop"
# --no-net: the screenshots' addresses are those of the build setting
# "website", which a build for testing leaves at a placeholder host.
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"

tried=0
(cd "$build" && MIRULAN_INSTALLED_PROGRAM=/usr/bin/mirulan \
   xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -R '^tst_installedprogram$' --timeout 600) || tried=$?

dpkg -r mirulan
if [ "$tried" -ne 0 ]; then
  echo "check-package: the installed program failed its end-to-end test" >&2
  exit 1
fi
left=$(ls -d /usr/libexec/mirulan /usr/share/mirulan /usr/share/doc/mirulan /usr/bin/mirulan 2>/dev/null || true)
if [ -n "$left" ]; then
  echo "check-package: dpkg -r left $left behind" >&2
  exit 1
fi
echo "check-package: $deb installed, looked up a word and was removed cleanly"
