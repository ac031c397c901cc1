/*
 * Exercises the public API on one sample MXF file: a Partition is read, its sets are reached
 * through handles, values are taken with get and changed with set, and the result is written as
 * MXF or XML and read again. Static assertions settle at compile time what a constant partition
 * allows. Failures go through errorOf, which runs a piece of work and hands back the Error it
 * threw, so that place and reason can be compared. The tests share only the constant path of the
 * sample; those that write files do so in a ScratchFolder of their own.
 */
#include "XMLBuilder/API.h"

#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using namespace Tessel::API;

// The literal counts, identifiers and durations in the tests below belong to this one file, so
// another sample would need new numbers throughout.
const std::string sample = std::string(TESSEL_SAMPLES_DIR) + "/ffmpeg-op1a-h264-high-720p.mxf";

// The fallback, taken when the specialisation below drops out because the handle has no usable
// set.
template <typename Handle, typename = void>
struct CanSet : std::false_type {};
// The call inside decltype is never run, only checked for validity. If it does not compile for a
// Handle, substitution fails quietly, this specialisation is discarded and CanSet is false instead
// of the build breaking.
template <typename Handle>
struct CanSet<Handle, std::void_t<decltype(std::declval<Handle&>().set("Name", Value(1)))>>
    : std::true_type {};

// Deep const: a constant partition hands out handles that cannot change anything, and
// the shared dictionary is immutable.
static_assert(std::is_same_v<decltype(std::declval<const Partition&>().sets("Track")),
                             std::vector<ConstSet>>);
static_assert(std::is_same_v<decltype(std::declval<Partition&>().sets("Track")), std::vector<Set>>);
// Both directions are asserted: without the check on Set, a detection that was false for every
// type, say after a change in the signature of set, would still pass.
static_assert(!CanSet<ConstSet>::value && CanSet<Set>::value);
static_assert(
    std::is_same_v<DictionaryPointer, std::shared_ptr<const Tessel::MetaMetadata::Dictionary>>);

// The message of the Error that `work` throws, with its place.
template <typename Work>
Error errorOf(Work&& work) {
    // Only Error is caught. An exception of another type leaves errorOf and fails the test that
    // called it.
    try {
        work();
    } catch (const Error& error) {
        return error;
    }
    // ADD_FAILURE records the failure and goes on. FAIL cannot be used here, since it returns
    // without a value and this function must return an Error; the blank one below lets the caller
    // finish its comparisons.
    ADD_FAILURE() << "no Error thrown";
    return Error("", {});
}

TEST(API, TypedValuesAgreeWithTheDocument) {
    const Partition partition = readMXFFile(sample);
    ASSERT_TRUE(partition.pack());
    EXPECT_EQ(partition.size(), 20u);
    EXPECT_EQ(partition.sets("Track").size(), 4u);

    // at(0) throws when the list is empty, so a sample without the set ends the test instead of
    // reading past the end.
    const ConstSet material = partition.sets("MaterialPackage").at(0);
    EXPECT_EQ(material.get<UMID>("PackageUID")->toString(),
              "06.0a.2b.34.01.01.01.05.01.01.0d.00.13.e0.9e.82.52.94.71.34.87.e0.9e.82.00.52.94."
              "71.34.87.e0.00");
    const auto tracks = material.get<std::vector<ConstSet>>("Tracks");
    // Stops the test here when the property is absent or has another length, because front() below
    // relies on both.
    ASSERT_TRUE(tracks && tracks->size() == 2);
    const ConstSet& first = tracks->front();
    EXPECT_EQ(first.kind(), "Track");
    EXPECT_EQ(first.instanceUID().toString(), "ad.ab.44.24.2f.25.4d.c7.92.ff.00.09.00.00.00.00");
    // The result of get is compared directly with a plain value; an absent property would compare
    // unequal and so fail the expectation.
    EXPECT_EQ(first.get<std::uint32_t>("TrackID"), 1u);
    EXPECT_EQ(first.get<Rational>("EditRate"), (Rational{25, 1}));
    // Asking for a ConstSet follows the reference to the set it names, which is how the test walks
    // from package to track, sequence and timecode.
    const ConstSet sequence = *first.get<ConstSet>("Sequence");
    EXPECT_EQ(sequence.get<std::int64_t>("Duration"), 10);
    EXPECT_EQ(sequence.get<Label>("DataDefinition")->toString(),
              "06.0e.2b.34.04.01.01.01.01.03.02.01.01.00.00.00");
    const ConstSet timecode = sequence.get<std::vector<ConstSet>>("StructuralComponents")->at(0);
    EXPECT_EQ(timecode.kind(), "TimecodeComponent");
    // 900000 frames at the rounded base of 25 are 36000 seconds, a start of 10:00:00:00.
    EXPECT_EQ(timecode.get<std::int64_t>("StartTimecode"), 900000);
    EXPECT_EQ(timecode.get<std::uint16_t>("RoundedTimecodeBase"), 25u);
    EXPECT_EQ(partition.preface()->get<Timestamp>("LastModifiedDate"), Timestamp{});
    // A reference also reads as the InstanceUID it names; an empty property as nothing.
    EXPECT_EQ(first.get<UUID>("Sequence"), sequence.instanceUID());
    EXPECT_FALSE(first.get<std::string>("TrackName"));
}

