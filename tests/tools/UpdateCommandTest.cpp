// `mxfxml update` with edited documents: the edits visible in ffprobe and nothing else
// changed, header spaces kept or grown on a KAG-1 and a KAG-512 file with the offsets
// read back, essence-bound edits warned of or refused, and every bad input refused with
// one line and nothing written.

#include "Tessel/MXF/MXFFile.h"
#include "tests/tools/MediaProbe.h"
#include "tests/tools/ToolProcess.h"
#include "tests/tools/UpdatedFileChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace mxfxml {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using testing::readFile;
using testing::runTool;
using testing::ScratchFolder;
using testing::writeFile;

// Each test exports a sample to XML, edits the text by plain string replacement, runs update with
// the result and compares the new file with the sample. Three views serve the comparison:
// ffprobe's report, the partition packs as the library reads them back, and the essence and index
// KLVs, which must stay the same. Runs that need ffprobe are skipped or shortened when it is
// absent. Samples are read where they are, while in-place updates that should succeed or run out
// of room work on copies in the scratch folder.
const std::string samples = TESSEL_TEST_DATA_DIR "/samples/";
const std::string mpeg2 = samples + "ffmpeg-op1a-mpeg2-pcm.mxf";   // KAG 512
const std::string dnxhd = samples + "ffmpeg-op1a-dnxhd36-pcm.mxf"; // KAG 512, index
const std::string avcIntra = samples + "bmx-op1a-avci50-1080i-avcsubdesc-2pcm.mxf"; // KAG 1
const std::string as11 = samples + "bmx-as11op1a-mpeg2lg422-core-dpp-seg.mxf";

// `text` with the first `from` replaced by `to`; fails the test when there is none.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // A missing `from` is a non-fatal failure: the text comes back unchanged and the test runs on,
    // so later failures may only follow from this one.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `text` with `inserted` after the first `anchor`.
std::string insertedAfter(const std::string& text, const std::string& anchor,
                          const std::string& inserted) {
    // Replaces the anchor with itself plus the new text, so a missing anchor is reported by
    // replaced().
    return replaced(text, anchor, anchor + inserted);
}

// `document` with a track name long enough that no sample's header space holds it: the
// first TrackName replaced, or one added to the first track that has none.
std::string withLongTrackName(std::string document) {
    // 20,000 characters of two bytes each make 40,000 bytes, in UTF-8 and in UTF-16 alike. That
    // stays below 65,535, the most a two-byte length can state, so the name can grow the header
    // while still fitting one item.
    std::string name;
    for (int i = 0; i < 20000; ++i)
        name += "\xc3\xa9"; // é
    const std::string open = "<rp210:TrackName>", close = "</rp210:TrackName>";
    const auto start = document.find(open);
    // No track has a name yet, so an element is added right after the first TrackID.
    if (start == std::string::npos)
        return insertedAfter(document, "</rp210:TrackID>", open + name + close);
    // Points just past the opening tag. The closing tag is searched from there, so the old name
    // alone is replaced and both tags stay.
    const auto text = start + open.size();
    return document.replace(text, document.find(close, text) - text, name);
}

class UpdateCommand : public ::testing::Test {
protected:
    // Also leaves the exported document in the scratch folder under the sample's own stem, such as
    // ffmpeg-op1a-mpeg2-pcm.xml, so tests that list the folder must count it in.
    std::string documentOf(const std::string& mxf) {
        const std::string path = folder.path(std::filesystem::path(mxf).stem().string() + ".xml");
        EXPECT_EQ(runTool({"to-xml", mxf, "-o", path}).status, 0);
        return readFile(path);
    }
    // Returns the full path, so a call can stand directly in an argument list.
    std::string write(const std::string& name, const std::string& content) {
        writeFile(folder.path(name), content);
        return folder.path(name);
    }
    // copy_file throws when the target exists, so a name can be used once per test.
    std::string copyOf(const std::string& mxf, const std::string& name) {
        std::filesystem::copy_file(mxf, folder.path(name));
        return folder.path(name);
    }
    ScratchFolder folder;
};

// ---- edits ---------------------------------------------------------------------------

