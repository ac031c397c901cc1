#!/bin/sh
# check-debian-package.sh BUILD WORK SONAME
# Makes the Debian package of BUILD with cpack, unpacks it into a scratch root and
# runs the tool from there, with its XML module; checks that the library, the module,
# the man page and the bash completion are in it.
set -eu
build=$1 work=$2 soname=$3

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1
package=$(ls "$work"/*.deb)
dpkg-deb --info "$package" | grep -q "Depends: .*libxerces-c" ||
    { echo "check-debian-package: no dependency on Xerces-C"; exit 1; }
dpkg-deb -x "$package" "$work/root"
for file in usr/lib/"$soname" usr/lib/mxfxml/mxfxml-xml.so usr/share/man/man1/mxfxml.1 \
    usr/share/bash-completion/completions/mxfxml usr/share/doc/XMLBuilder/LICENSE; do
    [ -e "$work/root/$file" ] || { echo "check-debian-package: no $file"; exit 1; }
done
"$work/root/usr/bin/mxfxml" --help >/dev/null ||
    { echo "check-debian-package: the tool does not run its XML module"; exit 1; }
"$work/root/usr/bin/mxfxml" --version
