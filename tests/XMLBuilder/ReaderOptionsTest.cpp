// The reader with options: InstanceUIDs kept or renumbered.

#include "XMLBuilder/ReaderOptions.h"

#include "ReaderTestSupport.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Types/Reference.h"
#include "XMLBuilder/XML2Partition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessel {
namespace {

using ReaderTest::documentEnd;
using ReaderTest::documentStart;
using ReaderTest::newPartition;

const std::string prefaceUID = "0a.0b.0c.0d.01.02.03.04.05.06.07.08.09.10.11.12";
const std::string absentUID = "aa.bb.cc.dd.01.02.03.04.05.06.07.08.09.10.11.12";

// A Preface whose ContentStorage names a set the document does not hold.
std::string document() {
    return documentStart + R"(<s377m:Preface rp210:InstanceUID=")" + prefaceUID +
           R"("><rp210:ContentStorage><s377m:ContentStorage_REF types:TargetInstance=")" +
           absentUID + R"("/></rp210:ContentStorage></s377m:Preface>)" + documentEnd;
}

std::vector<Metadata::MetadataSet*> readWith(const std::string& text,
                                             Metadata::PartitionMetadata& partition,
                                             const XML2Partition::ReaderOptions& options) {
    return XML2Partition::readPartitionMetadataFromBuffer(text.data(), text.size(), L"test.xml",
                                                          partition, options);
}

std::wstring targetOf(const Metadata::MetadataSet& set) {
    const auto& element =
        dynamic_cast<Metadata::ReferenceElement&>(ReaderTest::elementNamed(set, L"ContentStorage"));
    EXPECT_NE(element.value(), nullptr);
    return element.value() == nullptr
               ? std::wstring()
               : element.value()->target().toString(Types::DottedHexadecimal);
}

TEST(ReaderInstanceUIDs, KeptWithTheirReferencesEvenToAbsentSets) {
    const auto partition = newPartition();
    XML2Partition::ReaderOptions options;
    options.keepInstanceUIDs = true;
    const auto sets = readWith(document(), *partition, options);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(ReaderTest::instanceUIDText(*sets[0]), ReaderTest::wide(prefaceUID));
    EXPECT_EQ(targetOf(*sets[0]), ReaderTest::wide(absentUID));
}

TEST(ReaderInstanceUIDs, RenumberedByDefault) {
    const auto partition = newPartition();
    const auto sets = readWith(document(), *partition, XML2Partition::ReaderOptions());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(ReaderTest::instanceUIDText(*sets[0]), ReaderTest::wide(prefaceUID));
    EXPECT_NE(targetOf(*sets[0]), ReaderTest::wide(absentUID));
}

} // namespace
} // namespace Tessel
