// Finding partitions and their header metadata: run-in, partition packs, the random
// index pack, the partition chain, the partition choice, and the header metadata bytes.

#include "Tessel/MXF/MXFFile.h"

#include "MXFSamples.h"
#include "MXFTestFiles.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/KLVTriplet.h"
#include "Tessel/MXF/PackKeys.h"
#include "tests/support/ScratchFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Tessel;
using namespace Tessel::MXF;
using MXFTestFiles::Bytes;
using MXFTestFiles::FileBuilder;
using MXFTestFiles::keyOf;
using MXFTestFiles::packOf;
using ::testing::HasSubstr;

// An exception of another type passes through and fails the test by itself. The closing text makes
// a missing exception show up as a failed match.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exceptions::BaseException& e) {
        return e.what();
    }
    return "(no exception)";
}

// ---- the samples -------------------------------------------------------------------

class SampleFile : public ::testing::TestWithParam<MXFSamples::Sample> {};

TEST_P(SampleFile, HeaderPartitionAndHeaderMetadataAreFound) {
    const auto& sample = GetParam();
    const auto file = MXFFile::open(MXFSamples::path(sample));
    const auto& header = file.headerPartition();
    EXPECT_EQ(file.runInSize(), 0u);
    EXPECT_EQ(header.kind, PartitionKind::Header);
    EXPECT_STREQ(partitionStatusName(header.status), L"ClosedComplete");
    EXPECT_EQ(header.majorVersion, 1);
    EXPECT_EQ(header.minorVersion, sample.minorVersion);
    EXPECT_EQ(header.headerByteCount, sample.headerByteCount);
    EXPECT_EQ(header.thisPartition, 0u);
    EXPECT_GT(header.kagSize, 0u);
    EXPECT_FALSE(header.essenceContainers.empty());

    // An independent walk over the bytes: primer, sets and fill add up to the README's.
    const auto metadata = file.readHeaderMetadata(header);
    ASSERT_EQ(metadata.bytes.size(), sample.headerByteCount);
    std::size_t position = 0;
    const auto primer = readKLVTriplet(metadata.bytes.data(), metadata.bytes.size(), 0,
                                       metadata.fileOffset, L"header metadata");
    ASSERT_TRUE(isPrimerPackKey(primer.key));
    EXPECT_EQ(decodePrimerPack(primer.value, primer.length, primer.offset).size(),
              sample.primerEntries);
    position += primer.totalSize();
    std::size_t sets = 0, setBytes = 0, fillBytes = 0;
    while (position < metadata.bytes.size()) {
        const auto klv = readKLVTriplet(metadata.bytes.data(), metadata.bytes.size(), position,
                                        metadata.fileOffset, L"header metadata");
        if (isFillKey(klv.key)) {
            fillBytes += klv.totalSize();
        } else {
            ++sets;
            setBytes += klv.totalSize();
        }
        position += klv.totalSize();
    }
    EXPECT_EQ(sets, sample.sets);
    EXPECT_EQ(setBytes, sample.setBytes);
    EXPECT_EQ(fillBytes, sample.fillBytes);
}

TEST_P(SampleFile, PartitionsAndChoices) {
    const auto& sample = GetParam();
    const auto file = MXFFile::open(MXFSamples::path(sample));
    const auto partitions = file.partitions();
    ASSERT_EQ(partitions.size(), sample.partitions);
    EXPECT_EQ(partitions.front(), file.headerPartition());
    EXPECT_EQ(partitions.back().kind, PartitionKind::Footer);
    for (std::size_t i = 1; i < partitions.size(); ++i) {
        EXPECT_EQ(partitions[i].previousPartition, partitions[i - 1].thisPartition);
        EXPECT_EQ(file.choosePartition(PartitionChoice::atOffset(partitions[i].thisPartition)),
                  partitions[i]);
    }
    EXPECT_EQ(file.choosePartition(PartitionChoice::footer()), partitions.back());
    // Every sample has a closed complete header: "best" keeps it.
    EXPECT_EQ(file.choosePartition(PartitionChoice::best()), file.headerPartition());
    EXPECT_EQ(file.choosePartition(PartitionChoice::header()), file.headerPartition());
    EXPECT_THAT(messageOf([&] { file.readHeaderMetadata(partitions.back()); }),
                HasSubstr("holds no header metadata"));
}

