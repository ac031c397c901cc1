/*
 * Decides by content whether an input is MXF or XML and reads it into a partition. readDiffSide
 * first finds the kind, from up to 256 bytes of a file or the first byte of standard input, and
 * then hands the same path to the matching reader. A file is closed after this look, while the
 * byte taken from standard input is put back for the reader.
 */
#include "tools/commands/DiffInput.h"

#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionReader.h"
#include "tools/InputFile.h"
#include "tools/MXFInput.h"
#include "tools/ToolErrors.h"
#include "tools/XMLDocumentInput.h"

#include <cstdio>
#include <vector>

namespace mxfxml {

namespace {

// Bytes read to tell the kinds apart.
constexpr std::size_t leadSize = 256;

InputKind fileKindOf(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw FileError(path, systemErrorMessage("cannot open"));
    std::vector<std::uint8_t> lead(leadSize);
    lead.resize(std::fread(lead.data(), 1, lead.size(), file));
    // The error flag has to be read before fclose ends the stream. A short read is no error: the
    // vector shrinks to what came, and an empty file counts as MXF.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw FileError(path, systemErrorMessage("cannot read"));
    return inputKindOf(lead.data(), lead.size());
}

// Standard input is read as it streams, so only its first byte can be looked at: MXF
// starts with a key (0x06) or a run-in, never with what a document starts with.
InputKind standardInputKind() {
    const int first = std::fgetc(stdin);
    if (first == EOF)
        return InputKind::MXF;
    std::ungetc(first, stdin);
    const std::uint8_t byte = static_cast<std::uint8_t>(first);
    // 0xef opens the UTF-8 byte order mark, 0xfe and 0xff the two UTF-16 ones.
    return byte == '<' || byte == 0xef || byte == 0xfe || byte == 0xff || byte == ' ' ||
                   byte == '\t' || byte == '\r' || byte == '\n'
               ? InputKind::XML
               : InputKind::MXF;
}

} // namespace

InputKind inputKindOf(const std::uint8_t* bytes, std::size_t size) {
    std::size_t index = 0;
    // UTF-16 characters take two bytes or more, so the bytewise search below doesn't fit them and
    // the mark alone decides.
    if (size >= 2 &&
        ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return InputKind::XML;
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        index = 3;
    while (index < size && (bytes[index] == ' ' || bytes[index] == '\t' || bytes[index] == '\r' ||
                            bytes[index] == '\n'))
        ++index;
    return index < size && bytes[index] == '<' ? InputKind::XML : InputKind::MXF;
}

DiffSide readDiffSide(const std::string& path, const Tessel::MXF::PartitionChoice& choice,
                      Tessel::Metadata::PartitionDictionary::DictionaryPointer dictionary) {
    DiffSide side{isStandardStream(path) ? standardInputKind() : fileKindOf(path), nullptr};
    if (side.kind == InputKind::XML) {
        side.metadata =
            std::make_unique<Tessel::Metadata::PartitionMetadata>(std::move(dictionary));
        // The partition choice is not used for a document. Returning from this branch also keeps
        // dictionary from being moved twice.
        readXMLDocument(path, *side.metadata, /*lenient=*/false, /*renumber=*/false);
        return side;
    }
    const auto file = openMXFInput(path);
    side.metadata =
        Tessel::MXF::readPartitionMetadata(file, choice, std::move(dictionary)).metadata;
    return side;
}

} // namespace mxfxml
