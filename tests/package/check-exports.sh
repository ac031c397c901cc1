#!/bin/sh
# check-exports.sh LIBRARY SONAME
# The shared library has the SONAME given and exports the names of the namespace
# Tessel only: the converter's entry points, none of its own workings.
set -eu
library=$1 soname=$2

readelf -d "$library" | grep -q "Library soname: \[$soname\]" ||
    { echo "check-exports: the SONAME is not $soname"; exit 1; }

# Mangled names in Tessel: nested names (const or not, function-local statics),
# guards, typeinfo and its name, vtables, VTTs and thunks.
in_tessel='^_Z(N|NK|ZN|ZNK|GVN|GVZN|GVZNK|TIN|TSN|TVN|TTN|Th[^_]*_N|Th[^_]*_NK|Tv[^_]*_N|Tv[^_]*_NK)6Tessel'
outside=$(nm -D --defined-only "$library" | cut -d' ' -f3- | grep -Ev "$in_tessel" || true)
if [ -n "$outside" ]; then
    echo "check-exports: names outside the namespace Tessel are exported:"
    printf '%s\n' "$outside" | head -20 | c++filt
    exit 1
fi
exported=$(nm -DC --defined-only "$library" | cut -d' ' -f3-)
for entry in 'Tessel::XMLBuilder::partition2XML(' \
    'Tessel::XML2Partition::getPartitionMetadataFromFile(' \
    'Tessel::XML2Partition::getPartitionMetadataFromBuffer(' \
    'Tessel::XML2Partition::getPartitionMetadataFromString(' \
    'Tessel::XMLBuilder::getNamespaceURI()' 'Tessel::XMLBuilder::partitionToXMLMutex' \
    'vtable for Tessel::ToXMLBaseTypeVisitor' 'vtable for Tessel::FromXMLElementVisitor'; do
    printf '%s\n' "$exported" | grep -qF "$entry" ||
        { echo "check-exports: $entry is not exported"; exit 1; }
done
for internal in 'readSignedDecimal' 'XML2PartitionImpl'; do
    if printf '%s\n' "$exported" | grep -qF "$internal"; then
        echo "check-exports: $internal is exported"
        exit 1
    fi
done
echo "check-exports: $(printf '%s\n' "$exported" | wc -l) names exported, all in Tessel"
