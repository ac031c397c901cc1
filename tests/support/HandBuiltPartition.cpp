/*
 * Creates a fixed graph of metadata sets in two passes: the sets are made first, in one set order,
 * then filled with values and linked by reference. A Builder owns the partition meanwhile and
 * numbers the sets; a set's number goes into its InstanceUID, so creation order is part of the
 * result. As linking follows creation, references may point forward or form a cycle. Invalid
 * elements, a parsed group, a dangling reference and a dark set go in by routes of their own. The
 * finished partition then moves into a HandBuiltPartition, whose raw pointers lead to objects
 * inside it.
 */
#include "tests/support/HandBuiltPartition.h"

#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/J2KCodingStyleDefault.h"
#include "Tessel/Types/J2KPictureComponent.h"
#include "Tessel/Types/J2KQuantisationDefault.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/Orientation.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/SignalStandard.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UMID32.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/VersionType.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Tessel::TestSupport {

namespace {

using Metadata::MetadataSet;

Types::UniversalLabel label(const wchar_t* text) {
    return Types::UniversalLabel(text);
}

KLV::Key key(const wchar_t* text) {
    return KLV::Key(text);
}

// Cuts each wide character down to a char, which keeps ASCII only. That is enough for the keys and
// tag names quoted in exception messages.
std::string narrow(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}

// Builds the sets; each step names elements by their dictionary "XMLTagName".
class Builder {
public:
    Builder()
        : partition_(std::make_unique<Metadata::PartitionMetadata>(
              MetaMetadata::Dictionary::createDefault())) {}

    // A new set of the key, given the next fixture InstanceUID.
    MetadataSet* create(const wchar_t* keyText) {
        // A null result is taken to mean that the dictionary has no set for this key, and the text
        // of the key goes into the exception.
        MetadataSet* set = partition_->createMetadataSet(key(keyText));
        if (!set)
            throw std::logic_error("the dictionary does not describe the key " + narrow(keyText));
        // Counting comes before the UID is made, so numbers start at 1: the first set gets a0…01,
        // not a0…00.
        ++created_;
        give<Types::UUID>(*set, L"InstanceUID", fixtureInstanceUID(created_));
        return set;
    }

    // Constructs a Value from the arguments and hands its ownership to the element. Value cannot
    // be deduced, so callers spell it out; a tag name the set lacks ends in the exception of as().
    template <typename Value, typename... Arguments>
    void give(MetadataSet& set, std::wstring_view tagName, Arguments&&... arguments) {
        as<Metadata::SimpleElement>(set, tagName)
            .set(std::make_unique<Value>(std::forward<Arguments>(arguments)...));
    }

    // Adds one item per call, so a batch is built by repeated calls with the same tag name.
    template <typename Item, typename... Arguments>
    void appendItem(MetadataSet& set, std::wstring_view tagName, Arguments&&... arguments) {
        as<Metadata::CollectionElement>(set, tagName)
            .append(std::make_unique<Item>(std::forward<Arguments>(arguments)...));
    }

    // Takes a set that already exists, which is why buildHandBuiltPartition() creates all sets
    // before it links them.
    void refer(MetadataSet& set, std::wstring_view tagName, MetadataSet* target) {
        as<Metadata::ReferenceElement>(set, tagName).set(target);
    }

    // Appends the targets in the order of the list. The element is looked up once, before the
    // loop, so a wrong tag name throws before anything is appended.
    void referAll(MetadataSet& set, std::wstring_view tagName,
                  std::initializer_list<MetadataSet*> targets) {
        auto& element = as<Metadata::CollectionReferenceElement>(set, tagName);
        for (MetadataSet* target : targets)
            element.append(target);
    }

    Metadata::PartitionMetadata& partition() { return *partition_; }
    // Must be the last use of the partition through this builder: afterwards partition_ is null
    // and partition() or create() would dereference it.
    std::unique_ptr<Metadata::PartitionMetadata> release() { return std::move(partition_); }
    std::size_t created() const { return created_; }
    // Keeps the numbering in step for a set that was not made by create(), so that the next one
    // does not get the same InstanceUID.
    void countParsedSet() { ++created_; }