// A reference left unverified (its set made after it) still leads to that set.
TEST(API, ReferencesLeadToSetsMadeAfterThem) {
    Partition partition;
    Set track = partition.create("Track");
    const UUID later = UUID::parse("0a.0b.0c.0d.0e.0f.10.11.12.13.14.15.16.17.18.19");
    // No set has this InstanceUID yet. Storing the reference succeeds all the same; the error
    // comes only when it is read as a set.
    track.set("Sequence", later);
    EXPECT_NE(errorOf([&] { track.get<ConstSet>("Sequence"); }).reason().find("leads to no set"),
              std::string::npos);
    Set sequence = partition.create("Sequence");
    // Giving the new set the awaited InstanceUID is enough: track is not touched again, and the
    // same get that failed above now finds the sequence.
    sequence.set("InstanceUID", later);
    EXPECT_EQ(track.get<ConstSet>("Sequence"), sequence);
}

TEST(API, WrongTypesAndNamesAreErrorsNamingThePlace) {
    Partition partition = readMXFFile(sample);
    Set sequence = partition.sets("Sequence").at(0);
    // The form in which an Error names its set: the kind, a space and the InstanceUID. It is
    // compared after the loop.
    const std::string set = "Sequence " + sequence.instanceUID().toString();
    struct Case {
        std::function<void()> work;
        std::string property;
        std::string reason;
    };
    // The lambdas hold references to sequence and partition and run only in the loop below. 1 <<
    // 63 is 9223372036854775808, one more than a signed 64-bit Duration can hold, while -1 lies
    // below the unsigned range of TrackID. The label "06.0e" has two of the sixteen bytes needed.
    const Case cases[] = {
        {[&] { sequence.get<std::string>("Duration"); }, "Duration",
         "the value is integer, not a text"},
        {[&] { sequence.set("Duration", std::uint64_t{1} << 63); }, "Duration",
         "9223372036854775808 is above the largest value the type holds"},
        {[&] { sequence.set("Duration", "ten"); }, "Duration", "the value is text, not an integer"},
        {[&] { sequence.set("DataDefinition", "06.0e"); }, "DataDefinition", "UniversalLabel"},
        {[&] { sequence.get<int>("Colour"); }, "Colour", "a Sequence set has no property"},
        {[&] { partition.sets("Track").at(0).set("TrackID", -1); }, "TrackID",
         "-1 is outside the range of the type, 0 to 4294967295"},
    };
    for (const Case& test : cases) {
        const Error error = errorOf(test.work);
        EXPECT_EQ(error.place().property, test.property);
        EXPECT_NE(error.reason().find(test.reason), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(test.property), std::string::npos);
    }
    // Checked apart from the loop because the last case fails on a Track and not on this sequence,
    // so the name of the set differs there.
    EXPECT_EQ(errorOf([&] { sequence.set("Duration", "ten"); }).place().set, set);
    // A failed change keeps the value.
    EXPECT_EQ(sequence.get<std::int64_t>("Duration"), 10);
    // An unknown set name is an error and not an empty list, so a misspelt name cannot pass for a
    // partition without such sets.
    EXPECT_NE(errorOf([&] { partition.sets("Shot"); }).reason().find("no set named 'Shot'"),
              std::string::npos);
}