struct Edit {
    // One edit and the single ffprobe value it should change. apply is a plain function pointer,
    // so its lambdas cannot capture anything.
    const char* name;
    std::string (*apply)(const std::string& document);
    std::size_t section; // of ffprobe's output (the streams, then the format)
    const char* key;
    const char* value;
};

TEST_F(UpdateCommand, EditsShowInFFprobeAndNothingElseChanges) {
    if (!testing::haveMediaProbe())
        GTEST_SKIP() << "no ffprobe";
    const auto document = documentOf(mpeg2);
    const auto original = testing::probeFormatAndStreams(mpeg2, true);
    // The format section comes after the streams, so it is the last one; section 0 is the first
    // stream.
    const std::size_t format = original.size() - 1;
    for (const Edit& edit : std::vector<Edit>{
             {"material package renamed",
              [](const std::string& d) {
                  // The new name mixes characters of two and three UTF-8 bytes, so a wrong
                  // conversion on the way into the file and back would show in the tag.
                  return replaced(d, "<rp210:Name>OP1a MPEG-2 sample</rp210:Name>",
                                  "<rp210:Name>\xc3\x89tude \xe2\x84\x96 5 \xe2\x80\x94 "
                                  "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e</rp210:Name>");
              },
              format, "tag:material_package_name",
              "\xc3\x89tude \xe2\x84\x96 5 \xe2\x80\x94 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
             {"timecode start changed",
              [](const std::string& d) {
                  // At 25 frames a second, 900000 frames are 36,000 seconds, or 10:00:00:00.
                  // Adding 25 frames moves the start by one second, to 10:00:01:00.
                  return replaced(d, "<rp210:StartTimecode>900000</rp210:StartTimecode>",
                                  "<rp210:StartTimecode>900025</rp210:StartTimecode>");
              },
              format, "tag:timecode", "10:00:01:00"},
             {"track name added",
              [](const std::string& d) {
                  return insertedAfter(d, "<rp210:TrackID>2</rp210:TrackID>",
                                       "<rp210:TrackName>Voix off \xc3\xa9</rp210:TrackName>");
              },
              0, "tag:track_name", "Voix off \xc3\xa9"},
         }) {
        SCOPED_TRACE(edit.name);
        const auto edited = write("edited.xml", edit.apply(document));
        const auto output = folder.path("edited.mxf");
        const auto run = runTool({"update", mpeg2, edited, "-o", output});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(testing::unexpectedMessages(run.err), "");
        // Starts from the sample's whole report and changes one entry. Comparing it in full then
        // shows both that the edit arrived and that no other reported value moved.
        auto expected = original;
        expected[edit.section][edit.key] = edit.value;
        EXPECT_EQ(testing::probeFormatAndStreams(output, true), expected);
        EXPECT_EQ(testing::essenceAndIndexKLVs(output), testing::essenceAndIndexKLVs(mpeg2));
    }
}

TEST_F(UpdateCommand, RemovesADescriptiveMetadataSet) {
    // The last DMSegment holds the UK DPP framework.
    auto document = documentOf(as11);
    // Searching from the end finds the last opening tag, so the first closing tag after it belongs
    // to the same element. The trailing space keeps longer element names from matching.
    const auto start = document.rfind("<s377m:DMSegment ");
    const std::string end = "</s377m:DMSegment>";
    // Must be fatal: erase() throws when given npos as its start.
    ASSERT_NE(start, std::string::npos);
    // The length runs from the opening tag to the end of the closing one. With the start at 100
    // and the closing tag at 500, whose text has 18 characters, 418 are removed.
    document.erase(start, document.find(end, start) + end.size() - start);
    const auto output = folder.path("without-dpp.mxf");
    const auto run = runTool(
        {"update", "--keep-identification", as11, write("edited.xml", document), "-o", output});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto info = runTool({"info", output}).out;
    // The counts are what remains in this sample after one segment and the framework it holds are
    // gone.
    EXPECT_THAT(info, HasSubstr("Sets: 64\n"));
    EXPECT_THAT(info, HasSubstr("  DMSegment: 4\n"));
    EXPECT_THAT(info, Not(HasSubstr("UKDPPFramework")));
    EXPECT_EQ(testing::essenceAndIndexKLVs(output), testing::essenceAndIndexKLVs(as11));
    if (testing::haveMediaProbe()) {
        EXPECT_EQ(testing::probeFormatAndStreams(output, true),
                  testing::probeFormatAndStreams(as11, true));
    }
}

TEST_F(UpdateCommand, PartitionPacksTakeTheEditedEssenceContainers) {
    // Includes the closing tag of the list, so the text matches only when this element is the last
    // one. Replacing both with the closing tag alone drops the element and keeps the list well
    // formed.
    const std::string third =
        "<rp210:Element>06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00</rp210:Element>"
        "</rp210:EssenceContainers>";
    const auto edited =
        write("edited.xml", replaced(documentOf(mpeg2), third, "</rp210:EssenceContainers>"));
    const auto output = folder.path("two-containers.mxf");
    const auto run = runTool({"update", mpeg2, edited, "-o", output});
    ASSERT_EQ(run.status, 0) << run.err;
    // The edit touches what the essence is said to be, so it is warned of, but without --strict
    // the file is still written.
    EXPECT_THAT(run.err, HasSubstr("warning: Preface "));
    EXPECT_THAT(run.err, HasSubstr(": EssenceContainers changed from [06.0e"));
    const auto before = Tessel::MXF::MXFFile::open(mpeg2).partitions();
    const auto after = Tessel::MXF::MXFFile::open(output).partitions();
    // Fatal, because the loop indexes both vectors with the same counter.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The expected list is the first two of the sample's containers, so each partition needs
        // at least two before the update. The check covers body and footer packs as well as the
        // header's.
        EXPECT_EQ(after[i].essenceContainers,
                  std::vector<Tessel::KLV::Key>(before[i].essenceContainers.begin(),
                                                before[i].essenceContainers.begin() + 2));
        EXPECT_EQ(after[i].operationalPattern, before[i].operationalPattern);
        // Each pack must still start on a multiple of its KAG: with 512, offset 1024 passes and
        // 1100 leaves 76.
        EXPECT_EQ(after[i].thisPartition % after[i].kagSize, 0u);
    }
    EXPECT_EQ(testing::essenceAndIndexKLVs(output), testing::essenceAndIndexKLVs(mpeg2));
}