    // Searches the elements the set already holds and adds none. Both the tag name and the C++
    // type have to match; an element with the right name but another type is passed over. Failure
    // throws instead of returning null, so callers can use the result directly.
    template <typename Kind>
    static Kind& as(MetadataSet& set, std::wstring_view tagName) {
        for (auto it = set.begin(); it != set.end(); ++it)
            if ((*it)->metaElement()->property(L"XMLTagName") == tagName)
                if (auto* element = dynamic_cast<Kind*>(*it))
                    return *element;
        throw std::logic_error("no element " + narrow(tagName) + " of the expected kind in " +
                               narrow(set.metaMetadataSet()->property(L"XMLTagName")));
    }

private:
    // Sole owner until release(). Moving the pointer out does not move the partition itself, so
    // set pointers handed out earlier stay valid.
    std::unique_ptr<Metadata::PartitionMetadata> partition_;
    std::size_t created_ = 0;
};

// The set keys stay text because create() both parses them and quotes them in its exception.
const wchar_t* const prefaceKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00";
const wchar_t* const identificationKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.30.00";
const wchar_t* const contentStorageKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.18.00";
const wchar_t* const materialPackageKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.36.00";
const wchar_t* const sourcePackageKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.37.00";
const wchar_t* const trackKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.3b.00";
const wchar_t* const eventTrackKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.39.00";
const wchar_t* const sequenceKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.0f.00";
const wchar_t* const sourceClipKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.11.00";
const wchar_t* const timecodeComponentKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.14.00";
const wchar_t* const fillerKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.09.00";
const wchar_t* const dmSegmentKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.41.00";
const wchar_t* const rgbaDescriptorKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.29.00";
const wchar_t* const jpeg2000SubDescriptorKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.5a.00";
const wchar_t* const networkLocatorKey = L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.32.00";
const wchar_t* const as11CoreFrameworkKey = L"06.0e.2b.34.02.53.01.01.0d.01.07.01.0b.01.01.00";

// A sequence and the components in it are given the same data definition: picture for source clips
// and the filler, timecode for the timecode component, descriptive for the segment.
const wchar_t* const pictureDataDefinition = L"06.0e.2b.34.04.01.01.01.01.03.02.02.01.00.00.00";
const wchar_t* const timecodeDataDefinition = L"06.0e.2b.34.04.01.01.01.01.03.02.01.01.00.00.00";
const wchar_t* const descriptiveDataDefinition = L"06.0e.2b.34.04.01.01.01.01.03.02.01.10.00.00.00";
const wchar_t* const jpeg2000Container = L"06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.01.00";

// A constant rather than the current time, so that the same partition results on every run.
const Types::Timestamp fixtureDate(2026, 12, 22, 17, 30, 0, 0);
// At 25 units per second, the duration of 250 used throughout stands for 10 seconds.
const Types::Rational editRate(25, 1);

// The two packages differ in the last byte only. The braces fill the first 16 of the 32 bytes and
// the rest start as zero.
Types::UMID32 packageUMID(std::uint8_t last) {
    Types::UMID32::Bytes bytes{0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05,
                               0x01, 0x01, 0x0d, 0x20, 0x13, 0x00, 0x00, 0x00};
    bytes[31] = last;
    return Types::UMID32(bytes);
}

// Sets only what both kinds of track share. The edit rate is left to the caller, as the event
// track has it under another tag name, and the sequence is linked later.
MetadataSet* track(Builder& build, const wchar_t* keyText, std::uint32_t id, const wchar_t* name) {
    MetadataSet* set = build.create(keyText);
    build.give<Types::UInt32>(*set, L"TrackID", id);
    build.give<Types::UTF16String>(*set, L"TrackName", name);
    build.give<Types::UInt32>(*set, L"TrackNumber", 0u);
    return set;
}

// The components are not passed in, since they are created after the sequence and linked in the
// second pass.
MetadataSet* sequence(Builder& build, const wchar_t* dataDefinition, std::int64_t duration) {
    MetadataSet* set = build.create(sequenceKey);
    build.give<Types::UniversalLabel>(*set, L"DataDefinition", label(dataDefinition));
    build.give<Types::Length>(*set, L"Duration", duration);
    return set;
}

// Names its source by UMID and track number, plain values rather than a set reference. The clip
// can therefore be complete before the package it points to has been filled.
MetadataSet* sourceClip(Builder& build, const Types::UMID32& package, std::uint32_t trackID) {
    MetadataSet* set = build.create(sourceClipKey);
    build.give<Types::UniversalLabel>(*set, L"DataDefinition", label(pictureDataDefinition));
    build.give<Types::Length>(*set, L"Duration", 250);
    build.give<Types::Position>(*set, L"StartPosition", 0);
    build.give<Types::UMID32>(*set, L"SourcePackageID", package);
    build.give<Types::UInt32>(*set, L"SourceTrackID", trackID);
    return set;
}

MetadataSet* networkLocator(Builder& build, const wchar_t* url) {
    MetadataSet* set = build.create(networkLocatorKey);
    build.give<Types::UTF16String>(*set, L"URLString", url);
    return set;
}

// Fills in plain values only; the references of the Preface are linked by the caller.
void fillPreface(Builder& build, MetadataSet& set) {
    // The same UID as ThisGenerationUID in fillIdentification(), which ties the two sets together
    // by value. 0xff lies above the 26 set numbers, so it equals no InstanceUID here.
    build.give<Types::UUID>(set, L"GenerationUID", fixtureInstanceUID(0xff));
    build.give<Types::Timestamp>(set, L"LastModifiedDate", fixtureDate);
    build.give<Types::VersionType>(set, L"Version", 1, 3);
    build.give<Types::UInt32>(set, L"ObjectModelVersion", 1u);
    build.give<Types::UniversalLabel>(set, L"OperationalPattern",
                                      label(L"06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.09.00"));
    // The same label as EssenceContainer of the descriptor; change both together.
    build.appendItem<Types::UniversalLabel>(set, L"EssenceContainers", label(jpeg2000Container));
    build.appendItem<Types::UniversalLabel>(
        set, L"DMSchemes", label(L"06.0e.2b.34.04.01.01.01.0d.01.07.01.0b.01.00.00"));
    build.give<Types::Boolean>(set, L"IsRIPPresent", true);
}

// Gives the regular values first, then adds three elements that do not belong in the set, one for
// each reason: misplaced, label not in the dictionary, tag not in the primer.
void fillIdentification(Builder& build, MetadataSet& set) {
    build.give<Types::UUID>(set, L"ThisGenerationUID", fixtureInstanceUID(0xff));
    build.give<Types::UTF16String>(set, L"CompanyName", L"Tessel");
    build.give<Types::UTF16String>(set, L"ProductName", L"Hand-built partition");
    build.give<Types::ProductVersion>(set, L"ProductVersion", 1, 2, 3, 4,
                                      Types::ProductVersion::ReleaseVersion::Released);
    build.give<Types::UTF16String>(set, L"VersionString", L"1.2.3");
    build.give<Types::UniversalLabel>(set, L"ProductUID",
                                      label(L"0c.0d.0e.0f.00.01.02.03.04.05.06.07.08.09.0a.0b"));
    build.give<Types::Timestamp>(set, L"ModificationDate", fixtureDate);
    build.give<Types::ProductVersion>(set, L"ToolkitVersion", 0, 9, 0, 0,
                                      Types::ProductVersion::ReleaseVersion::Beta);
    build.give<Types::UTF16String>(set, L"Platform", L"Linux");

    Metadata::PartitionMetadata& partition = build.partition();
    // The attribute is looked up in the dictionary itself, because a misplaced attribute is one
    // that is described but not as part of this set. Should the lookup fail, the test below stops
    // the build with a clear message.
    const auto audioRefLevel = partition.partitionDictionary().dictionary()->findMetaElement(
        label(L"06.0e.2b.34.01.01.01.01.04.02.01.01.03.00.00.00"));
    if (!audioRefLevel)
        throw std::logic_error("the dictionary does not describe AudioRefLevel");
    // The cast is to a reference, so an element that is not a simple one raises std::bad_cast here
    // instead of leaving a null pointer.
    dynamic_cast<Metadata::SimpleElement&>(
        *set.createInvalidElement(Metadata::Element::MetaAttributePointer(
            new MetaMetadata::MisplacedAttribute(audioRefLevel))))
        .set(std::make_unique<Types::Int8>(-20));

    // This primer entry is what makes LabelNotInDictionary the fitting reason below: tag ff01
    // leads to a label, and only the label is unknown.
    partition.partitionDictionary().addEntry(Types::LocalTag(0xff01), privateItemLabel());
    const std::uint8_t privateBytes[] = {0xde, 0xad, 0xbe, 0xef};
    dynamic_cast<Metadata::SimpleElement&>(
        *set.createInvalidElement(
            Metadata::Element::MetaAttributePointer(new MetaMetadata::UnknownAttribute(
                Types::LocalTag(0xff01), MetaMetadata::UnknownAttribute::LabelNotInDictionary))))
        .set(std::make_unique<Types::Unknown>(privateBytes, sizeof privateBytes));
    // Tag 7f10 deliberately gets no addEntry() call. With one, the reason TagNotInPrimer would no
    // longer be true.
    const std::uint8_t staticTagByte[] = {0x01};
    dynamic_cast<Metadata::SimpleElement&>(
        *set.createInvalidElement(
            Metadata::Element::MetaAttributePointer(new MetaMetadata::UnknownAttribute(
                Types::LocalTag(0x7f10), MetaMetadata::UnknownAttribute::TagNotInPrimer))))
        .set(std::make_unique<Types::Unknown>(staticTagByte, sizeof staticTagByte));
}

// The UMID has to be the one the source clips carry: sourceUMID goes both here and into
// materialSourceClip, which is how the clip finds its package.
void fillPackage(Builder& build, MetadataSet& set, const Types::UMID32& umid, const wchar_t* name) {
    build.give<Types::UMID32>(set, L"PackageUID", umid);
    build.give<Types::UTF16String>(set, L"Name", name);
    build.give<Types::Timestamp>(set, L"PackageModifiedDate", fixtureDate);
    build.give<Types::Timestamp>(set, L"PackageCreationDate", fixtureDate);
}

// Uses many value types in one set, so that each has an element to be written and read back. The
// locator and sub-descriptor are linked by the caller.
void fillDescriptor(Builder& build, MetadataSet& set) {
    build.give<Types::Rational>(set, L"SampleRate", editRate);
    build.give<Types::Length>(set, L"ContainerDuration", 250);
    build.give<Types::UniversalLabel>(set, L"EssenceContainer", label(jpeg2000Container));
    build.give<Types::UInt32>(set, L"LinkedTrackID", 1u);
    // Height and width agree with Ysiz and Xsiz in fillSubDescriptor().
    build.give<Types::UInt32>(set, L"StoredHeight", 1080u);
    build.give<Types::UInt32>(set, L"StoredWidth", 1920u);
    build.give<Types::Int32>(set, L"SampledXOffset", -8);
    build.give<Types::UInt8>(set, L"FrameLayout", std::uint8_t{0});
    // Two calls make one batch holding 42 and 0.
    build.appendItem<Types::Int32>(set, L"VideoLineMap", 42);
    build.appendItem<Types::Int32>(set, L"VideoLineMap", 0);
    build.give<Types::Rational>(set, L"AspectRatio", 16, 9);
    build.give<Types::SignalStandard>(set, L"SignalStandard", std::uint8_t{4});
    build.give<Types::Orientation>(set, L"ScanningDirection", std::uint8_t{0});
    Types::RGBALayout layout;
    // The first argument is the slot in the layout, followed by the component code and its depth
    // in bits.
    layout.set(0, {'R', 8});
    layout.set(1, {'G', 8});
    layout.set(2, {'B', 8});
    build.give<Types::RGBALayout>(set, L"PixelLayout", layout);
    const std::uint8_t palette[] = {0x00, 0x7f, 0xff};
    build.give<Types::DataValue>(set, L"Palette", palette, sizeof palette);
}

void fillSubDescriptor(Builder& build, MetadataSet& set) {
    build.give<Types::UInt16>(set, L"Rsiz", std::uint16_t{0x0307});
    // The tile gets the same size as the image and all offsets are zero, so the picture is one
    // tile of 1920 by 1080.
    for (const wchar_t* size : {L"Xsiz", L"XTsiz"})
        build.give<Types::UInt32>(set, size, 1920u);
    for (const wchar_t* size : {L"Ysiz", L"YTsiz"})
        build.give<Types::UInt32>(set, size, 1080u);
    for (const wchar_t* offset : {L"XOsiz", L"YOsiz", L"XTOsiz", L"YTOsiz"})
        build.give<Types::UInt32>(set, offset, 0u);
    // Has to equal the number of PictureComponentSizing items appended below, three.
    build.give<Types::UInt16>(set, L"Csiz", std::uint16_t{3});
    // JPEG 2000 stores the bit depth less one, so 0x09 means 10 bits, in line with J2CLayout
    // below. The second and third components have a horizontal step of 2, that is 960 samples for
    // a width of 1920.
    build.appendItem<Types::J2KPictureComponent>(set, L"PictureComponentSizing", 0x09, 1, 1);
    build.appendItem<Types::J2KPictureComponent>(set, L"PictureComponentSizing", 0x09, 2, 1);
    build.appendItem<Types::J2KPictureComponent>(set, L"PictureComponentSizing", 0x09, 2, 1);
    // The trailing parameters vary in length, so they are passed as a pointer and a byte count, 5
    // here and 4 for spqcd.
    const std::uint8_t spcod[] = {0x05, 0x04, 0x04, 0x00, 0x01};
    build.give<Types::J2KCodingStyleDefault>(set, L"CodingStyleDefault", 0x01, 0x00010001u, spcod,
                                             sizeof spcod);
    const std::uint8_t spqcd[] = {0x40, 0x48, 0x48, 0x50};
    build.give<Types::J2KQuantisationDefault>(set, L"QuantizationDefault", 0x22, spqcd,
                                              sizeof spqcd);
    Types::RGBALayout layout;
    layout.set(0, {'Y', 10});
    layout.set(1, {'U', 10});
    layout.set(2, {'V', 10});
    build.give<Types::RGBALayout>(set, L"J2CLayout", layout);
}

// The set belongs to a descriptive scheme, yet its elements are found by tag name through give()
// just like the structural ones.
void fillFramework(Builder& build, MetadataSet& set) {
    build.give<Types::UTF16String>(set, L"AS11SeriesTitle", L"Series");
    build.give<Types::UTF16String>(set, L"AS11ProgrammeTitle", L"Programme");
    build.give<Types::UTF16String>(set, L"AS11EpisodeTitleNumber", L"Episode 1");
    build.give<Types::UTF16String>(set, L"AS11ShimName", L"UK DPP HD");
    build.give<Types::VersionType>(set, L"AS11ShimVersion", 1, 1);
    build.give<Types::UInt8>(set, L"AS11AudioTrackLayout", std::uint8_t{0});
    build.give<Types::UTF16String>(set, L"AS11PrimaryAudioLanguage", L"eng");
    build.give<Types::Boolean>(set, L"AS11ClosedCaptionsPresent", false);
}

// A set the dictionary does not describe, as the MXF reader adds one it parsed.
MetadataSet* darkParsedGroup(Builder& build) {
    Metadata::PartitionMetadata& partition = build.partition();
    // Only ff02 is entered here. Its label is a private one, so the item has a name in the primer
    // but no description in the dictionary.
    partition.partitionDictionary().addEntry(Types::LocalTag(0xff02), privateGroupItemLabel());
    // create() would throw for this key, so the set is made by the call meant for parsed input; 4
    // is the BER octet count.
    MetadataSet* set = partition.createParsedMetadataSet(darkParsedGroupKey(), 4);
    // Has to come before created() is read: the count goes from 21 to 22, and the UID ends in
    // 0x16.
    build.countParsedSet();
    const auto uid = fixtureInstanceUID(build.created());
    // With no described elements for give() to find, the InstanceUID goes in as 16 raw bytes under
    // its local tag.
    set->addParsedItem(0x3c0a, uid.bytes().data(), uid.bytes().size());
    const std::uint8_t item[] = {0x0a, 0x0b, 0x0c};
    set->addParsedItem(0xff02, item, sizeof item);
    return set;
}

} // namespace

