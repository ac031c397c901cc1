// New header metadata put into a complete file: fill sizes, heads that keep their size or
// grow by whole KAGs, partition offsets and the random index pack moved with them, the
// same bytes written in place and to a new file, and the files that are refused.

#include "MXFTestFiles.h"
#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/HeaderMetadataUpdate.h"
#include "Tessel/MXF/KLVFill.h"
#include "Tessel/MXF/KLVTriplet.h"
#include "Tessel/MXF/PackKeys.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ScratchFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Tessel;
using namespace Tessel::MXF;
using DataIO::Memory::MemoryDataSink;
using MXFTestFiles::Bytes;
using MXFTestFiles::FileBuilder;
using MXFTestFiles::keyOf;
using MXFTestFiles::packOf;
using ::testing::HasSubstr;
using TestSupport::thrownMessage;

// ---- fill sizes ----------------------------------------------------------------------

TEST(KLVFill, RegionSizesGrowByWholeAlignmentsToAFillableRemainder) {
    struct Case {
        std::uint64_t content, oldSize, alignment, expected;
    };
    // A fill item takes at least 17 bytes, a 16-byte key and one length byte, so the space left
    // over must be 0 or at least 17. With alignment 1 the region grows to just that: 590 + 17 =
    // 607. With a KAG of 512 it grows by whole KAGs from the old size: 1530 leaves 6 bytes in
    // 1536, so it becomes 2048 with 518 bytes of fill.
    for (const Case& c : std::vector<Case>{
             {500, 600, 1, 600},      // fits, 100 bytes of fill
             {600, 600, 1, 600},      // fits exactly, no fill
             {590, 600, 1, 607},      // 10 bytes left: too few for a fill, grow to 17
             {700, 600, 1, 700},      // grows to the content
             {1500, 1536, 512, 1536}, // fits
             {1530, 1536, 512, 2048}, // 6 bytes left: one more KAG
             {1600, 1536, 512, 2048}, // grows by one KAG
             {3000, 1536, 512, 3072}, // by three
             {5, 20, 0, 22},          // KAG 0 counts as 1
         })
        EXPECT_EQ(paddedRegionSize(c.content, c.oldSize, c.alignment), c.expected)
            << c.content << " in " << c.oldSize << ", KAG " << c.alignment;
}

TEST(KLVFill, AlignedFillKeepsTheGridAndIsFillable) {
    struct Case {
        // Signed, because the content may already reach past the place where the fill should end.
        std::int64_t target;
        std::uint64_t alignment, expected;
    };
    // The result is the target plus as many whole alignments as it takes to reach 0 or at least
    // 17. With 512, -16 becomes 496, and 10, too small for a fill, becomes 522. With alignment 1
    // any size is on the grid, so -16 gives 0 and 5 gives 17.
    for (const Case& c : std::vector<Case>{{380, 512, 380},
                                           {0, 512, 0},
                                           {-16, 512, 496},
                                           {10, 512, 522},
                                           {-16, 1, 0},
                                           {5, 1, 17},
                                           {40, 1, 40}})
        EXPECT_EQ(alignedFillSize(c.target, c.alignment), c.expected)
            << c.target << ", KAG " << c.alignment;
}

TEST(KLVFill, WritesOneItemOfExactlyTheSize) {
    // The sizes lie around the points where the BER length gets longer. 144 is the largest item
    // with a one-byte length (16 + 1 + 127); from 145 on the length needs more bytes, and the
    // value must shrink by as many to keep the total exact.
    for (const std::uint64_t size : {17u, 18u, 144u, 145u, 147u, 148u, 70000u}) {
        MemoryDataSink sink(0, MemoryDataSink::Growth::Grow);
        writeFill(sink, size);
        ASSERT_EQ(sink.serializedSize(), size);
        // The reader gets exactly `size` bytes, so a length that claims more than was written
        // can't pass.
        const auto klv = readKLVTriplet(sink.rawBuffer(), size, 0, 0, L"fill");
        EXPECT_TRUE(isFillKey(klv.key));
        EXPECT_EQ(klv.totalSize(), size);
    }
    MemoryDataSink sink(0, MemoryDataSink::Growth::Grow);
    writeFill(sink, 0);
    EXPECT_EQ(sink.serializedSize(), 0u);
    // Size 0 is valid and writes nothing, but 16 bytes have room for a key and no length, so
    // asking for them breaks the precondition of writeFill.
    EXPECT_THROW(writeFill(sink, 16), Exceptions::Assertion);
}

