#include "tools/commands/InfoReport.h"

#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "tools/labels/LabelTable.h"
#include "tools/metadata/Timecode.h"

#include <set>

namespace mxfxml {

namespace {

using Tessel::Metadata::PartitionMetadata;

bool isSetNamed(const MetadataSet& set, std::wstring_view name) {
    const auto* entry = set.metaMetadataSet();
    return entry != nullptr &&
           entry->property(Tessel::MetaMetadata::PropertyNames::XMLTagName) == name;
}

const MetadataSet* firstPreface(const PartitionMetadata& partition) {
    for (const MetadataSet* set : partition) {
        if (isSetNamed(*set, L"Preface"))
            return set;
    }
    return nullptr;
}

IdentificationInfo identificationOf(const MetadataSet& set) {
    IdentificationInfo info;
    info.company = textProperty(set, L"CompanyName");
    info.product = textProperty(set, L"ProductName");
    info.version = textProperty(set, L"VersionString");
    info.productVersion = propertyText(set, L"ProductVersion");
    info.date = propertyText(set, L"ModificationDate");
    info.generation = propertyText(set, L"ThisGenerationUID");
    return info;
}

std::optional<TimecodeInfo> timecodeOf(const MetadataSet& component) {
    const auto start = integerProperty(component, L"StartTimecode");
    const auto base = integerProperty(component, L"RoundedTimecodeBase");
    if (!start || !base || *base < 0)
        return std::nullopt;
    TimecodeInfo timecode;
    timecode.startFrames = *start;
    timecode.roundedBase = static_cast<std::uint32_t>(*base);
    timecode.dropFrame = integerProperty(component, L"DropFrame").value_or(0) != 0;
    timecode.start = timecodeText(timecode.startFrames, timecode.roundedBase, timecode.dropFrame);
    return timecode;
}

// The first timecode component of a track's sequence (or the sequence itself, which
// some writers make a TimecodeComponent).
std::optional<TimecodeInfo> trackTimecode(const MetadataSet& sequence) {
    if (isSetNamed(sequence, L"TimecodeComponent"))
        return timecodeOf(sequence);
    for (const MetadataSet* component : referencedSets(sequence, L"StructuralComponents")) {
        if (component != nullptr && isSetNamed(*component, L"TimecodeComponent"))
            return timecodeOf(*component);
    }
    return std::nullopt;
}

TrackInfo trackOf(const MetadataSet& track) {
    TrackInfo info;
    info.trackID = integerProperty(track, L"TrackID");
    info.trackNumber = integerProperty(track, L"TrackNumber");
    info.name = textProperty(track, L"TrackName");
    info.editRate = rationalProperty(track, L"EditRate");
    if (const MetadataSet* sequence = referencedSet(track, L"Sequence")) {
        info.dataDefinition = labelProperty(*sequence, L"DataDefinition");
        info.duration = integerProperty(*sequence, L"Duration");
        info.timecode = trackTimecode(*sequence);
    }
    if (info.dataDefinition)
        info.kind = std::string(trackKind(*info.dataDefinition));
    if (info.kind.empty() && info.timecode)
        info.kind = "timecode";
    return info;
}

std::optional<std::string> frameLayoutName(std::optional<std::int64_t> layout) {
    static const char* const names[] = {"FullFrame", "SeparateFields", "OneField", "MixedFields",
                                        "SegmentedFrame"};
    if (!layout)
        return std::nullopt;
    if (*layout >= 0 && *layout < static_cast<std::int64_t>(std::size(names)))
        return names[*layout];
    return "unknown (" + std::to_string(*layout) + ")";
}

std::string essenceKind(const MetadataSet& descriptor) {
    if (hasProperty(descriptor, L"SubDescriptorUIDs"))
        return "multiple";
    if (hasProperty(descriptor, L"PictureEssenceCoding"))
        return "picture";
    if (hasProperty(descriptor, L"AudioSamplingRate"))
        return "sound";
    if (hasProperty(descriptor, L"DataEssenceCoding"))
        return "data";
    return {};
}

// `seen` guards against a descriptor that lists itself among its parts.
DescriptorInfo descriptorOf(const MetadataSet& descriptor, std::set<const MetadataSet*>& seen) {
    DescriptorInfo info;
    info.set = setName(descriptor);
    info.kind = essenceKind(descriptor);
    info.linkedTrackID = integerProperty(descriptor, L"LinkedTrackID");
    info.essenceContainer = labelProperty(descriptor, L"EssenceContainer");
    info.coding = labelProperty(descriptor, L"PictureEssenceCoding");
    if (!info.coding)
        info.coding = labelProperty(descriptor, L"SoundEssenceCompression");
    if (!info.coding)
        info.coding = labelProperty(descriptor, L"DataEssenceCoding");
    info.sampleRate = rationalProperty(descriptor, L"SampleRate");
    info.storedWidth = integerProperty(descriptor, L"StoredWidth");
    info.storedHeight = integerProperty(descriptor, L"StoredHeight");
    info.displayWidth = integerProperty(descriptor, L"DisplayWidth");
    info.displayHeight = integerProperty(descriptor, L"DisplayHeight");
    info.aspectRatio = rationalProperty(descriptor, L"AspectRatio");
    info.frameLayout = frameLayoutName(integerProperty(descriptor, L"FrameLayout"));
    info.audioSamplingRate = rationalProperty(descriptor, L"AudioSamplingRate");
    info.channels = integerProperty(descriptor, L"ChannelCount");
    info.bits = integerProperty(descriptor, L"QuantizationBits");
    if (!info.bits)
        info.bits = integerProperty(descriptor, L"ComponentDepth");
    for (const MetadataSet* part : referencedSets(descriptor, L"SubDescriptorUIDs")) {
        if (part != nullptr && seen.insert(part).second)
            info.parts.push_back(descriptorOf(*part, seen));
    }
    return info;
}

std::string sourcePackageKind(const MetadataSet* descriptor) {
    if (descriptor == nullptr)
        return "source";
    if (hasProperty(*descriptor, L"EssenceContainer"))
        return "file";
    return "physical";
}

PackageInfo packageOf(const MetadataSet& package) {
    PackageInfo info;
    info.set = setName(package);
    info.name = textProperty(package, L"Name");
    info.packageUID = propertyText(package, L"PackageUID");
    for (const MetadataSet* track : referencedSets(package, L"Tracks")) {
        if (track != nullptr)
            info.tracks.push_back(trackOf(*track));
    }
    const MetadataSet* descriptor = referencedSet(package, L"Descriptor");
    info.kind =
        isSetNamed(package, L"MaterialPackage") ? "material" : sourcePackageKind(descriptor);
    if (descriptor != nullptr) {
        std::set<const MetadataSet*> seen{descriptor};
        info.descriptor = descriptorOf(*descriptor, seen);
    }
    return info;
}

} // namespace

PackagesReport describePackages(const PartitionMetadata& partition) {
    PackagesReport report;
    const MetadataSet* preface = firstPreface(partition);
    if (preface == nullptr)
        return report;
    for (const MetadataSet* identification : referencedSets(*preface, L"Identifications")) {
        if (identification != nullptr)
            report.identifications.push_back(identificationOf(*identification));
    }
    report.operationalPattern = labelProperty(*preface, L"OperationalPattern");
    report.essenceContainers = labelsProperty(*preface, L"EssenceContainers");
    report.dmSchemes = labelsProperty(*preface, L"DMSchemes");
    const MetadataSet* storage = referencedSet(*preface, L"ContentStorage");
    if (storage == nullptr)
        return report;
    std::vector<PackageInfo> sources;
    for (const MetadataSet* package : referencedSets(*storage, L"Packages")) {
        if (package == nullptr)
            continue;
        PackageInfo info = packageOf(*package);
        (info.kind == "material" ? report.packages : sources).push_back(std::move(info));
    }
    for (auto& source : sources)
        report.packages.push_back(std::move(source));
    return report;
}

} // namespace mxfxml