TEST_P(SampleFile, RunInIsSkipped) {
    const auto bytes = TestSupport::readBytes(MXFSamples::path(GetParam()));
    for (std::size_t runIn : {std::size_t{1}, std::size_t{MXFFile::maximumRunInSize}}) {
        Bytes shifted(runIn, 0x5a);
        shifted.insert(shifted.end(), bytes.begin(), bytes.end());
        const MXFFile file(RandomAccessInput::fromBuffer(shifted.data(), shifted.size()));
        EXPECT_EQ(file.runInSize(), runIn);
        EXPECT_EQ(file.headerPartition().fileOffset, runIn);
        EXPECT_EQ(file.partitions().size(), GetParam().partitions);
        const auto metadata = file.readHeaderMetadata(file.headerPartition());
        EXPECT_TRUE(std::equal(metadata.bytes.begin(), metadata.bytes.end(),
                               shifted.begin() + static_cast<std::ptrdiff_t>(metadata.fileOffset)));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFile, ::testing::ValuesIn(MXFSamples::all()),
                         [](const auto& info) { return MXFSamples::testName(info.param.name); });

// ---- hand-made files ---------------------------------------------------------------

struct Layout {
    // The tests set the four switches by position, so their order matters: Layout{true, false,
    // false, true} has a finished header, no metadata in the footer, no random index pack, and the
    // footer's offset in the header. This first one also governs the body pack; the footer pack is
    // closed and complete either way.
    bool headerClosedComplete = true;
    bool footerHasMetadata = false;
    bool withRandomIndexPack = true;
    // When false, the header and body packs give 0 as the footer's offset, so the footer has to be
    // found some other way. The footer pack still names itself.
    bool footerOffsetInHeader = true;
};

const std::vector<PrimerEntry> primerEntries = {
    {0x3c0a, keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02})}};
const KLV::Key aSetKey = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x01,
                                0x01, 0x01, 0x01, 0x2f, 0x00});
// One local set element: tag 3c0a, length 0010, then 16 value bytes, 20 in all. The tag is the one
// listed in primerEntries.
const Bytes aSetValue = {0x3c, 0x0a, 0x00, 0x10, 1,  2,  3,  4,  5,  6,
                         7,    8,    9,    10,   11, 12, 13, 14, 15, 16};
const KLV::Key essenceKey = keyOf({0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03,
                                   0x01, 0x15, 0x01, 0x05, 0x00});

// Header (fill, primer, one set), a body partition with an essence KLV, a footer
// (optionally with a copy of the header metadata), optionally a random index pack.
Bytes threePartitionFile(const Layout& layout) {
    // The offsets are worked out before any byte is written, because the header pack at the front
    // already names the footer at the back. A pack without labels takes 16 + 4 + 88 = 108 bytes,
    // which serves for all three.
    const std::uint64_t packSize =
        partitionPackSize(packOf(PartitionKind::Header, 1, 1, 0, 0, 0, 0));
    const std::uint64_t metadataSize = primerPackSize(primerEntries.size()) + 20 + aSetValue.size();
    const std::uint64_t fillSize = 40;
    // With 108 bytes of pack and 40 of fill the primer starts at 148, and the body partition at
    // 148 plus metadataSize. The footer follows 108 + 20 + 10 = 138 bytes later. The header pack
    // states metadataSize, which leaves out the fill.
    const std::uint64_t body = packSize + fillSize + metadataSize;
    const std::uint64_t footer = body + packSize + 20 + 10;
    const bool complete = layout.headerClosedComplete;

    FileBuilder file;
    file.pack(packOf(PartitionKind::Header, complete, complete, 0, 0,
                     layout.footerOffsetInHeader ? footer : 0, metadataSize));
    file.fill(fillSize);
    file.primer(primerEntries);
    file.klv(aSetKey, aSetValue);
    // Guards the sums above: if the builder wrote another number of bytes, the offsets already
    // stored in the header pack would miss the packs.
    EXPECT_EQ(file.size(), body);
    file.pack(packOf(PartitionKind::Body, complete, complete, body, 0,
                     layout.footerOffsetInHeader ? footer : 0, 0));
    file.klv(essenceKey, Bytes(10, 0xee));
    EXPECT_EQ(file.size(), footer);
    file.pack(packOf(PartitionKind::Footer, true, true, footer, body, footer,
                     layout.footerHasMetadata ? metadataSize : 0));
    if (layout.footerHasMetadata) {
        file.primer(primerEntries);
        file.klv(aSetKey, aSetValue);
    }
    if (layout.withRandomIndexPack)
        file.rip({{0, 0}, {1, body}, {0, footer}});
    return file.bytes();
}