TEST(API, ChangedValuesReachTheWrittenFile) {
    Partition partition = readMXFFile(sample);
    Set material = partition.sets("MaterialPackage").at(0);
    // Set is a handle into the partition, so the change is made there directly and nothing has to
    // be stored back before writing.
    material.set("Name", "Edited in a test");
    Set sequence = partition.sets("Sequence").at(0);
    sequence.set("Duration", 250);
    // MXF keeps milliseconds divided by 4 in one byte. 996 is 4 times 249 and comes back exactly;
    // a number that is no multiple of 4 would not.
    partition.preface()->set("LastModifiedDate", Timestamp{2026, 12, 31, 23, 59, 58, 996});
    Set track = partition.sets("Track").at(0);
    // The array gives the parts in order, numerator then denominator, and is read back below as
    // Rational{30000, 1001}.
    track.set("EditRate", Value::Array{30000, 1001});
    // A reference given as a set, then as the InstanceUID of one.
    track.set("Sequence", partition.sets("Sequence").at(1));

    // The expectations below look at a partition parsed anew from the written bytes, so a change
    // that stayed in memory only would be noticed.
    const Partition written = readMXF(headerOnlyFile(partition));
    EXPECT_EQ(written.sets("MaterialPackage").at(0).get<std::string>("Name"), "Edited in a test");
    EXPECT_EQ(written.find(sequence.instanceUID())->get<std::int64_t>("Duration"), 250);
    EXPECT_EQ(written.preface()->get<Timestamp>("LastModifiedDate"),
              (Timestamp{2026, 12, 31, 23, 59, 58, 996}));
    // InstanceUIDs survive the writing, which lets the identifier of the edited track find its
    // counterpart in the new partition.
    const ConstSet writtenTrack = *written.find(track.instanceUID());
    EXPECT_EQ(writtenTrack.get<Rational>("EditRate"), (Rational{30000, 1001}));
    EXPECT_EQ(writtenTrack.get<ConstSet>("Sequence")->instanceUID(),
              partition.sets("Sequence").at(1).instanceUID());

    // Bare KLV starts with the primer pack; a set of another partition is refused.
    const Bytes klv = headerMetadataKLV(partition);
    // A KLV key is 16 bytes long; the check guards the index 13 below.
    ASSERT_GE(klv.size(), 16u);
    EXPECT_EQ(klv[13], 0x05); // primer pack key
    // The same file read twice, so both partitions hold the same InstanceUIDs. The refusal must
    // therefore come from the owner of the set and not from an unknown identifier.
    Partition other = readMXFFile(sample);
    EXPECT_NE(errorOf([&] { track.set("Sequence", other.sets("Sequence").at(0)); })
                  .reason()
                  .find("another partition"),
              std::string::npos);
}