// ---- a file with header metadata in its header and footer partitions -----------------

const KLV::Key essenceKey = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03,
                                   0x01, 0x15, 0x01, 0x05, 0x00});
const KLV::Key darkKey = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x0f, 0x0f, 0x0f,
                                0x0f, 0x00, 0x00, 0x00, 0x00});
const KLV::Key otherPattern = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01,
                                     0x02, 0x01, 0x02, 0x01, 0x09, 0x00});

// Header metadata of `size` bytes: an empty primer pack and one dark KLV.
Bytes headerMetadataOf(std::size_t size, std::uint8_t content) {
    // `size` must cover the primer pack and the 20 bytes before the dark value, as the subtraction
    // is unsigned and would wrap around. The smallest size used here is 200. `content` fills the
    // dark value: 0xaa marks the old metadata and 0xbb the new, so a copy left unreplaced shows.
    FileBuilder builder;
    builder.primer({});
    // 20 is the dark item's 16-byte key plus its 4-byte length.
    builder.klv(darkKey, Bytes(size - builder.size() - 20, content));
    return builder.bytes();
}

// `headerSpace` counts the metadata and the fill after it. With 600 bytes and the 200 bytes of
// metadata that buildFile writes, the fill takes 400.
struct Layout {
    std::uint32_t kag;
    std::uint64_t headerSpace; // HeaderByteCount of the header and footer partitions
    bool bodyRepeats = false;  // the body partition repeats the header metadata
};

// `essence` has two entries, for the header and the body partition, in the same order as the
// partitions, so an index into it is also an index into the plan's heads.
struct TestFile {
    Bytes bytes;
    std::vector<std::uint64_t> essence; // file offsets of the essence KLVs
};

// Header (pack, fill to the KAG, header metadata, essence), body (pack, fill, the same
// header metadata when it repeats it, essence), footer (pack, fill, the same header
// metadata), random index pack.
TestFile buildFile(const Layout& layout, bool closedComplete = true) {
    const auto metadata = headerMetadataOf(200, 0xaa);
    // Brings the builder to the next KAG boundary. The builder's fill items need 20 bytes, so a
    // smaller gap takes one more KAG: with a KAG of 512 and 500 bytes written, 12 are missing and
    // the fill gets 524. With a KAG of 1 the remainder is 0 and nothing is written. The rule fits
    // the two KAGs used here, 1 and 512.
    const auto padToKAG = [&](FileBuilder& builder) {
        const auto rest = builder.size() % layout.kag;
        if (rest != 0)
            builder.fill(layout.kag - rest < 20 ? layout.kag - rest + layout.kag
                                                : layout.kag - rest);
    };
    const auto headerSpace = [&](FileBuilder& builder) {
        builder.raw(metadata);
        builder.fill(layout.headerSpace - metadata.size());
    };
    // Two passes: the first finds the offsets the packs name.
    std::uint64_t body = 0, footer = 0;
    TestFile file;
    // The offsets in a pack have a fixed width, so the second pass puts everything at the same
    // positions as the first and only the values differ. One pass would leave the footer's offset
    // at 0 in the header and body packs.
    for (int pass = 0; pass < 2; ++pass) {
        FileBuilder builder;
        // Both passes add their offsets, so the list must be emptied or it would hold four
        // entries.
        file.essence.clear();
        // `closedComplete` sets both flags of the header partition only; body and footer stay
        // closed and complete. The refusal test uses this to get an open header.
        auto header = packOf(PartitionKind::Header, closedComplete, closedComplete, 0, 0, footer,
                             layout.headerSpace);
        header.kagSize = layout.kag;
        builder.pack(header);
        padToKAG(builder);
        headerSpace(builder);
        file.essence.push_back(builder.klv(essenceKey, Bytes(1000, 0x11)));
        // The fill after the essence puts the next partition pack on the grid, and the same
        // happens before the footer.
        padToKAG(builder);
        body = builder.size();
        auto bodyPack = packOf(PartitionKind::Body, true, true, body, 0, footer,
                               layout.bodyRepeats ? layout.headerSpace : 0);
        bodyPack.kagSize = layout.kag;
        // Matches the body's entry in the random index pack below, which pairs a BodySID with an
        // offset.
        bodyPack.bodySID = 1;
        builder.pack(bodyPack);
        padToKAG(builder);
        if (layout.bodyRepeats)
            headerSpace(builder);
        file.essence.push_back(builder.klv(essenceKey, Bytes(3000, 0x22)));
        padToKAG(builder);
        footer = builder.size();
        auto footerPack =
            packOf(PartitionKind::Footer, true, true, footer, body, footer, layout.headerSpace);
        footerPack.kagSize = layout.kag;
        builder.pack(footerPack);
        padToKAG(builder);
        headerSpace(builder);
        builder.rip({{0, 0}, {1, body}, {0, footer}});
        file.bytes = builder.bytes();
    }
    return file;
}

