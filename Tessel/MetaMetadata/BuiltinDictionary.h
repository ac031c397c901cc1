#pragma once

// The dictionary data of data/dictionary, compiled into the library by the build
// (the source defining builtinDictionaryFiles is generated).

#include <string_view>
#include <vector>

namespace Tessel::MetaMetadata {

struct BuiltinDictionaryFile {
    // The file's name within data/dictionary.
    const char* name;
    std::string_view text;
};

// The files in name order, the order in which they are loaded.
const std::vector<BuiltinDictionaryFile>& builtinDictionaryFiles();

} // namespace Tessel::MetaMetadata