// Has to follow the creation order in buildHandBuiltPartition(): the set at index i has
// fixtureInstanceUID(i + 1), so index 21 is darkParsedGroup with number 22. The dark set is left
// out, being of another type and without a number.
std::vector<Metadata::MetadataSet*> HandBuiltPartition::sets() const {
    return {preface,          identification,     contentStorage,    materialPackage,
            timecodeTrack,    timecodeSequence,   timecodeComponent, materialTrack,
            materialSequence, materialSourceClip, dmTrack,           dmSequence,
            dmSegment,        sourcePackage,      sourceTrack,       sourceSequence,
            sourceSourceClip, descriptor,         subDescriptor,     locator,
            dmFramework,      darkParsedGroup,    orphanLocator,     cycleSequenceA,
            cycleSequenceB,   cycleFiller};
}

// If any step throws, the Builder still owns the partition and frees it, and no half-built result
// gets out.
HandBuiltPartition buildHandBuiltPartition() {
    Builder build;
    HandBuiltPartition p;
    // Made up front because the source clip needs the UMID of the source package long before that
    // package is filled.
    const Types::UMID32 materialUMID = packageUMID(0x01);
    const Types::UMID32 sourceUMID = packageUMID(0x02);

    // The order of these creations fixes the InstanceUIDs. A set inserted in the middle shifts the
    // number of each later one, so sets() and the table in the header must change with it; adding
    // at the end avoids the shift.
    p.preface = build.create(prefaceKey);
    p.identification = build.create(identificationKey);
    p.contentStorage = build.create(contentStorageKey);
    p.materialPackage = build.create(materialPackageKey);
    p.timecodeTrack = track(build, trackKey, 1, L"TC");
    p.timecodeSequence = sequence(build, timecodeDataDefinition, 250);
    p.timecodeComponent = build.create(timecodeComponentKey);
    p.materialTrack = track(build, trackKey, 2, L"V1");
    p.materialSequence = sequence(build, pictureDataDefinition, 250);
    p.materialSourceClip = sourceClip(build, sourceUMID, 1);
    p.dmTrack = track(build, eventTrackKey, 3, L"DM");
    p.dmSequence = sequence(build, descriptiveDataDefinition, 250);
    p.dmSegment = build.create(dmSegmentKey);
    p.sourcePackage = build.create(sourcePackageKey);
    p.sourceTrack = track(build, trackKey, 1, L"V1");
    p.sourceSequence = sequence(build, pictureDataDefinition, 250);
    // A default UMID and track 0 name no package, which ends the chain from material to source.
    p.sourceSourceClip = sourceClip(build, Types::UMID32(), 0);
    p.descriptor = build.create(rgbaDescriptorKey);
    p.subDescriptor = build.create(jpeg2000SubDescriptorKey);
    p.locator = networkLocator(build, L"file:///media/picture.j2c");
    p.dmFramework = build.create(as11CoreFrameworkKey);
    p.darkParsedGroup = darkParsedGroup(build);
    p.orphanLocator = networkLocator(build, L"file:///nowhere");
    // Zero duration, unlike the 250 elsewhere, as this pair holds no real content.
    p.cycleSequenceA = sequence(build, pictureDataDefinition, 0);
    p.cycleSequenceB = sequence(build, pictureDataDefinition, 0);
    p.cycleFiller = build.create(fillerKey);

    // From here on no numbered set is created, so steps may be reordered without changing an
    // InstanceUID.
    fillPreface(build, *p.preface);
    build.referAll(*p.preface, L"Identifications", {p.identification});
    build.refer(*p.preface, L"ContentStorage", p.contentStorage);
    build.refer(*p.preface, L"PrimaryPackage", p.materialPackage);
    // This link makes the parsed group reachable from the Preface; without it the group would join
    // the unreferenced tail.
    build.referAll(*p.preface, L"ApplicationPlugInObjects", {p.darkParsedGroup});
    fillIdentification(build, *p.identification);

    build.referAll(*p.contentStorage, L"Packages", {p.materialPackage, p.sourcePackage});
    // referAll() needs an existing target set, and this reference must have none. It is therefore
    // built from a bare UID, whose dd bytes match no fixture UID, as those start with a0.
    Builder::as<Metadata::CollectionReferenceElement>(*p.contentStorage, L"EssenceContainerData")
        .appendUnverifiedReference(std::make_unique<Types::StrongReference>(danglingUID()));

    fillPackage(build, *p.materialPackage, materialUMID, L"Material");
    build.referAll(*p.materialPackage, L"Tracks", {p.timecodeTrack, p.materialTrack, p.dmTrack});
    // The event track is absent: it takes EventEditRate below instead of EditRate, and gets no
    // Origin.
    for (MetadataSet* set : {p.timecodeTrack, p.materialTrack, p.sourceTrack}) {
        build.give<Types::Rational>(*set, L"EditRate", editRate);
        build.give<Types::Position>(*set, L"Origin", 0);
    }
    build.give<Types::Rational>(*p.dmTrack, L"EventEditRate", editRate);
    build.refer(*p.timecodeTrack, L"Sequence", p.timecodeSequence);
    build.referAll(*p.timecodeSequence, L"StructuralComponents", {p.timecodeComponent});
    build.give<Types::UniversalLabel>(*p.timecodeComponent, L"DataDefinition",
                                      label(timecodeDataDefinition));
    build.give<Types::Length>(*p.timecodeComponent, L"Duration", 250);
    // 90000 frames at the base of 25 are 3600 seconds, so the timecode starts at 01:00:00:00.
    build.give<Types::Position>(*p.timecodeComponent, L"StartTimecode", 90000);
    build.give<Types::UInt16>(*p.timecodeComponent, L"RoundedTimecodeBase", std::uint16_t{25});
    build.give<Types::Boolean>(*p.timecodeComponent, L"DropFrame", false);
    build.refer(*p.materialTrack, L"Sequence", p.materialSequence);
    build.referAll(*p.materialSequence, L"StructuralComponents", {p.materialSourceClip});
    build.refer(*p.dmTrack, L"Sequence", p.dmSequence);
    build.referAll(*p.dmSequence, L"StructuralComponents", {p.dmSegment});
    build.give<Types::UniversalLabel>(*p.dmSegment, L"DataDefinition",
                                      label(descriptiveDataDefinition));
    build.give<Types::Length>(*p.dmSegment, L"Duration", 250);
    // A track number, not a set number: 2 is the TrackID of materialTrack, the picture track the
    // segment describes.
    build.appendItem<Types::UInt32>(*p.dmSegment, L"TrackIDs", 2u);
    build.give<Types::Position>(*p.dmSegment, L"EventStartPosition", 0);
    build.give<Types::UTF16String>(*p.dmSegment, L"EventComment", L"whole programme");
    build.refer(*p.dmSegment, L"DMFramework", p.dmFramework);
    fillFramework(build, *p.dmFramework);

    fillPackage(build, *p.sourcePackage, sourceUMID, L"Source");
    build.referAll(*p.sourcePackage, L"Tracks", {p.sourceTrack});
    build.refer(*p.sourcePackage, L"Descriptor", p.descriptor);
    build.refer(*p.sourceTrack, L"Sequence", p.sourceSequence);
    build.referAll(*p.sourceSequence, L"StructuralComponents", {p.sourceSourceClip});
    fillDescriptor(build, *p.descriptor);
    build.referAll(*p.descriptor, L"Locators", {p.locator});
    build.referAll(*p.descriptor, L"SubDescriptors", {p.subDescriptor});
    fillSubDescriptor(build, *p.subDescriptor);

    // A refers to B and B back to A, so code that follows strong references has to remember where
    // it has been. No set outside the pair refers to either, so a walk from the Preface does not
    // reach them.
    build.referAll(*p.cycleSequenceA, L"StructuralComponents", {p.cycleSequenceB});
    build.referAll(*p.cycleSequenceB, L"StructuralComponents", {p.cycleSequenceA, p.cycleFiller});
    build.give<Types::UniversalLabel>(*p.cycleFiller, L"DataDefinition",
                                      label(pictureDataDefinition));
    build.give<Types::Length>(*p.cycleFiller, L"Duration", 0);

    // Held as a key and raw bytes only, so it has no elements and no InstanceUID and does not
    // raise the count.
    auto darkValue = std::make_unique<KLV::Value>(std::vector<std::uint8_t>{0x0a, 0xff});
    auto darkSet =
        std::make_unique<Metadata::DarkMetadataSet>(darkSetKey(), 4, std::move(darkValue));
    // Taken before the move below, after which the local pointer is null. The object itself stays
    // where it is on the heap.
    p.darkSet = darkSet.get();
    build.partition().addDarkMetadataSet(std::move(darkSet));

    // Comes last, since the lines above still reach the partition through the builder.
    p.partition = build.release();
    return p;
}

