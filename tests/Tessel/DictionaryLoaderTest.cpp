// Loading dictionary text at run time: accepted definitions, and every rejection with
// its message, file and line, leaving the dictionary as it was.

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/Utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Tessel;
using namespace Tessel::MetaMetadata;

// Key and label of the private definitions. They must stay absent from the built-in dictionary, or
// loading the private text would conflict with it instead of adding to it. Several rejection texts
// reuse both values on purpose.
const char privateKey[] = "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.7f.01.00";
const char privateLabel[] = "06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00";
// Label of a built-in element that the private set refers to, used to check that the reference
// leads to the existing definition.
const char instanceUIDLabel[] = "06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00";
const char prefaceKey[] = "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00";

// Parses through KLV::Key for element labels as well as set keys, as both are 16 bytes in the same
// dotted notation. Malformed text throws InvalidFormat.
LabelBytes label(const std::string& text) {
    return KLV::Key(Utils::stringToWstring(text)).bytes();
}

// A valid text that also exercises the format's tolerances: a comment, an extra Name=Value
// property, a CRLF line end, and attributes indented by spaces or a tab. The element stands before
// the set that lists it. The text is six lines long, and the rejection test depends on that count.
// The leading std::string makes each + a string concatenation, since two literals cannot be added.
const std::string privateText = std::string("# a private set\n") +
                                "namespace my urn:example:private\n"
                                "element rp210:Counts " +
                                privateLabel +
                                " dynamic Array<UInt16> Note=private\n"
                                "set my:Private " +
                                privateKey +
                                " Abstract=false\n"
                                "    attribute rp210:InstanceUID required\r\n"
                                "\tattribute rp210:Counts best-effort\n";

// Checks the definitions of privateText after either way of loading. A failed ASSERT returns from
// this helper but not from the test that called it.
void expectPrivateDefinitions(const Dictionary& dictionary) {
    const auto set = dictionary.findMetaMetadataSet(KLV::Key(label(privateKey)));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->property(PropertyNames::XMLTagName), L"Private");
    EXPECT_EQ(set->property(PropertyNames::XMLNamespaceURI), L"urn:example:private");
    EXPECT_EQ(set->property(L"Abstract"), L"false");
    // Must hold before the first attribute is dereferenced further down.
    ASSERT_EQ(set->attributeCount(), 2u);
    const auto counts = set->findAttribute(Types::UniversalLabel(label(privateLabel)));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->requiredStatus(), BestEffort);
    // The index comes from the order of the attribute lines, counted from 0: InstanceUID gets 0
    // and Counts, on the second line, gets 1.
    EXPECT_EQ(counts->property(PropertyNames::SchemaIndex), L"1");
    const auto* collection = dynamic_cast<const MetaCollectionElement*>(counts->metaElement());
    ASSERT_NE(collection, nullptr);
    // "Array<UInt16>" is split in two: the outer name becomes the data type and the name in angle
    // brackets the item type.
    EXPECT_EQ(collection->dataType(), Types::Identifiers::Array);
    EXPECT_EQ(collection->dataSubType(), Types::Identifiers::UInt16);
    EXPECT_EQ(collection->property(L"Note"), L"private");
    // Compares addresses, not contents: the attribute has to point at the very element the
    // dictionary finds by namespace and name.
    EXPECT_EQ(dictionary.findMetaElementByName(L"urn:SMPTE:RP210", L"Counts").get(), collection);
    // The private set shares the built-in InstanceUID element; loading must not create a second
    // one for it.
    EXPECT_EQ((*set->attributeBegin())->metaElement(),
              dictionary.findMetaElement(Types::UniversalLabel(label(instanceUIDLabel))).get());
}