TEST(API, XMLRoundTripThroughEveryForm) {
    const Partition partition = readMXFFile(sample);
    const std::string xml = toXML(partition);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the XML declaration.
    ASSERT_EQ(xml.rfind("<?xml", 0), 0u);
    std::ostringstream stream;
    writeXML(partition, stream);
    EXPECT_EQ(stream.str(), xml);

    const Tessel::TestSupport::ScratchFolder scratch;
    const std::string path = scratch.path("copy.xml");
    writeXMLFile(partition, path);
    EXPECT_EQ(Tessel::TestSupport::readFile(path), xml);

    // The stream is read once, by fromStream; a second read would find it at its end.
    std::istringstream input(xml);
    const Partition fromText = readXML(xml);
    const Partition fromFile = readXMLFile(path);
    const Partition fromStream = readXML(input);
    for (const Partition* copy : {&fromText, &fromFile, &fromStream}) {
        EXPECT_EQ(copy->size(), partition.size());
        EXPECT_EQ(copy->sets("Sequence").at(0).get<std::int64_t>("Duration"), 10);
        // The XML carries the metadata sets but no partition pack, so a partition read from it has
        // none, unlike one read from MXF.
        EXPECT_FALSE(copy->pack());
    }
    // Writing the copy again must give the same text to the byte, which covers the values not
    // compared one by one above.
    EXPECT_EQ(toXML(fromFile), xml);
}

