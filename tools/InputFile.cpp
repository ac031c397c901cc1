/*
 * Reads an input to its end into one byte vector, either from a named file that is opened and
 * closed here or from standard input, which is left open.
 */
#include "tools/InputFile.h"

#include "tools/ToolErrors.h"

#include <cstdio>
#include <memory>

namespace mxfxml {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::uint8_t> readStream(std::FILE* stream, const std::string& path) {
    std::vector<std::uint8_t> content;
    std::uint8_t block[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, stream);
        content.insert(content.end(), block, block + got);
        // A short count means end of input or an error, which ferror() then tells apart. A file of
        // exactly 65536 bytes takes a second read that returns 0.
        if (got < sizeof block)
            break;
    }
    if (std::ferror(stream))
        throw FileError(path, systemErrorMessage("cannot read"));
    return content;
}

} // namespace

bool isStandardStream(const std::string& path) {
    return path == "-";
}

std::vector<std::uint8_t> readWholeInput(const std::string& path) {
    if (isStandardStream(path))
        return readStream(stdin, path);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw FileError(path, systemErrorMessage("cannot open"));
    return readStream(file.get(), path);
}

} // namespace mxfxml
