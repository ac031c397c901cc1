#!/bin/sh
# check-package.sh BUILD CONSUMER_SOURCE WORK LIBDIR GENERATOR CXX "CXXFLAGS"
# Installs BUILD into WORK/prefix, then builds CONSUMER_SOURCE against it with CMake
# (find_package) and with pkg-config, and runs both programs and the installed tool,
# with its XML module.
# Every header the install holds finds the project headers it includes there.
set -eu
build=$1 consumer=$2 work=$3 libdir=$4 generator=$5 cxx=$6 flags=$7
prefix=$work/prefix

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

missing=$(cd "$prefix/include" && grep -rhoE '^#include "[^"]+"' . | cut -d'"' -f2 | sort -u |
    while read -r header; do [ -e "$header" ] || echo "$header"; done)
if [ -n "$missing" ]; then
    echo "check-package: installed headers include headers that are not installed:" $missing
    exit 1
fi

cmake -S "$consumer" -B "$work/with-cmake" -G "$generator" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
    >"$work/configure.log"
cmake --build "$work/with-cmake" >"$work/build.log"
"$work/with-cmake/consumer"

# shellcheck disable=SC2046,SC2086 # the flags are lists of words
PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" \
    "$cxx" -std=c++17 $flags "$consumer/consumer.cpp" -o "$work/with-pkg-config" \
    $(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs xmlbuilder) \
    -Wl,-rpath,"$prefix/$libdir"
"$work/with-pkg-config"

[ -e "$prefix/$libdir/mxfxml/mxfxml-xml.so" ] ||
    { echo "check-package: no $libdir/mxfxml/mxfxml-xml.so, the tool's XML module"; exit 1; }
"$prefix/bin/mxfxml" --help >/dev/null ||
    { echo "check-package: the installed tool does not run its XML module"; exit 1; }
"$prefix/bin/mxfxml" --version
