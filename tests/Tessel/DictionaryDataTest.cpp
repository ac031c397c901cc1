// The built-in dictionary against the facts tables it was written from
// (data/dictionary/facts): every set with its key and XML names, every property with
// its label, static tag, type and requirement, inherited properties flattened in.

#include "Tessel/MetaMetadata/DataTypeNames.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Tessel;
using namespace Tessel::MetaMetadata;

// The repository's data/dictionary/facts, reached from tests/data.
const char factsDirectory[] = TESSEL_TEST_DATA_DIR "/../../data/dictionary/facts/";

using Row = std::map<std::string, std::string>;

// Turns a tab-separated table into rows keyed by column name. The first line supplies the names
// and later lines become rows, so a header of "name, key" and a line of "A, 06.0e" yield {name: A,
// key: 06.0e}. A failed open is reported with EXPECT because ASSERT cannot be used in a function
// that returns a value; the caller then gets an empty vector.
std::vector<Row> readTable(const std::string& name) {
    std::ifstream file(factsDirectory + name);
    EXPECT_TRUE(file) << "cannot open " << factsDirectory << name;
    std::vector<std::string> header;
    std::vector<Row> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t'))
            cells.push_back(cell);
        // Reading up to the next tab yields nothing after a final one, so "a<tab>b<tab>" gives
        // just two cells. The empty third cell is added here; without it the last column would be
        // missing from the row and at() would throw.
        if (line.back() == '\t')
            cells.emplace_back();
        if (header.empty()) {
            header = cells;
            continue;
        }
        Row row;
        // Stops at the shorter of header and line. Surplus cells are dropped, and a column the
        // line does not reach stays absent from the row instead of becoming empty.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// Appends the supplement's rows after those of the main table. The order carries through to
// inheritedRows, which keeps table order within a set.
std::vector<Row> bothTables(const std::string& name) {
    std::vector<Row> rows = readTable(name + ".tsv");
    const std::vector<Row> supplement = readTable("supplement-" + name + ".tsv");
    rows.insert(rows.end(), supplement.begin(), supplement.end());
    return rows;
}

// Parses dotted hexadecimal into a label. It serves both property labels and set keys, since
// KLV::Key is also built from these bytes.
LabelBytes labelFromText(const std::string& text) {
    LabelBytes bytes{};
    Types::textToBytes(Utils::stringToWstring(text), Types::DottedHexadecimal, L"label",
                       bytes.data(), bytes.size());
    return bytes;
}

std::wstring wide(const std::string& text) {
    return Utils::stringToWstring(text);
}

// GoogleTest builds a new fixture object for each test, so a test may load more text into its
// dictionary without affecting the others.
class DictionaryData : public ::testing::Test {
protected:
    void SetUp() override {
        dictionary = Dictionary::createDefault();
        sets = bothTables("sets");
        elements = bothTables("elements");
        // With empty tables the loops over rows would run zero times and the tests would pass
        // without checking anything, so setup stops here.
        ASSERT_FALSE(sets.empty());
        ASSERT_FALSE(elements.empty());
        for (const Row& set : sets)
            setsByName[set.at("name")] = set;
    }

    // The property rows of `setName` and of its parents, parents first.
    std::vector<Row> inheritedRows(std::string setName) const {
        // Walks from the set up to its root, whose parent cell is empty, and puts each name in
        // front of the previous ones. For C with parent B and B with parent A, the chain ends as
        // A, B, C. A parent missing from the sets table makes at() throw.
        std::vector<std::string> chain;
        for (; !setName.empty(); setName = setsByName.at(setName).at("parent"))
            chain.insert(chain.begin(), setName);
        std::vector<Row> rows;
        // The outer loop runs over the chain so that a parent's properties come before those of
        // its children, wherever their rows stand in the table.
        for (const std::string& link : chain)
            for (const Row& element : elements)
                if (element.at("set") == link)
                    rows.push_back(element);
        return rows;
    }

    Templates::SharedPtr<Dictionary> dictionary;
    std::vector<Row> sets;
    std::vector<Row> elements;
    std::map<std::string, Row> setsByName;
};

TEST_F(DictionaryData, HoldsEveryPropertyWithItsLabelTagAndType) {
    for (const Row& row : elements) {
        SCOPED_TRACE(row.at("set") + " " + row.at("name"));
        const auto element =
            dictionary->findMetaElement(Types::UniversalLabel(labelFromText(row.at("ul"))));
        // ASSERT leaves the test at the first missing element, because the checks below
        // dereference it.
        ASSERT_TRUE(element);
        // The lookup ignores the version byte, so finding the element does not prove that its
        // label is stored exactly. Comparing all 16 bytes does.
        EXPECT_EQ(element->universalLabel().bytes(), labelFromText(row.at("ul")));
        EXPECT_EQ(element->property(PropertyNames::XMLTagName), wide(row.at("mxf_name")));
        EXPECT_EQ(element->property(PropertyNames::XMLDefaultPrefix), L"rp210");
        EXPECT_EQ(element->property(PropertyNames::XMLNamespaceURI), L"urn:SMPTE:RP210");

        const std::string& tag = row.at("local_tag");
        if (tag == "dynamic") {
            // Zero stands for "no static tag". It cannot clash with a real one, as the loader
            // accepts static tags from 0001 to 7fff.
            EXPECT_EQ(element->staticLocalTag(), 0);
        } else {
            // The table writes tags as bare hexadecimal: "3c0a" parses in base 16 to 0x3c0a, which
            // is 15370.
            const auto tagValue = static_cast<std::uint16_t>(std::stoul(tag, nullptr, 16));
            EXPECT_EQ(element->staticLocalTag(), tagValue);
            // Looks the same element up by its tag, which checks that the index by local tag
            // agrees with the index by label.
            EXPECT_EQ(dictionary->findMetaElementByLocalTag(tagValue), element);
        }

        const std::string& type = row.at("type");
        // The cast gives null for an element that is not a collection, so it tells the two kinds
        // apart in both branches below.
        const auto collection = dynamic_cast<const MetaCollectionElement*>(element.get());
        // rfind with position 0 tests for a prefix. Both prefixes are nine characters long and
        // start with a five-letter collection name, so "Array of UInt16" splits into "Array" from
        // substr(0, 5) and "UInt16" from substr(9).
        if (type.rfind("Array of ", 0) == 0 || type.rfind("Batch of ", 0) == 0) {
            ASSERT_NE(collection, nullptr);
            EXPECT_EQ(Types::Identifiers::typeName(element->dataType()), wide(type.substr(0, 5)));
            EXPECT_EQ(Types::Identifiers::typeName(collection->dataSubType()),
                      wide(type.substr(9)));
        } else {
            EXPECT_EQ(collection, nullptr);
            EXPECT_EQ(Types::Identifiers::typeName(element->dataType()), wide(type));
        }
    }
}

TEST_F(DictionaryData, HoldsEverySetWithItsKeyAndFlattenedAttributes) {
    // Maps the table's standard to the prefix expected on the set. A set whose standard is not
    // listed here goes without a prefix check.
    const std::map<std::string, std::string> prefixes = {
        {"ST 377-1", "s377m"}, {"ST 381", "s381m"}, {"ST 382", "s382m"}, {"ST 422", "s422m"}};
    for (const Row& row : sets) {
        SCOPED_TRACE(row.at("name"));
        const auto set = dictionary->findMetaMetadataSet(KLV::Key(labelFromText(row.at("key"))));
        ASSERT_TRUE(set);
        EXPECT_EQ(set->key().bytes(), labelFromText(row.at("key")));
        EXPECT_EQ(set->property(PropertyNames::XMLTagName), wide(row.at("mxf_name")));
        const auto prefix = prefixes.find(row.at("standard"));
        if (prefix != prefixes.end()) {
            EXPECT_EQ(set->property(PropertyNames::XMLDefaultPrefix), wide(prefix->second));
        }
        // The lookup by tag name has to lead to the same set as the lookup by key.
        EXPECT_EQ(dictionary->findMetaMetadataSetByTagName(wide(row.at("mxf_name"))), set);

        const std::vector<Row> expected = inheritedRows(row.at("name"));
        // The count includes inherited properties, which the dictionary holds flattened in the set
        // itself. It has to match before the iterators below step to the second attribute.
        ASSERT_EQ(set->attributeCount(), expected.size());
        // These two come first in each set because parents' properties precede its own, and the
        // chain starts at the root.
        EXPECT_EQ((*set->attributeBegin())->metaElement()->property(PropertyNames::XMLTagName),
                  L"InstanceUID");
        EXPECT_EQ(
            (*(set->attributeBegin() + 1))->metaElement()->property(PropertyNames::XMLTagName),
            L"GenerationUID");
        // Schema indexes count from 0 without gaps in attribute order. They are held twice, as a
        // number and as the text of the SchemaIndex property, and both must agree.
        std::uint32_t schemaIndex = 0;
        for (auto it = set->attributeBegin(); it != set->attributeEnd(); ++it, ++schemaIndex) {
            EXPECT_EQ((*it)->schemaIndex(), schemaIndex);
            EXPECT_EQ((*it)->property(PropertyNames::SchemaIndex), std::to_wstring(schemaIndex));
        }
        for (const Row& property : expected) {
            SCOPED_TRACE(property.at("name"));
            const auto attribute =
                set->findAttribute(Types::UniversalLabel(labelFromText(property.at("ul"))));
            ASSERT_TRUE(attribute);
            // Translates the table's words to the enumeration. A word outside these three makes
            // at() throw and so fails the test.
            const std::map<std::string, RequiredStatus> statuses = {
                {"required", Required}, {"best-effort", BestEffort}, {"optional", Optional}};
            EXPECT_EQ(attribute->requiredStatus(), statuses.at(property.at("requirement")));
        }
    }
}

TEST_F(DictionaryData, LooksUpIgnoringTheVersionByte) {
    LabelBytes instanceUID = labelFromText("06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00");
    LabelBytes preface = labelFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00");
    // Index 7 is the version byte. Both values differ from the 01 in the texts above, yet the
    // lookups below must still succeed.
    instanceUID[7] = 0x05;
    preface[7] = 0x7f;
    const auto element = dictionary->findMetaElement(Types::UniversalLabel(instanceUID));
    ASSERT_TRUE(element);
    // The element found keeps its registered version 01; the 05 used for the search is not copied
    // into it.
    EXPECT_EQ(element->universalLabel().bytes()[7], 0x01);
    const auto set = dictionary->findMetaMetadataSet(KLV::Key(preface));
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->findAttribute(Types::UniversalLabel(instanceUID)));
    // The next byte is significant: changing index 8 from 01 to 02 makes a different label, which
    // must not be found.
    instanceUID[8] = 0x02;
    EXPECT_FALSE(dictionary->findMetaElement(Types::UniversalLabel(instanceUID)));
}

