#pragma once

// A small partition built by hand, the same on every call, that exercises every kind of
// set, element, value and reference the model knows. Tests of the model, the XML
// writer and the XML reader share it.
//
// Every set has a fixed InstanceUID: fixtureInstanceUID(n), n counting from 1 in
// creation order (so the document a writer makes of it is the same on every run).
// Creation order, and what each set holds:
//
//  1 preface              Preface: LastModifiedDate, Version 1.3, ObjectModelVersion,
//                         OperationalPattern, EssenceContainers and DMSchemes (batches of
//                         labels), IsRIPPresent; GenerationUID; Identifications [2];
//                         ContentStorage 3; PrimaryPackage (weak) 4; ApplicationPlugInObjects
//                         [22, the dark parsed group]
//  2 identification       Identification: texts, ProductVersion, ToolkitVersion, UUIDs,
//                         ModificationDate; invalid elements: a misplaced AudioRefLevel
//                         (Int8 -20), an unknown element with the dynamic tag ff01 that the
//                         primer maps to privateItemLabel() (bytes de ad be ef), an unknown
//                         element with the static tag 7f10 that nothing maps (byte 01)
//  3 contentStorage       ContentStorage: Packages [4, 14]; EssenceContainerData [an
//                         unverified strong reference to danglingUID(), a set that does not
//                         exist]
//  4 materialPackage      MaterialPackage: PackageUID, Name, dates; Tracks [5, 8, 11]
//  5 timecodeTrack        Track 1 "TC" → 6 timecodeSequence (Sequence) → [7 timecodeComponent]
//  7 timecodeComponent    TimecodeComponent: 25 fps, start 90000, no drop frame
//  8 materialTrack        Track 2 "V1" → 9 materialSequence → [10 materialSourceClip]
// 10 materialSourceClip   SourceClip to the source package, track 1
// 11 dmTrack              EventTrack 3 → 12 dmSequence → [13 dmSegment]
// 13 dmSegment            DMSegment: TrackIDs batch [2], EventComment; DMFramework 21
// 14 sourcePackage        SourcePackage: Tracks [15]; Descriptor 18
// 15 sourceTrack          Track 1 "V1" → 16 sourceSequence → [17 sourceSourceClip]
// 17 sourceSourceClip     SourceClip: zero source package (the end of the chain)
// 18 descriptor           RGBAEssenceDescriptor: Rational, UInt32, Int32, Array<Int32>,
//                         SignalStandard, Orientation, RGBALayout, DataValue...;
//                         Locators [20]; SubDescriptors [19]
// 19 subDescriptor        JPEG2000PictureSubDescriptor: UInt16/UInt32 sizes,
//                         Array<J2KPictureComponent>, J2KCodingStyleDefault,
//                         J2KQuantisationDefault, J2CLayout
// 20 locator              NetworkLocator: URLString
// 21 dmFramework          AS11CoreFramework (a descriptive set): titles, ShimVersion
//                         (VersionType), AudioTrackLayout, ClosedCaptionsPresent
// 22 darkParsedGroup      DarkParsedGroup (key darkParsedGroupKey(), BER octet count 4), as
//                         the MXF reader makes it: items 3c0a (its InstanceUID, 16 bytes)
//                         and ff02 (privateGroupItemLabel() in the primer; bytes 0a 0b 0c)
// --- reached by no strong reference from the Preface (the tail, 4 sets) ---
// 23 orphanLocator        NetworkLocator nobody references
// 24 cycleSequenceA       Sequence → [25]
// 25 cycleSequenceB       Sequence → [24 (a strong reference cycle), 26]
// 26 cycleFiller          Filler
//
// One dark set: key darkSetKey(), BER octet count 4, value bytes 0a ff.
//
// Serialisation order (calculateSerializationOrder(list, true, false)): 1 22 3 4 5 6
// 7 8 9 10 11 12 13 21 14 15 16 17 18 20 19 2, then the tail 23 24 25 26 (count 4). Every
// reference is resolved except the dangling one.

#include "Tessel/KLV/Key.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Tessel::TestSupport {

struct HandBuiltPartition {
    std::unique_ptr<Metadata::PartitionMetadata> partition;

    Metadata::MetadataSet* preface = nullptr;
    Metadata::MetadataSet* identification = nullptr;
    Metadata::MetadataSet* contentStorage = nullptr;
    Metadata::MetadataSet* materialPackage = nullptr;
    Metadata::MetadataSet* timecodeTrack = nullptr;
    Metadata::MetadataSet* timecodeSequence = nullptr;
    Metadata::MetadataSet* timecodeComponent = nullptr;
    Metadata::MetadataSet* materialTrack = nullptr;
    Metadata::MetadataSet* materialSequence = nullptr;
    Metadata::MetadataSet* materialSourceClip = nullptr;
    Metadata::MetadataSet* dmTrack = nullptr;
    Metadata::MetadataSet* dmSequence = nullptr;
    Metadata::MetadataSet* dmSegment = nullptr;
    Metadata::MetadataSet* sourcePackage = nullptr;
    Metadata::MetadataSet* sourceTrack = nullptr;
    Metadata::MetadataSet* sourceSequence = nullptr;
    Metadata::MetadataSet* sourceSourceClip = nullptr;
    Metadata::MetadataSet* descriptor = nullptr;
    Metadata::MetadataSet* subDescriptor = nullptr;
    Metadata::MetadataSet* locator = nullptr;
    Metadata::MetadataSet* dmFramework = nullptr;
    Metadata::MetadataSet* darkParsedGroup = nullptr;
    Metadata::MetadataSet* orphanLocator = nullptr;
    Metadata::MetadataSet* cycleSequenceA = nullptr;
    Metadata::MetadataSet* cycleSequenceB = nullptr;
    Metadata::MetadataSet* cycleFiller = nullptr;
    const Metadata::DarkMetadataSet* darkSet = nullptr;

    // The sets in creation order (the numbers above, from 1).
    std::vector<Metadata::MetadataSet*> sets() const;
};

// Builds the partition above on the built-in dictionary. Throws what the model throws
// should the dictionary no longer describe one of its sets or elements
// (std::logic_error naming it).
HandBuiltPartition buildHandBuiltPartition();

// The InstanceUID of the n-th set: a0.00.00.00.00.00.00.00.00.00.00.00.00.00.00.nn.
Types::UUID fixtureInstanceUID(std::size_t n);
// The target of the dangling reference: dd.dd....dd.
Types::UUID danglingUID();
// Key of the dark parsed group: 06.0e.2b.34.02.53.01.01.0e.7f.01.01.01.01.01.00.
const KLV::Key& darkParsedGroupKey();
// Key of the dark set: 06.0e.2b.34.01.01.01.01.0e.7f.02.00.00.00.00.00.
const KLV::Key& darkSetKey();
// Label the primer gives the unknown element ff01 of the Identification:
// 06.0e.2b.34.01.01.01.01.0e.7f.03.01.00.00.00.00.
const Types::UniversalLabel& privateItemLabel();
// Label the primer gives item ff02 of the dark parsed group:
// 06.0e.2b.34.01.01.01.01.0e.7f.03.02.00.00.00.00.
const Types::UniversalLabel& privateGroupItemLabel();

} // namespace Tessel::TestSupport
