// The partition's primer: local tags and universal labels.

#include "Tessel/Metadata/PartitionDictionary.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tessel::Metadata {
namespace {

using TestSupport::thrownMessage;

// The byte at index 7 is 0a here. LabelsMatchWhateverTheirVersionByte puts 01 in its place to get
// a second label that differs nowhere else.
const Types::UniversalLabel rsizLabel(L"06.0e.2b.34.01.01.01.0a.04.01.06.03.01.00.00.00");
const Types::UniversalLabel privateLabel(L"06.0e.2b.34.01.01.01.01.0e.7f.03.01.00.00.00.00");
// Differs from privateLabel only at index 11, 02 against 01. That is outside the version byte at
// index 7, so the two stay distinct even where that byte is ignored.
const Types::UniversalLabel otherPrivateLabel(L"06.0e.2b.34.01.01.01.01.0e.7f.03.02.00.00.00.00");

class PartitionDictionaryTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture object for each test, so entries made in one test do not
    // reach another and the dynamic tags start again from 0xffff.
    PartitionDictionary primer{MetaMetadata::Dictionary::createDefault()};
};

TEST_F(PartitionDictionaryTest, StaticTagsNeedNoEntryToBeFound) {
    EXPECT_EQ(primer.find(Types::LocalTag(0x3c0a)),
              Structural::StructuralMetadataULs::instanceUID());
    EXPECT_EQ(primer.findOrGenerate(Structural::StructuralMetadataULs::instanceUID()),
              Types::LocalTag(0x3c0a));
    EXPECT_EQ(primer.size(), 1u) << "the tag given is registered for the primer pack";
}

TEST_F(PartitionDictionaryTest, UnknownTagRaisesOrGivesTheEmptyLabel) {
    // Raising is the default; the second argument false asks for an empty label instead. The
    // message writes the tag as two hex bytes, so 0xff00 reads ff.00.
    EXPECT_EQ(
        thrownMessage<Exceptions::InvalidFormat>([&] { primer.find(Types::LocalTag(0xff00)); }),
        L"local tag ff.00 has no universal label in the primer");
    const Types::UniversalLabel empty = primer.find(Types::LocalTag(0xff00), false);
    EXPECT_TRUE(isEmptyLabel(empty));
    // The empty label of a failed look-up cannot be passed on to get a tag, so callers of the
    // non-raising form have to check with isEmptyLabel first.
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>([&] { primer.findOrGenerate(empty); }),
              L"cannot give a local tag to an empty label");
}

TEST_F(PartitionDictionaryTest, DynamicTagsCountDownAndSkipTagsInUse) {
    // Occupies the highest dynamic tag by hand. The first generated tag must then step over 0xffff
    // and be 0xfffe, and the next one 0xfffd.
    primer.addEntry(Types::LocalTag(0xffff), otherPrivateLabel);
    EXPECT_FALSE(primer.findTag(rsizLabel)) << "findTag registers nothing";
    EXPECT_EQ(primer.findOrGenerate(rsizLabel), Types::LocalTag(0xfffe));
    EXPECT_EQ(primer.findOrGenerate(privateLabel), Types::LocalTag(0xfffd));
    EXPECT_EQ(primer.findOrGenerate(rsizLabel), Types::LocalTag(0xfffe)) << "asked twice";
    EXPECT_EQ(primer.findTag(rsizLabel), Types::LocalTag(0xfffe));
    EXPECT_EQ(primer.find(Types::LocalTag(0xfffd)), privateLabel);

    std::vector<std::uint16_t> tags;
    // Iteration goes by ascending tag, not by time of entry: ffff, fffe and fffd were added in
    // that order and come out reversed.
    for (const auto& entry : primer)
        tags.push_back(entry.first);
    EXPECT_EQ(tags, (std::vector<std::uint16_t>{0xfffd, 0xfffe, 0xffff}));
}

TEST_F(PartitionDictionaryTest, LabelsMatchWhateverTheirVersionByte) {
    auto bytes = rsizLabel.bytes();
    bytes[7] = 0x01;
    const Types::UniversalLabel olderRsiz(bytes);
    primer.addEntry(Types::LocalTag(0x8100), olderRsiz);
    // The registered tag is reused although the two labels differ at index 7; a label taken for
    // unknown would have been given 0xffff.
    EXPECT_EQ(primer.findOrGenerate(rsizLabel), Types::LocalTag(0x8100));
    EXPECT_EQ(primer.find(Types::LocalTag(0x8100)), olderRsiz) << "the file's exact label is kept";
}

TEST_F(PartitionDictionaryTest, StaticTagHeldByAnotherLabelGivesADynamicOne) {
    // Takes the static tag of InstanceUID for a private label. One tag cannot stand for two
    // labels, so InstanceUID has to fall back on the first free dynamic tag.
    primer.addEntry(Types::LocalTag(0x3c0a), privateLabel);
    EXPECT_EQ(primer.findOrGenerate(Structural::StructuralMetadataULs::instanceUID()),
              Types::LocalTag(0xffff));
}

TEST_F(PartitionDictionaryTest, ConflictingEntryIsRefused) {
    primer.addEntry(Types::LocalTag(0x8001), privateLabel);
    // Repeating an identical pair is accepted and adds nothing, which is why the size is still 1
    // at the end. Only a different label for the same tag is refused.
    primer.addEntry(Types::LocalTag(0x8001), privateLabel);
    EXPECT_EQ(thrownMessage<Exceptions::InvalidFormat>(
                  [&] { primer.addEntry(Types::LocalTag(0x8001), otherPrivateLabel); }),
              L"local tag 80.01 is already registered for " + privateLabel.toString());
    EXPECT_EQ(primer.size(), 1u);
    EXPECT_EQ(primer.find(Types::LocalTag(0x8001)), privateLabel);
}

TEST_F(PartitionDictionaryTest, DictionaryIsNeverEmpty) {
    EXPECT_NE(primer.dictionary().get(), nullptr);
    // A null dictionary is refused in the constructor, and the exception's message is the text of
    // the condition that failed.
    EXPECT_EQ(thrownMessage<Exceptions::Assertion>(
                  [] { PartitionDictionary(PartitionDictionary::DictionaryPointer()); }),
              L"dictionary_");
}

} // namespace
} // namespace Tessel::Metadata
