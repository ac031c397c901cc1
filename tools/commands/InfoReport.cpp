/*
 * Builds the report by walking references down from the first Preface: identifications and labels
 * first, then the content storage, its packages, and each package's tracks and descriptor. The
 * lookup helpers come first and turn an API error into an empty result, so the functions after
 * them can ask a set for a property without first checking that its kind has it. References are
 * followed through one helper that drops unresolved targets, so later code handles only sets that
 * exist. Descriptors are the one recursive part and carry a record of the sets already visited.
 */
#include "tools/commands/InfoReport.h"

#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/API.h"
#include "tools/labels/LabelTable.h"
#include "tools/metadata/PropertyText.h"

#include <set>
#include <string_view>

namespace mxfxml {

namespace {

using Tessel::API::ConstSet;
using Tessel::Metadata::PartitionMetadata;

// The property's value as T; empty when the set's kind has no such property, it holds
// none, or it holds another form (a number outside T's range, a dangling reference).
template <typename T>
std::optional<T> property(const ConstSet& set, std::string_view name) {
    // Only the API's own error means "no value" here; any other exception, such as std::bad_alloc,
    // passes through to the caller.
    try {
        return set.get<T>(name);
    } catch (const Tessel::API::Error&) {
        return std::nullopt;
    }
}

// Whether the set's kind has a property of this name (with a value or not).
bool describes(const ConstSet& set, std::string_view name) {
    try {
        // The value is discarded: what counts is whether the lookup throws. The kind tests below
        // therefore depend on what the set's kind can hold, not on what this file filled in.
        set.value(name);
        return true;
    } catch (const Tessel::API::Error&) {
        return false;
    }
}

std::optional<Tessel::MetaMetadata::LabelBytes> label(const ConstSet& set, std::string_view name) {
    if (const auto found = property<Tessel::API::Label>(set, name))
        return found->bytes;
    return std::nullopt;
}

std::vector<Tessel::MetaMetadata::LabelBytes> labels(const ConstSet& set, std::string_view name) {
    std::vector<Tessel::MetaMetadata::LabelBytes> found;
    // value_or returns the vector by value, so the loop keeps it alive. Looping over the content
    // of the temporary optional instead would leave a dangling range before C++23. A missing
    // property gives an empty list.
    for (const auto& entry : property<std::vector<Tessel::API::Label>>(set, name).value_or(
             std::vector<Tessel::API::Label>{}))
        found.push_back(entry.bytes);
    return found;
}

// The sets a reference property (one or an array or batch) leads to, in order, without
// the dangling ones.
std::vector<ConstSet> referenced(const ConstSet& set, std::string_view name) {
    std::vector<ConstSet> targets;
    // Asking for the untyped Value lets one function serve both single references and arrays. The
    // pointers taken from it below point into this local, so it has to outlive the loop.
    const auto value = property<Tessel::API::Value>(set, name);
    if (!value)
        return targets;
    // Entries that are no set reference are skipped like those with a null target. Of three
    // entries whose second is dangling, the first and third are returned.
    const auto add = [&](const Tessel::API::Value& entry) {
        if (const auto* reference = entry.getIf<Tessel::API::SetReference>();
            reference != nullptr && reference->target != nullptr)
            targets.emplace_back(*reference->target);
    };
    if (const auto* entries = value->getIf<Tessel::API::Value::Array>()) {
        for (const auto& entry : *entries)
            add(entry);
    } else {
        add(*value);
    }
    return targets;
}

// Gives the first target that resolves, which need not be the first entry: if entry one dangles
// and entry two does not, the result is entry two.
std::optional<ConstSet> referencedSet(const ConstSet& set, std::string_view name) {
    std::vector<ConstSet> targets = referenced(set, name);
    return targets.empty() ? std::nullopt : std::optional<ConstSet>(targets.front());
}

std::optional<std::string> text(const ConstSet& set, std::wstring_view name) {
    return textProperty(set.model(), name);
}

std::optional<std::string> readable(const ConstSet& set, std::wstring_view name) {
    return propertyText(set.model(), name);
}

std::optional<std::int64_t> integer(const ConstSet& set, std::string_view name) {
    return property<std::int64_t>(set, name);
}

IdentificationInfo identificationOf(const ConstSet& set) {
    IdentificationInfo info;
    info.company = text(set, L"CompanyName");
    info.product = text(set, L"ProductName");
    info.version = text(set, L"VersionString");
    info.productVersion = readable(set, L"ProductVersion");
    info.date = readable(set, L"ModificationDate");
    info.generation = readable(set, L"ThisGenerationUID");
    return info;
}

std::optional<TimecodeInfo> timecodeOf(const ConstSet& component) {
    const auto start = integer(component, "StartTimecode");
    const auto base = integer(component, "RoundedTimecodeBase");
    // Both numbers are needed to form a timecode. A negative base is refused because the cast
    // below would wrap it, turning -1 into 4294967295; a base of 0 is let through.
    if (!start || !base || *base < 0)
        return std::nullopt;
    TimecodeInfo timecode;
    timecode.startFrames = *start;
    timecode.roundedBase = static_cast<std::uint32_t>(*base);
    // A component without a DropFrame value counts as non-drop.
    timecode.dropFrame = property<bool>(component, "DropFrame").value_or(false);
    timecode.start =
        Tessel::API::timecodeText(timecode.startFrames, timecode.roundedBase, timecode.dropFrame);
    return timecode;
}

// The first timecode component of a track's sequence (or the sequence itself, which
// some writers make a TimecodeComponent).
std::optional<TimecodeInfo> trackTimecode(const ConstSet& sequence) {
    if (sequence.kind() == "TimecodeComponent")
        return timecodeOf(sequence);
    for (const ConstSet& component : referenced(sequence, "StructuralComponents")) {
        // The search ends at the first timecode component even when timecodeOf finds it incomplete
        // and returns nothing; later components are not tried.
        if (component.kind() == "TimecodeComponent")
            return timecodeOf(component);
    }
    return std::nullopt;
}

TrackInfo trackOf(const ConstSet& track) {
    TrackInfo info;
    info.trackID = integer(track, "TrackID");
    info.trackNumber = integer(track, "TrackNumber");
    info.name = text(track, L"TrackName");
    info.editRate = property<Rational>(track, "EditRate");
    // The data definition, duration and timecode come from the sequence, not the track. If the
    // reference is missing or dangling, all three stay empty and so does the kind.
    if (const auto sequence = referencedSet(track, "Sequence")) {
        info.dataDefinition = label(*sequence, "DataDefinition");
        info.duration = integer(*sequence, "Duration");
        info.timecode = trackTimecode(*sequence);
    }
    if (info.dataDefinition)
        info.kind = std::string(trackKind(*info.dataDefinition));
    // The data definition has priority; the timecode decides only when there is no label or
    // trackKind has no name for it.
    if (info.kind.empty() && info.timecode)
        info.kind = "timecode";
    return info;
}

std::optional<std::string> frameLayoutName(std::optional<std::int64_t> layout) {
    // The position in this array is the FrameLayout value, so the order must not change. 1 gives
    // "SeparateFields"; 5 or -1 falls outside and gives "unknown (5)" or "unknown (-1)".
    static const char* const names[] = {"FullFrame", "SeparateFields", "OneField", "MixedFields",
                                        "SegmentedFrame"};
    if (!layout)
        return std::nullopt;
    if (*layout >= 0 && *layout < static_cast<std::int64_t>(std::size(names)))
        return names[*layout];
    return "unknown (" + std::to_string(*layout) + ")";
}

// Classifies by the properties the set's kind describes, so a picture descriptor whose coding is
// absent is still "picture". The first match wins, which puts "multiple" ahead of the rest.
std::string essenceKind(const ConstSet& descriptor) {
    if (describes(descriptor, "SubDescriptorUIDs"))
        return "multiple";
    if (describes(descriptor, "PictureEssenceCoding"))
        return "picture";
    if (describes(descriptor, "AudioSamplingRate"))
        return "sound";
    if (describes(descriptor, "DataEssenceCoding"))
        return "data";
    return {};
}

// `seen` guards against a descriptor that lists itself among its parts.
DescriptorInfo descriptorOf(const ConstSet& descriptor,
                            std::set<const Tessel::Metadata::MetadataSet*>& seen) {
    DescriptorInfo info;
    info.set = setName(descriptor.model());
    info.kind = essenceKind(descriptor);
    info.linkedTrackID = integer(descriptor, "LinkedTrackID");
    info.essenceContainer = label(descriptor, "EssenceContainer");
    // The first of the three coding properties that holds a label is kept, picture before sound
    // before data.
    info.coding = label(descriptor, "PictureEssenceCoding");
    if (!info.coding)
        info.coding = label(descriptor, "SoundEssenceCompression");
    if (!info.coding)
        info.coding = label(descriptor, "DataEssenceCoding");
    info.sampleRate = property<Rational>(descriptor, "SampleRate");
    info.storedWidth = integer(descriptor, "StoredWidth");
    info.storedHeight = integer(descriptor, "StoredHeight");
    info.displayWidth = integer(descriptor, "DisplayWidth");
    info.displayHeight = integer(descriptor, "DisplayHeight");
    info.aspectRatio = property<Rational>(descriptor, "AspectRatio");
    info.frameLayout = frameLayoutName(integer(descriptor, "FrameLayout"));
    info.audioSamplingRate = property<Rational>(descriptor, "AudioSamplingRate");
    info.channels = integer(descriptor, "ChannelCount");
    info.bits = integer(descriptor, "QuantizationBits");
    // ComponentDepth is read only when QuantizationBits gave nothing, so one field serves both
    // sound and picture descriptors.
    if (!info.bits)
        info.bits = integer(descriptor, "ComponentDepth");
    for (const ConstSet& part : referenced(descriptor, "SubDescriptorUIDs")) {
        // The part is recorded before the recursion, which is what ends a cycle: with A listing B
        // and B listing A, the second visit to A fails to insert. As the set is shared by the
        // whole tree, a part referenced twice is listed once, where it is first met. Keys are
        // model addresses, so separate ConstSet objects for one set count as the same.
        if (seen.insert(&part.model()).second)
            info.parts.push_back(descriptorOf(part, seen));
    }
    return info;
}

// A descriptor reference that dangles arrives here as empty too, and gives "source" just as a
// missing one does.
std::string sourcePackageKind(const std::optional<ConstSet>& descriptor) {
    if (!descriptor)
        return "source";
    if (describes(*descriptor, "EssenceContainer"))
        return "file";
    return "physical";
}

PackageInfo packageOf(const ConstSet& package) {
    PackageInfo info;
    info.set = setName(package.model());
    info.name = text(package, L"Name");
    info.packageUID = readable(package, L"PackageUID");
    for (const ConstSet& track : referenced(package, "Tracks"))
        info.tracks.push_back(trackOf(track));
    const auto descriptor = referencedSet(package, "Descriptor");
    info.kind = package.kind() == "MaterialPackage" ? "material" : sourcePackageKind(descriptor);
    if (descriptor) {
        // Starts with the root descriptor, so that a part leading back to it is dropped.
        std::set<const Tessel::Metadata::MetadataSet*> seen{&descriptor->model()};
        info.descriptor = descriptorOf(*descriptor, seen);
    }
    return info;
}

} // namespace

PackagesReport describePackages(const PartitionMetadata& partition) {
    PackagesReport report;
    std::optional<ConstSet> preface;
    for (const Tessel::Metadata::MetadataSet* set : partition) {
        if (ConstSet(*set).kind() == "Preface") {
            preface.emplace(*set);
            break;
        }
    }
    if (!preface)
        return report;
    for (const ConstSet& identification : referenced(*preface, "Identifications"))
        report.identifications.push_back(identificationOf(identification));
    report.operationalPattern = label(*preface, "OperationalPattern");
    report.essenceContainers = labels(*preface, "EssenceContainers");
    report.dmSchemes = labels(*preface, "DMSchemes");
    const auto storage = referencedSet(*preface, "ContentStorage");
    // Returns what has been gathered so far: identifications and labels are reported even when no
    // package can be reached.
    if (!storage)
        return report;
    // Sources wait in their own list so that material packages come first while each group keeps
    // its order: source A, material M, source B becomes M, A, B.
    std::vector<PackageInfo> sources;
    for (const ConstSet& package : referenced(*storage, "Packages")) {
        // The kind is read to choose the list before push_back moves the content out; std::move by
        // itself is only a cast.
        PackageInfo info = packageOf(package);
        (info.kind == "material" ? report.packages : sources).push_back(std::move(info));
    }
    for (auto& source : sources)
        report.packages.push_back(std::move(source));
    return report;
}

} // namespace mxfxml