TEST(API, WriterOptions) {
    const Partition partition = readMXFFile(sample);
    XMLWriteOptions flat;
    flat.references = References::Flat;
    EXPECT_NE(toXML(partition, flat).find("ContentStorage_REF"), std::string::npos);
    XMLWriteOptions indented;
    indented.indent = true;
    // The line break and two spaces are part of the search: the element is there without indent as
    // well, only not on a line of its own.
    EXPECT_NE(toXML(partition, indented).find("\n  <s377m:Preface"), std::string::npos);
    XMLWriteOptions utf16;
    utf16.encoding = Encoding::UTF16;
    const std::string wide = toXML(partition, utf16);
    ASSERT_GE(wide.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16. The text is held in a std::string as
    // bytes, two for each code unit.
    EXPECT_EQ(wide.substr(0, 2), "\xff\xfe");
    XMLWriteOptions fromTrack;
    // Writing starts at the given set and takes in what it leads to, so the Preface above the
    // track is left out.
    fromTrack.start = partition.sets("Track").at(0).instanceUID();
    EXPECT_EQ(toXML(partition, fromTrack).find("<s377m:Preface"), std::string::npos);
    // An all-zero start is taken as an identifier that no set has and is refused; it does not mean
    // starting at the Preface.
    fromTrack.start = UUID{};
    EXPECT_NE(errorOf([&] { toXML(partition, fromTrack); }).reason().find("no set"),
              std::string::npos);
    EXPECT_NE(errorOf([&] { toXML(Partition()); }).reason().find("no Preface"), std::string::npos);
}

TEST(API, ReadingErrorsNameTheFileAndPosition) {
    const Error missing = errorOf([] { readMXFFile("/nonexistent/in.mxf"); });
    EXPECT_EQ(missing.place().file, "/nonexistent/in.mxf");
    const Error notMXF = errorOf([] { readMXF(std::string("not an MXF file")); });
    // Input that comes from memory has no path, so the place names it <bytes>; a stream is named
    // <stream> in the same way.
    EXPECT_EQ(notMXF.place().file, "<bytes>");
    EXPECT_NE(notMXF.reason().find("header partition pack"), std::string::npos);
    const Error malformed =
        errorOf([] { readXML(std::string("<?xml version=\"1.0\"?>\n<a>\n  <b></a>")); });
    EXPECT_EQ(malformed.place().file, "<bytes>");
    EXPECT_EQ(malformed.place().line, 3u);
    EXPECT_TRUE(malformed.place().column);
    // The place is said once, in front of the reason.
    EXPECT_EQ(std::string(malformed.what()).find("<bytes>", 1), std::string::npos);
    // what() is put together from the place, a colon with a space, and the reason. Code that shows
    // an Error can use what() alone, without adding the file name again.
    EXPECT_EQ(std::string(malformed.what()),
              malformed.place().toString() + ": " + malformed.reason());
    // The partition choice as the tool takes it: this footer has no header metadata.
    MXFReadOptions choice;
    choice.partition = partitionChoice("footer");
    EXPECT_NE(errorOf([&] { readMXFFile(sample, choice); }).reason().find("no header metadata"),
              std::string::npos);
    choice.partition = partitionChoice("best");
    // For this sample the best choice falls on the header, whose metadata can be read, while the
    // footer was just refused for having none.
    EXPECT_EQ(readMXFFile(sample, choice).pack()->kind, Tessel::MXF::PartitionKind::Header);
    EXPECT_NE(errorOf([] { partitionChoice("middle"); }).reason().find("'middle'"),
              std::string::npos);
}

TEST(API, DictionaryFilesAddEntriesOrNameTheBadLine) {
    const Tessel::TestSupport::ScratchFolder scratch;
    const std::string good = scratch.path("acme.txt");
    // The attribute lines belong to the set line above them. InstanceUID is not declared in this
    // file, so its name has to be found among the entries the file is added to, whereas AcmeRating
    // is declared first and then used.
    Tessel::TestSupport::writeFile(
        good, "namespace acme urn:example:acme\n"
              "element rp210:AcmeRating 06.0e.2b.34.01.01.01.01.0e.7f.01.01.01.01.01.00 dynamic "
              "UInt8\n"
              "set acme:AcmeFramework 06.0e.2b.34.02.53.01.01.0e.7f.01.01.01.01.00.00\n"
              "    attribute rp210:InstanceUID required\n"
              "    attribute rp210:AcmeRating optional\n");
    Partition partition(dictionaryWithFiles({good}));
    Set framework = partition.create("AcmeFramework");
    framework.set("AcmeRating", 5);
    EXPECT_EQ(framework.get<int>("AcmeRating"), 5);
    // A Partition made without the extended dictionary does not know the set: loading a file makes
    // a dictionary for its user and leaves the default one as it was.
    EXPECT_NE(errorOf([] { Partition().create("AcmeFramework"); }).reason().find("no set named"),
              std::string::npos);

    const std::string bad = scratch.path("bad.txt");
    Tessel::TestSupport::writeFile(bad, "namespace acme urn:example:acme\nelement nonsense\n");
    const Error error = errorOf([&] { dictionaryWithFiles({bad}); });
    EXPECT_EQ(error.place().file, bad);
    // The namespace line is sound, so the count must point at the second line, where the element
    // has no label or type.
    EXPECT_EQ(error.place().line, 2u);
    // The path is already in the place and would otherwise appear twice in what().
    EXPECT_EQ(error.reason().find(bad), std::string::npos);
}

TEST(API, ReaderOptions) {
    const Partition partition = readMXFFile(sample);
    const std::string xml = toXML(partition);
    // By default strict, InstanceUIDs kept: the same document again.
    EXPECT_EQ(toXML(readXML(xml)), xml);
    XMLReadOptions renumber;
    renumber.instanceUIDs = InstanceUIDs::Renumber;
    const Partition renumbered = readXML(xml, renumber);
    EXPECT_NE(renumbered.preface()->instanceUID(), partition.preface()->instanceUID());
    // New InstanceUIDs differ in their digits but not in their length, so the two texts are
    // equally long although not equal.
    EXPECT_EQ(toXML(renumbered).size(), xml.size());

    // A value text of the wrong form is refused in every read, naming the property.
    std::string odd = xml;
    // The closing < keeps the search from stopping at a longer number such as 100. If the sample
    // had no such Duration, find would give npos and replace would throw.
    const std::string duration = "<rp210:Duration>10<";
    odd.replace(odd.find(duration), duration.size(), "<rp210:Duration>ten<");
    XMLReadOptions lenient;
    // Lenient reading does not extend to values: "ten" is refused under it just as under the
    // strict default.
    lenient.strictness = Strictness::Lenient;
    std::istringstream stream(odd);
    const Error refused = errorOf([&] { readXML(stream, lenient); });
    EXPECT_EQ(refused.place().file, "<stream>");
    EXPECT_NE(refused.reason().find("'ten' in rp210:Duration"), std::string::npos);
}

TEST(API, NewSetsAndArrays) {
    Partition partition = readMXFFile(sample);
    Set material = partition.sets("MaterialPackage").at(0);
    // The new track belongs to the partition at once, but no package refers to it until its
    // InstanceUID is put into Tracks below.
    Set track = partition.create("Track");
    track.set("TrackID", std::uint32_t{3});
    track.set("TrackNumber", 7u);
    auto tracks = *material.get<std::vector<Set>>("Tracks");
    // An array may mix both forms of reference: one that carries the set's model along with its
    // InstanceUID, and one by InstanceUID alone.
    Value::Array references;
    for (const Set& each : tracks)
        references.push_back(SetReference{each.instanceUID(), &each.model()});
    references.push_back(track.instanceUID()); // by InstanceUID
    // set replaces the whole array. The two old references are therefore collected first, and
    // leaving them out would cut those tracks off from the package.
    material.set("Tracks", references);
    const auto now = material.get<std::vector<ConstSet>>("Tracks");
    ASSERT_EQ(now->size(), 3u);
    EXPECT_EQ(now->back().get<std::uint32_t>("TrackID"), 3u);
    EXPECT_EQ(now->back().get<std::uint64_t>("TrackNumber"), 7u);
    // An empty array is still a value: the property is present with no items. Only clear, below,
    // takes it away, after which value gives nothing.
    material.set("Tracks", Value::Array{});
    EXPECT_TRUE(material.get<std::vector<ConstSet>>("Tracks")->empty());
    material.clear("Tracks");
    EXPECT_FALSE(material.value("Tracks"));
}

} // namespace