// Puts the low 16 bits of n in the last two bytes, high byte first: 22 gives 00.16 and 300 gives
// 01.2c. From 65536 on, values repeat.
Types::UUID fixtureInstanceUID(std::size_t n) {
    Types::UUID::Bytes bytes{0xa0};
    bytes[14] = static_cast<std::uint8_t>(n >> 8);
    bytes[15] = static_cast<std::uint8_t>(n);
    return Types::UUID(bytes);
}

Types::UUID danglingUID() {
    Types::UUID::Bytes bytes;
    bytes.fill(0xdd);
    return Types::UUID(bytes);
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The functions below work the same way.
const KLV::Key& darkParsedGroupKey() {
    static const KLV::Key value = key(L"06.0e.2b.34.02.53.01.01.0e.7f.01.01.01.01.01.00");
    return value;
}

// Has 01.01 where the set keys have 02.53, so it does not take the form of a local set with tagged
// items.
const KLV::Key& darkSetKey() {
    static const KLV::Key value = key(L"06.0e.2b.34.01.01.01.01.0e.7f.02.00.00.00.00.00");
    return value;
}

const Types::UniversalLabel& privateItemLabel() {
    static const Types::UniversalLabel value =
        label(L"06.0e.2b.34.01.01.01.01.0e.7f.03.01.00.00.00.00");
    return value;
}

// Differs from privateItemLabel() in the twelfth byte, 02 instead of 01, so the two primer entries
// stay distinct.
const Types::UniversalLabel& privateGroupItemLabel() {
    static const Types::UniversalLabel value =
        label(L"06.0e.2b.34.01.01.01.01.0e.7f.03.02.00.00.00.00");
    return value;
}

} // namespace Tessel::TestSupport