// Three ways must lead to the same list: the random index pack; without it, the chain back from
// the footer that the header names; with neither of them, a walk through the file.
TEST(MXFFile, PartitionsFromRandomIndexPackChainOrWalk) {
    for (const auto& layout :
         {Layout{}, Layout{true, false, false, true}, Layout{true, false, false, false}}) {
        const auto bytes = threePartitionFile(layout);
        const MXFFile file(RandomAccessInput::fromBuffer(bytes.data(), bytes.size()));
        const auto partitions = file.partitions();
        ASSERT_EQ(partitions.size(), 3u);
        EXPECT_EQ(partitions[0].kind, PartitionKind::Header);
        EXPECT_EQ(partitions[1].kind, PartitionKind::Body);
        // The value comes from the pack. The random index pack gives 1 for this partition, so
        // taking it from there would show here.
        EXPECT_EQ(partitions[1].bodySID, 0u);
        EXPECT_EQ(partitions[2].kind, PartitionKind::Footer);
        EXPECT_EQ(partitions[2].previousPartition, partitions[1].thisPartition);
        EXPECT_EQ(file.choosePartition(PartitionChoice::footer()), partitions[2]);
    }
}

TEST(MXFFile, BestTakesTheFootersCopyOnlyWhenTheHeadersIsNotFinal) {
    struct Case {
        Layout layout;
        PartitionKind chosen;
    };
    // In the first two cases the header is not final and the footer has a copy, found once with
    // the footer's offset and index pack present and once with neither. In the third the footer
    // has no metadata, so the unfinished header is kept. In the fourth a final header wins over
    // the footer's copy.
    for (const auto& [layout, chosen] : {
             Case{{false, true, true, true}, PartitionKind::Footer},
             Case{{false, true, false, false}, PartitionKind::Footer},
             Case{{false, false, true, true}, PartitionKind::Header},
             Case{{true, true, true, true}, PartitionKind::Header},
         }) {
        const auto bytes = threePartitionFile(layout);
        const MXFFile file(RandomAccessInput::fromBuffer(bytes.data(), bytes.size()));
        const auto best = file.choosePartition(PartitionChoice::best());
        EXPECT_EQ(best.kind, chosen);
        const auto metadata = file.readHeaderMetadata(best);
        EXPECT_EQ(metadata.bytes.size(), best.headerByteCount);
        EXPECT_TRUE(isPrimerPackKey(
            readKLVTriplet(metadata.bytes.data(), metadata.bytes.size(), 0, 0, L"test").key));
    }
}

TEST(MXFFile, PartitionChoiceText) {
    EXPECT_EQ(PartitionChoice::parse("header").kind, PartitionChoice::Kind::Header);
    EXPECT_EQ(PartitionChoice::parse("footer").kind, PartitionChoice::Kind::Footer);
    EXPECT_EQ(PartitionChoice::parse("best").kind, PartitionChoice::Kind::Best);
    EXPECT_EQ(PartitionChoice::parse("12345").offset, 12345u);
    EXPECT_EQ(PartitionChoice::parse("12345").toString(), "12345");
    // Letter case counts, and a number must be plain decimal digits: no sign, prefix or trailing
    // characters, and no value beyond 64 bits.
    for (const char* bad : {"", "Header", "-1", "12x", "0x10", "99999999999999999999999"})
        EXPECT_THROW(PartitionChoice::parse(bad), Exceptions::InvalidFormat) << bad;
}