MXFFile open(const Bytes& bytes) {
    return MXFFile(RandomAccessInput::fromBuffer(bytes.data(), bytes.size()));
}

// Writes the plan to memory, as the reference for the copy and for the update in place. The plan
// must have been made from a file with the same bytes.
Bytes updated(const Bytes& bytes, const HeaderMetadataUpdatePlan& plan) {
    MemoryDataSink sink(0, MemoryDataSink::Growth::Grow);
    writeUpdatedFile(open(bytes), plan, sink);
    return sink.release();
}

// `offset + count` must lie within the vector; nothing checks it here.
Bytes slice(const Bytes& bytes, std::uint64_t offset, std::uint64_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// `expectedHeaderByteCount` holds for each partition that has header metadata. `labelsChange` also
// replaces the operational pattern and the essence containers, which makes the packs longer.
struct GrowthCase {
    const char* name;
    Layout layout;
    std::size_t newMetadataSize;
    std::uint64_t expectedHeaderByteCount;
    bool labelsChange;
};

class HeaderMetadataUpdate : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(HeaderMetadataUpdate, EveryCopyReplacedAndEverythingElseKeptAndFound) {
    const auto& c = GetParam();
    const auto original = buildFile(c.layout);
    const auto metadata = headerMetadataOf(c.newMetadataSize, 0xbb);
    // Without labels the packs keep the ones they have. With them each pack gets one essence
    // container in place of none, so it grows by one 16-byte label.
    std::optional<PackLabels> labels;
    if (c.labelsChange)
        labels = PackLabels{otherPattern, {essenceKey}};
    const auto plan = planHeaderMetadataUpdate(open(original.bytes), metadata, labels);
    const auto bytes = updated(original.bytes, plan);
    // The size promised by the plan has to be the size written, and stopping here keeps the reads
    // below from running into a wrong file.
    ASSERT_EQ(bytes.size(), plan.newFileSize);

    // Read back: the random index pack and the chain agree with the packs' positions.
    const auto file = open(bytes);
    const auto partitions = file.partitions();
    ASSERT_EQ(partitions.size(), 3u);
    const auto index = file.randomIndexPack();
    ASSERT_TRUE(index);
    ASSERT_EQ(index->entries.size(), 3u);
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        const auto& pack = partitions[i];
        // The file has no run-in, so a pack's place in the file and its own ThisPartition are the
        // same number.
        EXPECT_EQ(pack.fileOffset, pack.thisPartition);
        EXPECT_EQ(index->entries[i].byteOffset, pack.thisPartition);
        EXPECT_EQ(pack.previousPartition, i == 0 ? 0 : partitions[i - 1].thisPartition);
        EXPECT_EQ(pack.footerPartition, partitions[2].thisPartition);
        EXPECT_EQ(pack.thisPartition % c.layout.kag, 0u);
        EXPECT_TRUE(pack.status.closed && pack.status.complete);
        // One pattern and one container list apply to all three packs, even to a body partition
        // without header metadata.
        EXPECT_EQ(pack.operationalPattern,
                  c.labelsChange ? otherPattern : plan.heads[i].oldPack.operationalPattern);
        EXPECT_EQ(pack.essenceContainers.size(), c.labelsChange ? 1u : 0u);
    }
    EXPECT_EQ(index->entries[1].bodySID, 1u);
    // A body partition that had no copy of the header metadata must not be given one.
    EXPECT_EQ(partitions[1].headerByteCount, c.layout.bodyRepeats ? c.expectedHeaderByteCount : 0u);
    for (const auto* pack : {&partitions[0], &partitions[1], &partitions[2]}) {
        if (pack->headerByteCount == 0)
            continue;
        EXPECT_EQ(pack->headerByteCount, c.expectedHeaderByteCount);
        const auto header = file.readHeaderMetadata(*pack);
        EXPECT_EQ(header.fileOffset % c.layout.kag, 0u) << "primer off the KAG grid";
        EXPECT_EQ(slice(header.bytes, 0, metadata.size()), metadata);
        // Whatever space the new metadata leaves must be one fill item that ends exactly at
        // HeaderByteCount. There is none when the metadata fills the space, as with 600 bytes in
        // 600.
        if (header.bytes.size() > metadata.size()) {
            const auto fill = readKLVTriplet(header.bytes.data(), header.bytes.size(),
                                             metadata.size(), 0, L"header metadata");
            EXPECT_TRUE(isFillKey(fill.key));
            EXPECT_EQ(metadata.size() + fill.totalSize(), header.bytes.size());
        }
    }
    // The essence moved by whole KAGs, bytes unchanged.
    // The essence of partition i moved by the growth of heads 0 to i.
    std::vector<std::uint64_t> newEssence;
    // The growth adds up along the file. With a KAG of 512 and 2500 bytes of metadata, the
    // header's space goes from 1024 to 2560, so the first essence moves by 1536. The second moves
    // by the same amount when the body has no copy, and by 3072 when it repeats the metadata.
    std::uint64_t growth = 0;
    for (std::size_t i = 0; i < original.essence.size(); ++i) {
        growth += plan.heads[i].newSize - plan.heads[i].oldSize();
        newEssence.push_back(original.essence[i] + growth);
    }
    for (std::size_t i = 0; i < newEssence.size(); ++i) {
        const auto klv = readKLVTriplet(bytes.data(), bytes.size(), newEssence[i], 0, L"file");
        EXPECT_EQ(klv.key, essenceKey);
        // The length comes from the KLV read at the new place, and both slices use it, so key,
        // length and value are all compared.
        EXPECT_EQ(slice(bytes, newEssence[i], klv.totalSize()),
                  slice(original.bytes, original.essence[i], klv.totalSize()));
        // The essence has to keep its distance from the KAG grid, which it does as long as the
        // heads grow by multiples of the KAG.
        EXPECT_EQ(newEssence[i] % c.layout.kag, original.essence[i] % c.layout.kag);
    }
}

