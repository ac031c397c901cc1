// The JSON text of the tools' --json output, checked by jq, which must read it back
// to the same values.

#include "tools/JSONWriter.h"

#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using mxfxml::JSONWriter;
using mxfxml::testing::runProgram;
using mxfxml::testing::ScratchFolder;
using mxfxml::testing::writeFile;

TEST(JSONWriter, EscapesWhatJSONStringsCannotHoldAndPassesUTF8Through) {
    EXPECT_EQ(mxfxml::jsonString("a\"b\\c\nd\te\x01\x1f\x7f"),
              "\"a\\\"b\\\\c\\nd\\te\\u0001\\u001f\\u007f\"");
    // Bytes from 0x80 up are negative where char is signed, and must not be taken for control
    // characters below 0x20.
    EXPECT_EQ(mxfxml::jsonString("Caf\xc3\xa9 \xe2\x86\x92"), "\"Caf\xc3\xa9 \xe2\x86\x92\"");
}

TEST(JSONWriter, WritesNestedContainersThatJqReads) {
    JSONWriter json;
    json.beginObject();
    json.key("text").value("line\nbreak \"quoted\" \xc3\xa9");
    // The smallest 64-bit integer is written as a subtraction because 9223372036854775808 without
    // its sign does not fit the signed type.
    json.key("numbers").beginArray().value(std::int64_t{-9223372036854775807 - 1});
    // The largest unsigned value would come out as -1 if it passed through a signed type.
    json.value(std::uint64_t{18446744073709551615u}).endArray();
    json.key("empty").beginObject().endObject();
    // An empty optional keeps its key and becomes null.
    json.key("nothing").value(std::optional<std::string>());
    json.key("truth").boolean(true);
    // The object is followed by an empty array in the same list, which checks that the comma is
    // still written after a nested container has closed.
    json.key("list").beginArray().beginObject().key("a").value(1).endObject();
    json.beginArray().endArray().endArray();
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\"text\": \"line\\nbreak \\\"quoted\\\" \xc3\xa9\", \"numbers\": "
              "[-9223372036854775808, 18446744073709551615], \"empty\": {}, \"nothing\": null, "
              "\"truth\": true, \"list\": [{\"a\": 1}, []]}");

    ScratchFolder folder;
    writeFile(folder.path("value.json"), json.text());
    // The filter gives three results: the text, which spans two lines because -r prints its
    // newline, the list's length 2, and null. The numbers are checked only in the text above.
    const auto run = runProgram(
        MXFXML_JQ, {"-r", ".text, (.list | length), .nothing", folder.path("value.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "line\nbreak \"quoted\" \xc3\xa9\n2\nnull\n");
}

} // namespace
