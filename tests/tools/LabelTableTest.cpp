// The label names built into the tool from the SMPTE Labels Register.

#include "tools/labels/LabelTable.h"

#include "tools/labels/LabelTableText.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using mxfxml::LabelKind;
using Tessel::MetaMetadata::LabelBytes;

// Builds a label from its version and its last eight bytes, the first seven being the same for all
// labels here. The parameters count from 1 while the array counts from 0: b9 is at index 8 and the
// version at index 7.
LabelBytes label(std::uint8_t version, std::uint8_t b9, std::uint8_t b10, std::uint8_t b11,
                 std::uint8_t b12, std::uint8_t b13, std::uint8_t b14, std::uint8_t b15,
                 std::uint8_t b16) {
    return {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version,
            b9,   b10,  b11,  b12,  b13,  b14,  b15,  b16};
}

TEST(LabelTable, NamesTheLabelKindsTheToolPrints) {
    struct Case {
        LabelBytes label;
        LabelKind kind;
        const char* name;
    };
    // The version passed to label() differs between the rows, 1, 2 or 10, but the lookup does not
    // depend on it, as IgnoresTheRegistryVersionByte checks.
    const Case cases[] = {
        {label(1, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00), LabelKind::OperationalPattern,
         "MXF OP1a SingleItem SinglePackage MultiTrack Stream Internal"},
        {label(2, 0x0d, 0x01, 0x02, 0x01, 0x10, 0x03, 0x00, 0x00), LabelKind::OperationalPattern,
         "MXF-OP Atom N Tracks N SourceClips"},
        {label(2, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01), LabelKind::EssenceContainer,
         "MXF-GC Frame-wrapped MPEG-ES VideoStream-0 SID"},
        {label(1, 0x01, 0x03, 0x02, 0x02, 0x02, 0x00, 0x00, 0x00), LabelKind::SoundTrack,
         "Sound Essence Track"},
        {label(10, 0x04, 0x01, 0x02, 0x02, 0x71, 0x13, 0x00, 0x00), LabelKind::PictureCoding,
         "SMPTE VC-3 ID 1253"},
        {label(1, 0x0d, 0x01, 0x07, 0x01, 0x0b, 0x01, 0x00, 0x00), LabelKind::DMScheme,
         "DM_AS_11_Core"},
    };
    for (const Case& c : cases) {
        const auto name = mxfxml::findLabelName(c.label);
        // This must end the test on failure, since the next lines dereference name.
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(name->kind, c.kind) << c.name;
        EXPECT_EQ(name->name, c.name);
    }
}

// Both labels find the same name, yet the text shows the version byte of the label passed in, here
// 7f, and not the registered 01. The output thus still tells what the file contains.
TEST(LabelTable, IgnoresTheRegistryVersionByte) {
    const auto registered = label(1, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00);
    const auto otherVersion = label(0x7f, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00);
    EXPECT_EQ(mxfxml::labelText(otherVersion),
              "MXF OP1a SingleItem SinglePackage MultiTrack Stream Internal "
              "(06.0e.2b.34.04.01.01.7f.0d.01.02.01.01.01.09.00)");
    EXPECT_EQ(mxfxml::findLabelName(registered)->name, mxfxml::findLabelName(otherVersion)->name);
}

TEST(LabelTable, LeavesUnknownLabelsHexadecimal) {
    // A private Avid essence container, and a known tail under another prefix.
    const LabelBytes avid = label(1, 0x0e, 0x04, 0x03, 0x01, 0x02, 0x06, 0x01, 0x04);
    LabelBytes otherPrefix = label(1, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00);
    // Index 4 is the fifth byte, which label() sets to 0x04. Changing it alone shows that the
    // lookup ignores the version but does not go by the last eight bytes only.
    otherPrefix[4] = 0x02;
    for (const auto& unknown : {avid, otherPrefix}) {
        EXPECT_FALSE(mxfxml::findLabelName(unknown));
        // Without a name the text is the bare hexadecimal form, with no parentheses around it.
        EXPECT_EQ(mxfxml::labelText(unknown), mxfxml::labelHex(unknown));
    }
    EXPECT_EQ(mxfxml::labelHex(avid), "06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.04");
    // A label that stands for no known kind of track gives an empty string, not an error.
    EXPECT_EQ(mxfxml::trackKind(avid), "");
}

// The limit is 512 * 1024 = 524288 bytes, and the text must stay below it. As the table is built
// into the tool, its size adds to the program, so a larger register extract shows up here.
TEST(LabelTable, StaysSmall) {
    EXPECT_LT(mxfxml::labelTableText().size(), std::size_t{512} * 1024);
}

} // namespace