// ---- header space kept or grown ------------------------------------------------------

class UpdatePaths : public UpdateCommand, public ::testing::WithParamInterface<std::string> {};

TEST_P(UpdatePaths, FitsInPlaceOrGrowsByWholeKAGsWithEveryOffsetMoved) {
    const std::string& input = GetParam();
    const auto document = documentOf(input);
    const auto original = Tessel::MXF::MXFFile::open(input);
    // Taken from the header partition and used below as the unit by which the file may grow.
    const auto kag = original.headerPartition().kagSize;

    // Fits: in place, same size, essence and index where they were.
    const auto inPlace = copyOf(input, "in-place.mxf");
    const auto unedited = write("unedited.xml", document);
    const auto fits = runTool({"update", "--in-place", inPlace, unedited});
    ASSERT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(std::filesystem::file_size(inPlace), std::filesystem::file_size(input));
    EXPECT_EQ(testing::essenceAndIndexKLVs(inPlace), testing::essenceAndIndexKLVs(input));
    // Compares whole partition packs, so an offset or byte count changed by the in-place write
    // would fail even though the file size is the same.
    EXPECT_EQ(Tessel::MXF::MXFFile::open(inPlace).partitions(), original.partitions());

    // Grows: a new file, longer by whole KAGs, every offset moved and read back.
    const auto grownDocument = write("grown.xml", withLongTrackName(document));
    const auto grown = folder.path("grown.mxf");
    const auto run = runTool({"update", input, grownDocument, "-o", grown});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto file = Tessel::MXF::MXFFile::open(grown);
    const auto index = file.randomIndexPack();
    // Fatal, because the entries are read through it in the loop below.
    ASSERT_TRUE(index);
    const auto partitions = file.partitions(); // from the random index pack, each checked
    const auto before = original.partitions();
    ASSERT_EQ(partitions.size(), before.size());
    // Measured at the second partition, the first thing that moves when the header gets longer.
    // This needs a file of at least two partitions.
    const auto growth = partitions[1].thisPartition - before[1].thisPartition;
    EXPECT_GT(growth, 0u);
    // Has force for the KAG-512 sample; with a KAG of 1 the remainder is 0 for any growth.
    EXPECT_EQ(growth % kag, 0u);
    EXPECT_EQ(std::filesystem::file_size(grown), std::filesystem::file_size(input) + growth);
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        // The header partition stays put and the others move by the same amount. With a growth of
        // 40960, a pack at 10240 is expected at 51200.
        EXPECT_EQ(partitions[i].thisPartition, before[i].thisPartition + (i == 0 ? 0 : growth));
        // Relies on the index listing the partitions in the same order as the vector.
        EXPECT_EQ(index->entries[i].byteOffset, partitions[i].thisPartition);
        // Previous offsets must form a chain through the moved positions, with 0 for the first
        // partition.
        EXPECT_EQ(partitions[i].previousPartition, i == 0 ? 0 : partitions[i - 1].thisPartition);
        // The last partition is the footer, and each pack must name its new position.
        EXPECT_EQ(partitions[i].footerPartition, partitions.back().thisPartition);
        EXPECT_EQ(partitions[i].status.closed, before[i].status.closed);
        EXPECT_EQ(partitions[i].status.complete, before[i].status.complete);
        EXPECT_EQ(partitions[i].indexByteCount, before[i].indexByteCount);
        // Counted within the essence and not from the start of the file, so it must not move with
        // the header.
        EXPECT_EQ(partitions[i].bodyOffset, before[i].bodyOffset);
    }
    // The whole growth belongs to the header metadata of the first partition, which ties its byte
    // count to the shift of the packs after it.
    EXPECT_EQ(partitions[0].headerByteCount, before[0].headerByteCount + growth);
    EXPECT_EQ(testing::essenceAndIndexKLVs(grown), testing::essenceAndIndexKLVs(input));
    EXPECT_EQ(runTool({"check", grown}).status, 0);
    if (testing::haveMediaProbe()) {
        EXPECT_EQ(testing::decodeFrames(grown).checksums, testing::decodeFrames(input).checksums);
    }

    // The grown document does not fit in place: refused, the file as it was.
    const auto target = copyOf(input, "target.mxf");
    const auto refused = runTool({"update", "--in-place", target, grownDocument});
    EXPECT_EQ(refused.status, 1);
    // The message must say how much room there is and point to -o OUTPUT, the way to write such a
    // document.
    EXPECT_THAT(refused.err, MatchesRegex("mxfxml: [^\n]*target.mxf: cannot update in place: "
                                          "[^\n]*has room for[^\n]*-o OUTPUT\n"));
    EXPECT_EQ(testing::fileHash(target), testing::fileHash(input));
}