TEST_P(HeaderMetadataUpdate, InPlaceWritesTheSameBytesAsACopyOrRefuses) {
    const auto& c = GetParam();
    const auto original = buildFile(c.layout);
    TestSupport::ScratchFolder folder;
    const auto path = folder.path("file.mxf");
    // The file on disk has the same bytes as the buffer, so one plan can serve both ways of
    // writing.
    TestSupport::writeFile(path, std::string(original.bytes.begin(), original.bytes.end()));
    const auto file = MXFFile::open(path);
    std::optional<PackLabels> labels;
    if (c.labelsChange)
        labels = PackLabels{otherPattern, {essenceKey}};
    const auto plan =
        planHeaderMetadataUpdate(file, headerMetadataOf(c.newMetadataSize, 0xbb), labels);
    // The plan itself says which way to expect. If it fits, the changed file must equal the copy;
    // if not, updateInPlace must throw with the reason the plan gives.
    if (plan.fitsInPlace()) {
        updateInPlace(path, file, plan);
        EXPECT_EQ(TestSupport::readBytes(path), updated(original.bytes, plan));
    } else {
        EXPECT_EQ(
            thrownMessage<Exceptions::InvalidFormat>([&] { updateInPlace(path, file, plan); }),
            plan.whyNotInPlace());
        EXPECT_THAT(plan.whyNotInPlace(), HasSubstr(L"partition at offset"));
        // The refusal has to come before the first write, otherwise the user's file would be left
        // half changed.
        EXPECT_EQ(TestSupport::readBytes(path), original.bytes);
    }
}