// Each broken file fails with the error type and a message naming the offset.
TEST(MXFFile, HostileFilesFailWithTheOffset) {
    const auto good = threePartitionFile(Layout{});
    const std::uint64_t packSize =
        partitionPackSize(packOf(PartitionKind::Header, 1, 1, 0, 0, 0, 0));
    const std::uint64_t primerOffset = packSize + 40;
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        PartitionChoice choice;
        int errorCode;
        const char* message;
    };
    const auto withByte = [&](std::size_t offset, std::uint8_t value) {
        auto bytes = good;
        bytes.at(offset) = value;
        return bytes;
    };
    const std::vector<Case> cases = {
        {"no partition pack", [] { return Bytes(70000, 0); }, PartitionChoice::header(), 8,
         "no header partition pack in the first 65536 bytes"},
        {"run-in too long",
         [&] {
             Bytes bytes(MXFFile::maximumRunInSize + 1, 0);
             bytes.insert(bytes.end(), good.begin(), good.end());
             return bytes;
         },
         PartitionChoice::header(), 8, "no header partition pack"},
        {"file cut inside the pack", [&] { return Bytes(good.begin(), good.begin() + 50); },
         PartitionChoice::header(), 9, "KLV at offset 0: a value of 88 bytes runs past"},
        {"first pack is a footer", [&] { return withByte(13, 0x04); }, PartitionChoice::header(), 8,
         "the first partition pack, at offset 0, is not a header partition pack"},
        {"indefinite BER length", [&] { return withByte(16, 0x80); }, PartitionChoice::header(), 8,
         "KLV at offset 0: indefinite BER length"},
        {"pack value too short for its fields",
         [&] {
             FileBuilder file;
             file.klv(partitionPackKey(PartitionKind::Header, {true, true}), Bytes(40, 0));
             file.raw(Bytes(100, 0));
             return file.bytes();
         },
         PartitionChoice::header(), 9, "partition pack at offset 0: its value holds 40 bytes"},
        {"essence container batch too long", [&] { return withByte(20 + 80 + 3, 0x09); },
         PartitionChoice::header(), 9, "9 labels need 144 bytes, only 0 remain"},
        {"essence container item size",
         [&] {
             auto bytes = withByte(20 + 80 + 3, 0x01);
             bytes.at(20 + 80 + 7) = 0x0f;
             return bytes;
         },
         PartitionChoice::header(), 8, "items of 15 bytes, a label has 16"},
        {"header metadata past the end of the file",
         [&] {
             return Bytes(good.begin(),
                          good.begin() + static_cast<std::ptrdiff_t>(primerOffset + 40));
         },
         PartitionChoice::header(), 9, "runs past the end of the file"},
        {"no primer after the pack", [&] { return withByte(primerOffset + 13, 0x06); },
         PartitionChoice::header(), 8, "expected the primer pack at offset 148"},
        {"footer offset names no pack",
         [&] {
             auto bytes = good;
             bytes[20 + 8 + 8 + 8 + 7] ^= 0x01; // FooterPartition of the header pack
             return bytes;
         },
         PartitionChoice::footer(), 8, "no partition pack at offset"},
        {"random index pack offsets not increasing",
         [&] {
             auto bytes = good;
             bytes[bytes.size() - 4 - 12 - 12 + 11] = 0; // the body entry's offset → 0
             bytes[bytes.size() - 4 - 12 - 12 + 10] = 0;
             return bytes;
         },
         PartitionChoice::atOffset(0), 8, "partition offset 0 does not follow 0"},
        {"partition chain that does not go backwards",
         [&] {
             auto bytes = threePartitionFile(Layout{true, false, false, true});
             const auto footer = MXFFile(RandomAccessInput::fromBuffer(bytes.data(), bytes.size()))
                                     .headerPartition()
                                     .footerPartition;
             const auto thisPartition = bytes.begin() + static_cast<std::ptrdiff_t>(footer + 28);
             std::copy(thisPartition, thisPartition + 8, thisPartition + 8); // Previous = This
             return bytes;
         },
         PartitionChoice::atOffset(0), 8, "which does not precede it"},
        {"no partition at the chosen offset", [&] { return Bytes(good); },
         PartitionChoice::atOffset(5), 8,
         "no partition starts at offset 5 (partitions start at 0, "},
    };
    for (const auto& c : cases) {
        const auto bytes = c.make();
        try {
            const MXFFile file(RandomAccessInput::fromBuffer(bytes.data(), bytes.size()));
            file.readHeaderMetadata(file.choosePartition(c.choice));
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const Exceptions::BaseException& e) {
            EXPECT_EQ(e.errorCode(), c.errorCode) << c.what << ": " << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

TEST(MXFFile, MissingFileNamesThePath) {
    try {
        MXFFile::open("/nonexistent/file.mxf");
        FAIL();
    } catch (const std::system_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot open '/nonexistent/file.mxf'"));
    }
}

} // namespace