TEST_F(DictionaryData, IteratesInLoadOrderAndCopiesAreIndependent) {
    // The counts equal the row counts, so the dictionary holds no definition beyond the tables,
    // and no two rows may fold into one.
    EXPECT_EQ(dictionary->metaMetadataSetCount(), sets.size());
    EXPECT_EQ(dictionary->metaElementCount(), elements.size());
    EXPECT_EQ((*dictionary->metaMetadataSetBegin())->property(PropertyNames::XMLTagName),
              L"InterchangeObject");
    EXPECT_EQ((*dictionary->metaElementBegin())->property(PropertyNames::XMLTagName),
              L"InstanceUID");
    // Changes this dictionary, then creates another to show that the new prefix did not reach it.
    // An unknown prefix yields an empty URI.
    dictionary->loadText("namespace my urn:example:my\n", "extra");
    EXPECT_EQ(dictionary->namespaceURI(L"my"), L"urn:example:my");
    EXPECT_TRUE(Dictionary::createDefault()->namespaceURI(L"my").empty());
}

TEST(DictionarySamples, DescribesEverySetKeyOfTheSamplesThatTheRegistersDefine) {
    // The samples' header sets, other than the AAF meta-dictionary and definition sets
    // of Avid files, which stay dark.
    const char* const keys[] = {
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2e.00", // TapeDescriptor
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.3f.00", // TaggedValue
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.5c.00", // ANCDataDescriptor
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.6b.00", // AudioChannelLabelSubDescriptor
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.6c.00", // SoundfieldGroupLabelSubDescriptor
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.6d.00", // GroupOfSoundfieldGroupsLabel...
        "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.6e.00", // AVCSubDescriptor
    };
    const auto dictionary = Dictionary::createDefault();
    // EXPECT lets the loop go on after a miss, so one run names all the keys that are not found.
    for (const char* key : keys)
        EXPECT_TRUE(dictionary->findMetaMetadataSet(KLV::Key(labelFromText(key)))) << key;
}

} // namespace
