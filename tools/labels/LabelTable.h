#pragma once

// Names of the universal labels that `info` and `diff` print in words: data
// definitions (track kinds), operational patterns, essence containers, picture and
// sound codings and descriptive metadata schemes, as the SMPTE Labels Register names
// them (data/labels/labels.txt, built into the tool). The registry version byte
// (byte 8) is ignored, as the dictionary ignores it.

#include "Tessel/MetaMetadata/VersionlessLabel.h"

#include <optional>
#include <string>
#include <string_view>

namespace mxfxml {

enum class LabelKind {
    DataTrack,
    DMScheme,
    DMTrack,
    EssenceContainer,
    OperationalPattern,
    PictureCoding,
    PictureTrack,
    SoundCoding,
    SoundTrack,
    TimecodeTrack,
};

struct LabelName {
    LabelKind kind;
    std::string_view name; // as the register spells it
};

// The register's name of `label`; empty when the table does not name it. The table is
// read once, on first use, thread-safely. Throws std::bad_alloc only (the built-in
// table is checked by the tests).
std::optional<LabelName> findLabelName(const Tessel::MetaMetadata::LabelBytes& label);

// The label as dotted hexadecimal, as every identifier is written.
std::string labelHex(const Tessel::MetaMetadata::LabelBytes& label);

// "name (hex)" for a named label, the hexadecimal alone for any other.
std::string labelText(const Tessel::MetaMetadata::LabelBytes& label);

// A short word for a track of data definition `label`: "timecode", "picture", "sound",
// "data", "descriptive metadata", or empty when the table does not know the label.
std::string_view trackKind(const Tessel::MetaMetadata::LabelBytes& label);

} // namespace mxfxml
