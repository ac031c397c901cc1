// Header metadata of real files: read, written back, read again; the written bytes of
// each set against the file's.

#include "MXFPartitionForms.h"
#include "MXFSamples.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MXF/KLVTriplet.h"
#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PackKeys.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/PropertyNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Tessel;
using Bytes = std::vector<std::uint8_t>;
using DataIO::Memory::MemoryDataSink;
using MXFPartitionForms::text;

// `name` becomes the test's name and `path` is the file it opens. The path may point to nothing,
// in which case the test is skipped.
struct HeaderFile {
    const char* name;
    std::string path;
    std::size_t sets; // every KLV of the header metadata but primer and fill
};

std::string nameOf(const Metadata::MetadataSet& set) {
    // A set without a dictionary entry has no tag name, so its key stands in and a difference can
    // still be traced to a set.
    if (const auto* entry = set.metaMetadataSet())
        return text(entry->property(MetaMetadata::PropertyNames::XMLTagName));
    return text(set.key().toString());
}

// The triplets of the header metadata but the primer pack and fill items, in file order.
std::vector<Bytes> tripletsOf(const MXF::HeaderMetadataBytes& metadata) {
    std::vector<Bytes> triplets;
    const auto* bytes = metadata.bytes.data();
    const auto size = metadata.bytes.size();
    for (std::size_t position = 0; position < size;) {
        // The region's file offset goes along with the position in the buffer, so that an error
        // can name a place in the file.
        const auto klv =
            MXF::readKLVTriplet(bytes, size, position, metadata.fileOffset, L"header metadata");
        if (!MXF::isPrimerPackKey(klv.key) && !MXF::isFillKey(klv.key))
            triplets.emplace_back(bytes + position, bytes + position + klv.totalSize());
        // The step covers key, length and value and is taken for skipped triplets too; without it
        // a primer or fill item would be read again without end.
        position += klv.totalSize();
    }
    return triplets;
}

// Needs at least 16 bytes. The triplets from tripletsOf have them, since their keys have been read
// already.
KLV::Key keyOf(const Bytes& triplet) {
    KLV::Key::Bytes key;
    std::copy(triplet.begin(), triplet.begin() + 16, key.begin());
    return KLV::Key(key);
}

// Names of the sets (and dark sets) whose own bytes, written alone, differ from the
// file's triplet, with their counts.
std::map<std::string, std::size_t> setsWrittenDifferently(Metadata::PartitionMetadata& partition,
                                                          const std::vector<Bytes>& triplets) {
    std::map<std::string, std::size_t> differing;
    // Two cursors follow the triplets, one over the sets and one over the dark sets. This only
    // works while the partition hands out both in file order: a set out of turn matches no key and
    // is looked for among the dark ones.
    auto set = partition.begin();
    auto dark = partition.darkBegin();
    for (const auto& triplet : triplets) {
        MemoryDataSink written(0, MemoryDataSink::Growth::Grow);
        std::string name;
        if (set != partition.end() && (*set)->key() == keyOf(triplet)) {
            (*set)->serialize(written, partition.partitionDictionary(), true);
            // The name is taken from the current set before the cursor moves on, as the comparison
            // below needs it.
            name = nameOf(**set++);
        } else {
            // EXPECT_NE records the failure but goes on, so the check after it has to leave the
            // loop before the end iterator is dereferenced.
            EXPECT_NE(dark, partition.darkEnd()) << "a triplet with no set";
            if (dark == partition.darkEnd())
                break;
            (*dark)->serialize(written);
            name = text((*dark++)->key().toString());
        }
        // Two differing sets of one name give a single entry with count 2, which keeps the failure
        // output of a large file short.
        if (written.bytes() != triplet)
            ++differing[name];
    }
    // Both cursors must have used up their sets. One left over was read from no triplet of the
    // file, or the loop stopped early.
    EXPECT_EQ(set, partition.end());
    EXPECT_EQ(dark, partition.darkEnd());
    return differing;
}

// GoogleTest finds this overload by argument lookup and prints the path for a failing parameter,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const HeaderFile& header, std::ostream* out) {
    *out << header.path;
}

class HeaderOfFile : public ::testing::TestWithParam<HeaderFile> {};

TEST_P(HeaderOfFile, ReadsWritesBackAndReadsAgainEqual) {
    const auto& header = GetParam();
    // Samples may be absent on a machine, and that counts as a skip, not as a failure.
    if (!std::filesystem::exists(header.path))
        GTEST_SKIP() << "no " << header.path;
    const auto file = MXF::MXFFile::open(header.path);
    const auto metadata = file.readHeaderMetadata(file.headerPartition());
    Metadata::PartitionMetadata original(MXF::standardDictionary());
    MXF::readHeaderMetadata(metadata.bytes.data(), metadata.bytes.size(), metadata.fileOffset,
                            original);
    // Each KLV counted in `sets` has to end up either as a set or as a dark set, so a dropped or
    // doubled one changes the sum.
    EXPECT_EQ(original.size() + original.darkSize(), header.sets);

    // Every sample codes its values canonically: each set writes back byte for byte.
    EXPECT_EQ(setsWrittenDifferently(original, tripletsOf(metadata)),
              (std::map<std::string, std::size_t>{}));

    // Here the whole header metadata is written in one go, unlike the set-by-set check above. The
    // result stands alone in its buffer, hence file offset 0 when it is read again.
    const auto written = MXF::headerMetadataKLV(original);
    Metadata::PartitionMetadata again(MXF::standardDictionary());
    MXF::readHeaderMetadata(written.data(), written.size(), 0, again);
    const auto before = MXFPartitionForms::writtenForms(original);
    const auto after = MXFPartitionForms::readForms(again);
    // The sizes must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(before[i], after[i]) << "set " << i << " in writing order";
}

std::vector<HeaderFile> sampleHeaders() {
    std::vector<HeaderFile> headers;
    for (const auto& sample : MXFSamples::all())
        headers.push_back({sample.name, MXFSamples::path(sample), sample.sets});
    return headers;
}

// GoogleTest accepts only letters, digits and underscores in these names, and sample names such as
// "ffmpeg-op1a-h264-high-720p.mxf" have dashes and a dot.
std::string headerTestName(const ::testing::TestParamInfo<HeaderFile>& info) {
    return MXFSamples::testName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Samples, HeaderOfFile, ::testing::ValuesIn(sampleHeaders()),
                         headerTestName);

// Copies of two samples kept with the tests, so that the suite has real files without
// the samples folder.
INSTANTIATE_TEST_SUITE_P(
    TestData, HeaderOfFile,
    ::testing::Values(HeaderFile{"ffmpeg-op1a-h264-high-720p.mxf",
                                 TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf",
                                 20},
                      HeaderFile{"bmx-avid-opatom-dnxhd36_a1.mxf",
                                 TESSEL_TEST_DATA_DIR "/samples/bmx-avid-opatom-dnxhd36_a1.mxf",
                                 583}),
    headerTestName);

} // namespace
