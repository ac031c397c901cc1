/*
 * Checks how dictionary files named on a command line extend the built-in definitions. The first
 * tests call commandDictionary directly, with Arguments built by hand, and look up what the
 * returned dictionary holds or which FileError is thrown. The last test runs the built tool, to
 * show that the four commands it lists take the option and print the same kind of error.
 * Definition files are written into a scratch folder by each test that needs them, and the order
 * in which they are passed matters where one contradicts another.
 */
#include "tools/DictionaryOption.h"

#include "Tessel/KLV/Key.h"
#include "tests/tools/ToolProcess.h"
#include "tools/ToolErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mxfxml {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ScratchFolder;
using ::testing::StartsWith;
using testing::writeFile;

// The set uses the element defined on the line above it, and also rp210:InstanceUID, which is not
// defined here and so has to come from the built-in dictionary that the file is added to.
const std::string privateSet =
    "namespace acme urn:example:acme\n"
    "element rp210:AcmeRating 06.0e.2b.34.01.01.01.01.0e.7f.01.01.01.01.01.00 dynamic UInt8\n"
    "set acme:AcmeFramework 06.0e.2b.34.02.53.01.01.0e.7f.01.01.01.01.00.00\n"
    "    attribute rp210:InstanceUID required\n"
    "    attribute rp210:AcmeRating optional\n";

// Builds what a parsed to-xml command line would hold, with the option under its long name without
// dashes. No test here creates in.mxf, as only the dictionary option matters. An empty list leaves
// the option present without values.
Arguments withDictionaries(std::vector<std::string> files) {
    return Arguments("to-xml", {{"dictionary", std::move(files)}}, {"in.mxf"});
}

TEST(DictionaryOption, GivesTheBuiltInDictionaryWithoutFiles) {
    const auto dictionary = commandDictionary(withDictionaries({}));
    // Comparing with a fresh default dictionary instead of a fixed number keeps the test valid
    // when built-in sets are added.
    EXPECT_EQ(dictionary->metaMetadataSetCount(),
              Tessel::MetaMetadata::Dictionary::createDefault()->metaMetadataSetCount());
    EXPECT_TRUE(dictionary->findMetaMetadataSetByTagName(L"Preface"));
}

TEST(DictionaryOption, AddsTheDefinitionsOfEachFile) {
    const ScratchFolder folder;
    writeFile(folder.path("acme.dict"), privateSet);
    const auto dictionary = commandDictionary(withDictionaries({folder.path("acme.dict")}));
    EXPECT_TRUE(dictionary->findMetaMetadataSetByTagName(L"AcmeFramework"));
    EXPECT_EQ(dictionary->namespaceURI(L"acme"), L"urn:example:acme");
    // A built-in set must still be found, which shows that the file adds to the dictionary and
    // does not replace it.
    EXPECT_TRUE(dictionary->findMetaMetadataSetByTagName(L"Preface"));
}

TEST(DictionaryOption, NamesTheFileThatCannotBeUsed) {
    const ScratchFolder folder;
    writeFile(folder.path("acme.dict"), privateSet);
    writeFile(folder.path("broken.dict"), "namespace acme urn:example:acme\nelement rp210:X\n");
    writeFile(folder.path("rebinding.dict"), "namespace acme urn:example:other\n");
    struct Case {
        std::vector<std::string> files;
        std::string file;
        std::string messageStart;
        std::string messageEnd;
    };
    const Case cases[] = {
        {{folder.path("absent.dict")}, folder.path("absent.dict"), "cannot open: ", ""},
        {{folder.path("broken.dict")}, folder.path("broken.dict"), "", " (line 2)"},
        {{folder.path("acme.dict"), folder.path("rebinding.dict")},
         folder.path("rebinding.dict"),
         "",
         " (line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            commandDictionary(withDictionaries(c.files));
            // Without this, a call that returns normally would pass the row unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), c.file);
            EXPECT_THAT(error.what(), StartsWith(c.messageStart));
            EXPECT_THAT(error.what(), EndsWith(c.messageEnd));
            // The path is carried by file() alone. The tool prints it in front of the message, so
            // a message that repeated it would name the file twice.
            EXPECT_THAT(error.what(), Not(HasSubstr(c.file)));
        }
    }
}

TEST(DictionaryOption, EveryCommandTakesItAndNamesTheFileThatCannotBeUsed) {
    const ScratchFolder folder;
    const std::string sample = TESSEL_TEST_DATA_DIR "/samples/ffmpeg-op1a-h264-high-720p.mxf";
    const std::string acme = folder.path("acme.dict");
    const std::string broken = folder.path("broken.dict");
    const std::string document = folder.path("document.xml");
    writeFile(acme, privateSet);
    writeFile(broken, "namespace acme urn:example:acme\nelement rp210:X\n");
    // to-mxf needs a document as its input, so one is made from the sample first; without it the
    // last command could not be tested.
    ASSERT_EQ(testing::runTool({"to-xml", sample, "-o", document}).status, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"info", sample},
        {"to-xml", sample},
        {"check", sample},
        {"to-mxf", document, "-o", folder.path("out.mxf")},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front());
        auto good = command;
        // Position 1 is right behind the command word, so the option comes before the operands.
        good.insert(good.begin() + 1, {"--dictionary", acme});
        const auto run = testing::runTool(good);
        EXPECT_EQ(run.status, 0) << run.err;

        auto bad = command;
        // The usable file comes first, so the error has to name the file that failed and not
        // simply the first one given.
        bad.insert(bad.begin() + 1, {"--dictionary", acme, "--dictionary", broken});
        const auto refused = testing::runTool(bad);
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.err, StartsWith("mxfxml: " + broken + ": "));
        EXPECT_THAT(refused.err, EndsWith(" (line 2)\n"));
    }
}

} // namespace
} // namespace mxfxml