TEST(DictionaryLoader, AddsPrivateDefinitionsFromText) {
    const auto dictionary = Dictionary::createDefault();
    const std::size_t sets = dictionary->metaMetadataSetCount();
    dictionary->loadText(privateText, "private.dict");
    expectPrivateDefinitions(*dictionary);
    EXPECT_EQ(dictionary->metaMetadataSetCount(), sets + 1);
    // The new set is last in iteration order, after the built-in ones.
    EXPECT_EQ((*(dictionary->metaMetadataSetEnd() - 1))->property(PropertyNames::XMLTagName),
              L"Private");
}

TEST(DictionaryLoader, AddsPrivateDefinitionsFromAFile) {
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // chose.
    char path[] = "/tmp/tessel-dictionary-XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    // mkstemp creates the file and leaves it open. Its descriptor is not needed, as the stream
    // below opens the file again by name.
    close(descriptor);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named stream could still hold the text in its buffer when loadFile reads.
    std::ofstream(path) << privateText;
    const auto dictionary = Dictionary::createDefault();
    dictionary->loadFile(path);
    // Deleted before the checks, so that a failing expectation does not leave the file behind.
    std::remove(path);
    expectPrivateDefinitions(*dictionary);
}

TEST(DictionaryLoader, AcceptsIdenticalRedefinitions) {
    const auto dictionary = Dictionary::createDefault();
    dictionary->loadText(privateText, "private.dict");
    const std::size_t sets = dictionary->metaMetadataSetCount();
    const std::size_t elements = dictionary->metaElementCount();
    // The source name plays no part in deciding whether two definitions are the same; it serves
    // for messages.
    dictionary->loadText(privateText, "again.dict");
    // Repeats a built-in element and a reserved prefix. The label carries version 05 where the
    // built-in one has 01, which still counts as identical because the version byte is ignored.
    // The reserved prefix is accepted as it is bound to the namespace it already has.
    dictionary->loadText(std::string("element rp210:InstanceUID ") +
                             "06.0e.2b.34.01.01.01.05.01.01.15.02.00.00.00.00 3c0a UUID\n" +
                             "namespace s377m urn:SMPTE:S377M\n",
                         "same.dict");
    // Both counts are taken after the first load, so an unchanged value shows that repeating a
    // definition adds no duplicate.
    EXPECT_EQ(dictionary->metaMetadataSetCount(), sets);
    EXPECT_EQ(dictionary->metaElementCount(), elements);
}

TEST(DictionaryLoader, RejectsAnUnreadableFile) {
    const auto dictionary = Dictionary::createDefault();
    try {
        dictionary->loadFile("/nonexistent/private.dict");
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        EXPECT_EQ(error.message(), L"cannot read dictionary file '/nonexistent/private.dict'");
    }
}

// One faulty text and the error it must cause when it is loaded alone into the default dictionary.
struct Rejection {
    const char* text;
    // Compared as the beginning of the real message. An entry may therefore stop before a part
    // that can vary, such as the line number after "builtin/10-st377-1.dict:" or the detail after
    // "not UTF-8 text (".
    const wchar_t* message;
};

class DictionaryRejection : public ::testing::TestWithParam<Rejection> {};