namespace {

TEST(API, UpdateACompleteFile) {
    const Tessel::TestSupport::ScratchFolder scratch;
    Partition partition = readMXFFile(sample);
    partition.sets("MaterialPackage").at(0).set("Name", "Updated");
    const std::string updated = scratch.path("updated.mxf");
    // The sample is only the source of what is not metadata; the result goes to a path of its own,
    // so the shared file stays as it is for the other tests.
    updateMXFFile(partition, sample, updated);
    EXPECT_EQ(readMXFFile(updated).sets("MaterialPackage").at(0).get<std::string>("Name"),
              "Updated");
    // Comparing the full XML shows that the other sets came through the update too, not just the
    // changed name.
    EXPECT_EQ(toXML(readMXFFile(updated)), toXML(partition));
    // The essence is kept: the file is as long as before plus what the header grew.
    EXPECT_GE(Tessel::TestSupport::readBytes(updated).size(),
              Tessel::TestSupport::readBytes(sample).size());

    // In place when the new metadata fits; refused, the file unchanged, when not.
    partition.sets("MaterialPackage").at(0).set("Name", "In place");
    updateMXFFileInPlace(partition, updated);
    EXPECT_EQ(readMXFFile(updated).sets("MaterialPackage").at(0).get<std::string>("Name"),
              "In place");
    // Taken before the attempt that is to fail, so that the file can be compared byte for byte
    // afterwards.
    const std::string before = Tessel::TestSupport::readFile(updated);
    // 5000 characters need far more room than the header of this file has to spare, which forces
    // the refusal.
    partition.sets("MaterialPackage").at(0).set("Name", std::string(5000, 'x'));
    const Error refused = errorOf([&] { updateMXFFileInPlace(partition, updated); });
    EXPECT_EQ(refused.place().file, updated);
    EXPECT_NE(refused.reason().find("cannot update in place"), std::string::npos);
    EXPECT_EQ(Tessel::TestSupport::readFile(updated), before);
    // With a missing source and an existing target, the error has to name the source.
    EXPECT_EQ(errorOf([&] { updateMXFFile(partition, "/nonexistent.mxf", updated); }).place().file,
              "/nonexistent.mxf");
}

} // namespace
