#pragma once

// The first things a media engineer asks of a file's header metadata, gathered from
// a partition for `mxfxml info`: who wrote it, what its packages and tracks are
// (names, edit rates, durations, start timecodes) and what essence their descriptors
// describe. Values the file lacks stay empty; nothing here fails on odd metadata.

#include "Tessel/MetaMetadata/VersionlessLabel.h"
#include "XMLBuilder/API.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace mxfxml {

using Rational = Tessel::API::Rational;

struct IdentificationInfo {
    std::optional<std::string> company;
    std::optional<std::string> product;
    std::optional<std::string> version;        // VersionString
    std::optional<std::string> productVersion; // ProductVersion, "1.6.0.0.0"
    std::optional<std::string> date;           // ModificationDate, "2025-01-31 12:00:00.000"
    std::optional<std::string> generation;     // ThisGenerationUID
};

struct TimecodeInfo {
    std::int64_t startFrames = 0;
    std::uint32_t roundedBase = 0;
    bool dropFrame = false;
    std::string start; // "10:00:00:00" or "01:00:00;00"; empty for a base of 0
};

struct TrackInfo {
    std::string kind; // "picture", "sound", "timecode", "data", "descriptive metadata"
    std::optional<Tessel::MetaMetadata::LabelBytes> dataDefinition;
    std::optional<std::int64_t> trackID;
    std::optional<std::int64_t> trackNumber;
    std::optional<std::string> name;
    std::optional<Rational> editRate;
    std::optional<std::int64_t> duration; // of the track's sequence, in edit units
    std::optional<TimecodeInfo> timecode; // of a timecode track
};

struct DescriptorInfo {
    std::string set;  // the descriptor's set name, "CDCIEssenceDescriptor"
    std::string kind; // "picture", "sound", "data", "multiple" or empty
    std::optional<std::int64_t> linkedTrackID;
    std::optional<Tessel::MetaMetadata::LabelBytes> essenceContainer;
    std::optional<Tessel::MetaMetadata::LabelBytes> coding; // picture or sound coding
    std::optional<Rational> sampleRate;
    std::optional<std::int64_t> storedWidth, storedHeight, displayWidth, displayHeight;
    std::optional<Rational> aspectRatio;
    std::optional<std::string> frameLayout; // "FullFrame", "SeparateFields"...
    std::optional<Rational> audioSamplingRate;
    std::optional<std::int64_t> channels;
    std::optional<std::int64_t> bits;  // QuantizationBits or ComponentDepth
    std::vector<DescriptorInfo> parts; // a MultipleDescriptor's file descriptors
};

struct PackageInfo {
    std::string kind; // "material", "file", "physical" or "source"
    std::string set;  // "MaterialPackage", "SourcePackage"
    std::optional<std::string> name;
    std::optional<std::string> packageUID;
    std::vector<TrackInfo> tracks;
    std::optional<DescriptorInfo> descriptor;
};

struct PackagesReport {
    std::vector<IdentificationInfo> identifications;
    std::optional<Tessel::MetaMetadata::LabelBytes> operationalPattern; // the Preface's
    std::vector<Tessel::MetaMetadata::LabelBytes> essenceContainers;    // the Preface's
    std::vector<Tessel::MetaMetadata::LabelBytes> dmSchemes;
    std::vector<PackageInfo> packages; // material packages first, then in Preface order
};

// Walks from the first Preface of `partition` (an empty report when there is none).
// Throws nothing but std::bad_alloc.
PackagesReport describePackages(const Tessel::Metadata::PartitionMetadata& partition);

} // namespace mxfxml
