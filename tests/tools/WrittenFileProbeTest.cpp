// Files that mxfxml to-mxf writes, in ffprobe (Debian's ffmpeg): they open without a
// new error, and read the same descriptors and timecode as the original and as the
// same partition written without the trip through XML.

#include "Tessel/MXF/HeaderOnlyFileWriter.h"
#include "Tessel/MXF/PartitionReader.h"
#include "tests/tools/MXFFiles.h"
#include "tests/tools/MediaProbe.h"
#include "tests/tools/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::IsSubsetOf;
using testing::MediaProbe;
using testing::only;
using testing::probeMedia;
using testing::runTool;
using testing::ScratchFolder;
using testing::without;

class WrittenFile : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& input() const { return GetParam(); }
    ScratchFolder folder;
};

// What ffprobe reads of a file that the header metadata alone decides.
struct HeaderView {
    std::vector<testing::ProbeEntries> streams;
    testing::ProbeEntries file;
    bool operator==(const HeaderView& other) const {
        return streams == other.streams && file == other.file;
    }
};

// Every stream's entries, and the file's timecode, material package and operational
// pattern. Left out: the Identification's tags, which ffprobe reads only up to an item
// it cannot decode (a 9-byte ToolkitVersion of the Avid samples), so that they depend
// on item order, which the XML form does not keep; and the picture sizes of a file
// with essence, which come from its bit stream rather than its descriptors.
HeaderView headerView(const MediaProbe& probe, bool withPictureSize) {
    HeaderView view{{},
                    only(probe.file, {"tag:timecode", "tag:material_package_name",
                                      "tag:material_package_umid", "tag:operational_pattern_ul"})};
    for (const auto& stream : probe.streams)
        view.streams.push_back(withPictureSize ? stream : without(stream, {"width", "height"}));
    return view;
}

void PrintTo(const HeaderView& view, std::ostream* out) {
    *out << ::testing::PrintToString(view.streams) << " " << ::testing::PrintToString(view.file);
}

TEST_P(WrittenFile, OpensInFFprobeWithTheSameDescriptorsAndTimecode) {
    if (!testing::haveMediaProbe())
        GTEST_SKIP() << "no ffprobe";
    const std::string xml = folder.path("document.xml");
    const std::string written = folder.path("written.mxf");
    ASSERT_EQ(runTool({"to-xml", input(), "-o", xml}).status, 0);
    const auto run = runTool({"to-mxf", xml, "-o", written});
    ASSERT_EQ(run.status, 0) << run.err;

    // The same partition written without the trip through XML.
    const std::string direct = folder.path("direct.mxf");
    auto partition = Tessel::MXF::readPartitionMetadataFromFile(input());
    Tessel::MXF::writeHeaderOnlyFile(direct, *partition.metadata);

    const MediaProbe original = probeMedia(input());
    const MediaProbe fromXML = probeMedia(written);
    const MediaProbe withoutXML = probeMedia(direct);
    EXPECT_EQ(fromXML.status, 0);
    EXPECT_THAT(fromXML.errors, IsSubsetOf(original.errors));
    ASSERT_FALSE(fromXML.streams.empty());
    EXPECT_EQ(headerView(fromXML, false), headerView(original, false));
    EXPECT_EQ(headerView(fromXML, true), headerView(withoutXML, true));
}

INSTANTIATE_TEST_SUITE_P(Samples, WrittenFile, ::testing::ValuesIn(testing::mxfFiles()),
                         testing::mxfFileTestName);

} // namespace
} // namespace mxfxml