INSTANTIATE_TEST_SUITE_P(Kags, UpdatePaths, ::testing::Values(avcIntra, dnxhd),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The names follow the order of the values above: index 0 is avcIntra
                             // with KAG 1, index 1 is dnxhd with KAG 512. Reordering or adding
                             // values means changing this too.
                             return info.index == 0 ? std::string("Kag1") : std::string("Kag512");
                         });

// ---- essence-bound edits -------------------------------------------------------------

TEST_F(UpdateCommand, WarnsOfEssenceBoundEditsAndRefusesThemWhenStrict) {
    // The essence stays as it was, so the edited channel count contradicts it.
    const auto edited = write("edited.xml", replaced(documentOf(mpeg2),
                                                     "<rp210:ChannelCount>1</rp210:ChannelCount>",
                                                     "<rp210:ChannelCount>2</rp210:ChannelCount>"));
    const auto output = folder.path("out.mxf");
    // A pattern, not fixed text: the set's identifier is left open. Both runs below must print
    // this line.
    const std::string warning = "mxfxml: " + edited +
                                ": warning: AES3AudioDescriptor [0-9a-f.]+: ChannelCount changed "
                                "from 1 to 2\n";
    // The strict run comes first, while the output does not exist yet; after the second run its
    // absence could no longer be tested.
    const auto strict = runTool({"update", "--strict", mpeg2, edited, "-o", output});
    EXPECT_EQ(strict.status, 1);
    // Strict mode still prints the warning and then adds the line that refuses, so standard error
    // holds exactly two lines.
    EXPECT_THAT(strict.err,
                MatchesRegex(warning + "mxfxml: [^\n]*edited.xml: 1 edit contradicts "
                                       "the essence \\(--strict\\); nothing written\n"));
    EXPECT_FALSE(std::filesystem::exists(output));

    const auto run = runTool({"update", mpeg2, edited, "-o", output});
    EXPECT_EQ(run.status, 0);
    // The match covers the whole of standard error, so this one warning is all that may be
    // printed.
    EXPECT_THAT(run.err, MatchesRegex(warning));
    EXPECT_TRUE(std::filesystem::exists(output));
}