// In "Kag1PacksGrow" the count drops from 600 to 584: the pack takes 16 bytes more for its label,
// and they come out of the fill behind the metadata, so the head keeps its size. With a KAG of 512
// the fill between pack and metadata gives them up, and the count stays 1024.
// "Kag512RemainderTooSmall" leaves 4 bytes in 1024, too few for a fill, and goes to 1536.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HeaderMetadataUpdate,
    ::testing::Values(GrowthCase{"Kag1Fits", {1, 600}, 500, 600, false},
                      GrowthCase{"Kag1FitsExactly", {1, 600}, 600, 600, false},
                      GrowthCase{"Kag1RemainderTooSmall", {1, 600}, 590, 607, false},
                      GrowthCase{"Kag1Grows", {1, 600}, 1000, 1000, false},
                      GrowthCase{"Kag1PacksGrow", {1, 600}, 500, 584, true},
                      GrowthCase{"Kag512Fits", {512, 1024}, 1000, 1024, false},
                      GrowthCase{"Kag512RemainderTooSmall", {512, 1024}, 1020, 1536, false},
                      GrowthCase{"Kag512Grows", {512, 1024}, 2500, 2560, false},
                      GrowthCase{"Kag512PacksGrowIntoTheirFill", {512, 1024}, 1000, 1024, true},
                      GrowthCase{"Kag1BodyRepeatsFits", {1, 600, true}, 500, 600, false},
                      GrowthCase{"Kag512BodyRepeatsGrows", {512, 1024, true}, 2500, 2560, false}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST(HeaderMetadataUpdatePlan, KeepsARunInAndWorksWithoutARandomIndexPack) {
    // 300 bytes before the header partition pack, and no random index pack: the
    // partitions are found through the footer's chain, and their offsets still count
    // from the header partition pack.
    const auto built = buildFile({512, 1024});
    const auto index = *open(built.bytes).randomIndexPack();
    FileBuilder builder;
    builder.raw(Bytes(300, 0x55));
    // Cut where the random index pack begins, so the footer partition ends the file.
    builder.raw(slice(built.bytes, 0, index.fileOffset));
    const auto bytes = builder.bytes();
    const auto plan =
        planHeaderMetadataUpdate(open(bytes), headerMetadataOf(2500, 0xbb), std::nullopt);
    EXPECT_FALSE(plan.oldRandomIndex);
    const auto written = updated(bytes, plan);
    EXPECT_EQ(slice(written, 0, 300), Bytes(300, 0x55));
    const auto file = open(written);
    EXPECT_EQ(file.runInSize(), 300u);
    EXPECT_FALSE(file.randomIndexPack());
    const auto partitions = file.partitions();
    ASSERT_EQ(partitions.size(), 3u);
    for (const auto& pack : partitions) {
        // The offsets in the packs don't count the run-in, so a pack lies 300 bytes further into
        // the file than its ThisPartition says.
        EXPECT_EQ(pack.fileOffset, 300 + pack.thisPartition);
        EXPECT_EQ(pack.footerPartition, partitions[2].thisPartition);
    }
    EXPECT_EQ(partitions[2].headerByteCount, 2560u);
    // The header and the footer each grow from 1024 to 2560 bytes, that is by 1536. The body has
    // no header metadata and adds nothing.
    EXPECT_EQ(written.size(), bytes.size() + std::size_t{2} * 1536);
}

TEST(HeaderMetadataUpdatePlan, RefusesWhatCannotBeRewrittenSafely) {
    const auto good = buildFile({1, 600}).bytes;
    const auto metadata = headerMetadataOf(500, 0xbb);
    struct Case {
        const char* what;
        Bytes bytes;
        const wchar_t* message;
    };
    auto withoutBodyInIndex = good;
    {
        // The random index pack lists the header and footer only.
        const auto file = open(good);
        const auto index = *file.randomIndexPack();
        FileBuilder builder;
        builder.raw(slice(good, 0, index.fileOffset));
        // The footer still names the body as its previous partition, while the index leads
        // straight from the header to the footer. The two contradict each other, and the plan must
        // not pick one.
        builder.rip({index.entries[0], index.entries[2]});
        withoutBodyInIndex = builder.bytes();
    }
    auto headerRunsIntoBody = good;
    {
        // HeaderByteCount of the header partition past the body partition's pack.
        auto pack = open(good).headerPartition();
        // The header partition's metadata space and essence take 600 and 1020 bytes, so a count of
        // 5000 reaches well beyond the body's pack. Replacing that range would wipe out essence
        // and a partition.
        pack.headerByteCount = 5000;
        MemoryDataSink sink(0, MemoryDataSink::Growth::Grow);
        writePartitionPack(sink, pack);
        // Only a number of fixed width changed, so the new pack is as long as the old one and
        // covers exactly its bytes.
        std::copy(sink.rawBuffer(), sink.rawBuffer() + sink.serializedSize(),
                  headerRunsIntoBody.begin());
    }
    // The message is checked along with the type, so that a case can't pass because the file was
    // refused for some other reason.
    for (const Case& c : std::vector<Case>{
             {"open header", buildFile({1, 600}, false).bytes,
              L"the Header partition at offset 0 is OpenIncomplete"},
             {"partition missing from the index", withoutBodyInIndex, L"says PreviousPartition is"},
             {"header metadata past the next partition", headerRunsIntoBody,
              L"runs past the partition at offset"},
         })
        EXPECT_THAT(thrownMessage<Exceptions::InvalidFormat>(
                        [&] { planHeaderMetadataUpdate(open(c.bytes), metadata, std::nullopt); }),
                    HasSubstr(c.message))
            << c.what;
}

} // namespace