// Each text is loaded into the default dictionary as "private.dict".
const Rejection rejections[] = {
    // Malformed lines.
    {"bogus x\n", L"private.dict:1: unknown directive 'bogus' (expected namespace, element, "
                  L"set or attribute)"},
    {"\nnamespace my\n", L"private.dict:2: expected 'namespace <prefix> <namespace URI>'"},
    {"namespace 1x urn:a\n", L"private.dict:1: '1x' is not a valid prefix"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic\n",
     L"private.dict:1: expected 'element <prefix>:<name> <label> <local tag|dynamic> <type> "
     L"[Name=Value...]'"},
    {"element Counts 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID\n",
     L"private.dict:1: 'Counts' is not a qualified name <prefix>:<name>"},
    {"element my:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID\n",
     L"private.dict:1: undeclared prefix 'my' in my:A"},
    {"element rp210:A 06.0e.2b.34 dynamic UUID\n",
     L"private.dict:1: '06.0e.2b.34' is not a universal label in representation 0 (16 "
     L"two-digit hexadecimal bytes separated by '.')"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 3c0 UUID\n",
     L"private.dict:1: '3c0' is not a local tag (4 hexadecimal digits or 'dynamic')"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 8001 UUID\n",
     L"private.dict:1: static local tag 8001 is outside 0001-7fff"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic Foo\n",
     L"private.dict:1: unknown type 'Foo' in 'Foo'"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic Array\n",
     L"private.dict:1: collection type 'Array' needs an item type, e.g. Array<UInt8>"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic Array<Batch>\n",
     L"private.dict:1: 'Array<Batch>': items cannot be collections"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID<UInt8>\n",
     L"private.dict:1: 'UUID<UInt8>': only Array and Batch take an item type"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID Note\n",
     L"private.dict:1: 'Note' is not a property Name=Value"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID SchemaIndex=1\n",
     L"private.dict:1: property SchemaIndex is given by the attribute order"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID XMLTagName=B\n",
     L"private.dict:1: property XMLTagName is given twice or comes from the name"},
    {"attribute rp210:InstanceUID required\n",
     L"private.dict:1: attribute line outside a set definition"},
    {"set s377m:A 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.7f.01.00\nattribute rp210:Nope required\n",
     L"private.dict:2: unknown element rp210:Nope"},
    {"set s377m:A 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.7f.01.00\n"
     "attribute rp210:InstanceUID required\nattribute rp210:InstanceUID required\n",
     L"private.dict:3: element rp210:InstanceUID is listed twice in this set"},
    {"set s377m:A 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.7f.01.00\n"
     "attribute rp210:InstanceUID mandatory\n",
     L"private.dict:2: 'mandatory' is not a requirement (required, best-effort or optional)"},
    {"# caf\xe9\n", L"private.dict:1: not UTF-8 text ("},
    // Conflicts with loaded definitions; the version byte does not make a label new.
    {"element rp210:Other 06.0e.2b.34.01.01.01.05.01.01.15.02.00.00.00.00 3c0a UInt32\n",
     L"private.dict:1: element rp210:Other redefines label "
     L"06.0e.2b.34.01.01.01.05.01.01.15.02.00.00.00.00 differently (rp210:InstanceUID at "
     L"builtin/10-st377-1.dict:5)"},
    {"element rp210:A 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 3c0a UUID\n",
     L"private.dict:1: element rp210:A: static local tag 3c0a is already used by "
     L"rp210:InstanceUID at builtin/10-st377-1.dict:5"},
    {"element rp210:InstanceUID 06.0e.2b.34.01.01.01.0e.0d.7f.01.01.00.00.00.00 dynamic UUID\n",
     L"private.dict:1: element name rp210:InstanceUID is already used by label "
     L"06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00 at builtin/10-st377-1.dict:5"},
    {"set s377m:Other 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00\n"
     "attribute rp210:InstanceUID required\n",
     L"private.dict:1: set s377m:Other redefines key "
     L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00 differently (s377m:Preface at "
     L"builtin/10-st377-1.dict:"},
    {"namespace my urn:example:private\nset my:Preface "
     "06.0e.2b.34.02.53.01.01.0d.01.01.01.01.7f.01.00\n",
     L"private.dict:2: set name Preface is already used by key "
     L"06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00 at builtin/10-st377-1.dict:"},
    {"namespace s381m urn:example:private\n",
     L"private.dict:1: prefix 's381m' is already bound to namespace 'urn:SMPTE:S381M' at "
     L"builtin/21-st381.dict:3, not to 'urn:example:private'"},
    {"namespace mpeg urn:SMPTE:S381M\n",
     L"private.dict:1: namespace 'urn:SMPTE:S381M' already has the prefix 's381m' at "
     L"builtin/21-st381.dict:3, not 'mpeg'"},
    {"namespace my urn:example:one\nnamespace my urn:example:two\n",
     L"private.dict:2: prefix 'my' is already bound to namespace 'urn:example:one' at "
     L"private.dict:1, not to 'urn:example:two'"},
    // The reserved prefixes, and their namespaces, keep their bindings.
    {"namespace s377m urn:example:private\n",
     L"private.dict:1: prefix 's377m' is already bound to namespace 'urn:SMPTE:S377M' "
     L"(reserved), not to 'urn:example:private'"},
    {"namespace groups urn:example:private\n",
     L"private.dict:1: prefix 'groups' is already bound to namespace 'urn:SMPTE:Groups:MXF' "
     L"(reserved), not to 'urn:example:private'"},
    {"namespace types urn:example:private\n",
     L"private.dict:1: prefix 'types' is already bound to namespace 'urn:SMPTE:Types:MXF' "
     L"(reserved), not to 'urn:example:private'"},
    {"namespace s422mTypes urn:example:private\n",
     L"private.dict:1: prefix 's422mTypes' is already bound to namespace "
     L"'urn:SMPTE:S422MTypes:MXF' (reserved), not to 'urn:example:private'"},
    {"namespace rp210 urn:example:private\n",
     L"private.dict:1: prefix 'rp210' is already bound to namespace 'urn:SMPTE:RP210' "
     L"(reserved), not to 'urn:example:private'"},
    {"namespace mxf urn:SMPTE:Groups:MXF\n",
     L"private.dict:1: namespace 'urn:SMPTE:Groups:MXF' already has the prefix 'groups' "
     L"(reserved), not 'mxf'"},
};

// Loads the faulty text twice into one dictionary, first alone and then behind valid definitions.
// The second load also shows that the first left the dictionary usable.
TEST_P(DictionaryRejection, NamesFileAndLineAndKeepsNothing) {
    const Rejection& rejection = GetParam();
    const auto dictionary = Dictionary::createDefault();
    // Taken before either load, for the comparison at the end.
    const std::size_t sets = dictionary->metaMetadataSetCount();
    const std::size_t elements = dictionary->metaElementCount();
    // Valid definitions ahead of the faulty text must not survive its rejection.
    const std::string text = privateText + std::string(rejection.text);
    const unsigned long firstFaultyLine = 7;
    try {
        // Loaded alone, the text must give the exact message, including its own line number.
        dictionary->loadText(std::string(rejection.text), "private.dict");
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        const std::wstring expected = rejection.message;
        // If the real message is shorter than expected, substr returns what there is and the
        // comparison fails without running past the end.
        EXPECT_EQ(error.message().substr(0, expected.size()), expected);
    }
    try {
        // The message can differ from the first load, because the valid part changes the context.
        // An attribute line that stood outside a set now follows the private set, where
        // InstanceUID is already listed, and the undeclared prefix "my" is now declared. This is
        // why just the file and the line are checked here.
        dictionary->loadText(text, "private.dict");
        FAIL() << "no exception";
    } catch (const Exceptions::InvalidFormat& error) {
        EXPECT_EQ(error.message().find(L"private.dict:"), 0u);
        // "private.dict:" has 13 characters, so the number starts at index 13, and stoul stops at
        // the colon after it: "private.dict:8: ..." gives 8.
        const auto line = std::stoul(error.message().substr(13));
        EXPECT_GE(line, firstFaultyLine) << Utils::wstringToString(error.message());
    }
    // Loading is all or nothing. The private element, set and namespace were valid and came before
    // the fault, yet none of them may remain.
    EXPECT_EQ(dictionary->metaMetadataSetCount(), sets);
    EXPECT_EQ(dictionary->metaElementCount(), elements);
    EXPECT_TRUE(dictionary->namespaceURI(L"my").empty());
    EXPECT_FALSE(dictionary->findMetaMetadataSet(KLV::Key(label(privateKey))));
}

// Makes one test per table entry, named by its index. Inserting an entry in the middle renumbers
// those after it, so adding at the end keeps the existing names.
INSTANTIATE_TEST_SUITE_P(Texts, DictionaryRejection, ::testing::ValuesIn(rejections));

} // namespace