// ---- refusals ------------------------------------------------------------------------

TEST_F(UpdateCommand, RefusesBadInputWithOneLineAndWritesNothing) {
    const auto document = write("document.xml", documentOf(mpeg2));
    const auto notMetadata = write("other.xml", "<catalogue><item>tape</item></catalogue>");
    const auto broken = write("broken.xml", readFile(document).substr(0, 3000));
    const auto notMXF = write("notes.mxf", "these are notes, not MXF\n");
    auto bytes = readFile(mpeg2);
    // Must be taken before the status byte is changed below, so that the short length is this
    // file's one difference from the sample.
    const auto truncated = write("truncated.mxf", bytes.substr(0, bytes.size() / 2));
    // Index 14 is the 15th byte of the pack's key, which holds the status; this counts on the pack
    // starting at the first byte of the file.
    bytes[14] = 0x01; // the header partition pack's status: OpenIncomplete
    const auto open = write("open.mxf", bytes);
    const auto fifo = folder.path("pipe.mxf");
    // Nothing writes to this pipe. Opening it for reading in the usual way would wait for a
    // writer, so a tool that did not look at the file type first would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto output = folder.path("out.mxf");
    // Taken once the inputs are written, so that the comparison at the end sees just what the runs
    // add or remove.
    const auto entries = folder.entries();

    // One refused command line. For input errors `file` is the path that the message starts with
    // and the status is 1; for a wrong command line it is the word "update" and the status is 2.
    struct Refusal {
        const char* what;
        std::vector<std::string> arguments;
        std::string file; // named by the message
        const char* message;
        int status;
    };
    for (const Refusal& refusal : std::vector<Refusal>{
             {"not header metadata",
              {"update", mpeg2, notMetadata, "-o", output},
              notMetadata,
              "",
              1},
             {"malformed XML", {"update", mpeg2, broken, "-o", output}, broken, "", 1},
             {"not MXF",
              {"update", notMXF, document, "-o", output},
              notMXF,
              "no header partition pack",
              1},
             {"open partition",
              {"update", open, document, "-o", output},
              open,
              "is OpenIncomplete",
              1},
             {"shorter than its packs say",
              {"update", truncated, document, "-o", output},
              truncated,
              "",
              1},
             {"standard input as MXF",
              {"update", "-", document, "-o", output},
              "-",
              "not standard input",
              1},
             {"a pipe as MXF",
              {"update", fifo, document, "-o", output},
              fifo,
              "not a regular file",
              1},
             {"in place and a new file",
              {"update", "--in-place", mpeg2, document, "-o", output},
              "update",
              "--in-place",
              2},
             {"no output", {"update", mpeg2, document}, "update", "-o OUTPUT", 2},
         }) {
        SCOPED_TRACE(refusal.what);
        // The sample itself is named as the in-place target in one case, so its bytes are compared
        // before and after each run.
        const auto mpeg2Hash = testing::fileHash(mpeg2);
        const auto run = runTool(refusal.arguments);
        EXPECT_EQ(run.status, refusal.status);
        // Matches the whole of standard error, so a second line would fail.
        EXPECT_THAT(run.err, MatchesRegex("mxfxml: [^\n]*\n"));
        EXPECT_THAT(run.err, HasSubstr("mxfxml: " + refusal.file));
        EXPECT_THAT(run.err, HasSubstr(refusal.message));
        // Checked after each case, which ties a wrongly written output to the case that made it.
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_EQ(testing::fileHash(mpeg2), mpeg2Hash);
    }
    EXPECT_EQ(folder.entries(), entries) << "a temporary file was left behind";
}

} // namespace
} // namespace mxfxml
