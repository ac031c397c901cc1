#include "tools/check/RoundTrip.h"

#include "Tessel/Exceptions.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"
#include "tools/check/DocumentComparison.h"
#include "tools/check/IdentifierMapping.h"
#include "tools/check/KLVComparison.h"
#include "tools/check/SideBySide.h"
#include "tools/check/TextPipe.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mxfxml::check {

namespace {

using Tessel::Metadata::PartitionMetadata;

// Writes the UTF-8 text to-xml writes of `partition` in `form` (the streaming writer).
void writeText(const PartitionMetadata& partition, ReferenceForm form, std::ostream& output) {
    if (!Tessel::XMLBuilder::partition2XMLStream(&partition, nullptr, form == ReferenceForm::Nested,
                                                 /*structuralOnly=*/false,
                                                 Tessel::XMLUtils::EncodingType::UTF8,
                                                 /*indent=*/false, output))
        TESSEL_THROW(Tessel::Exceptions::InvalidFormat, L"the partition has no Preface set");
}

// Reads the text coming through `pipe` into `copy` as to-mxf reads a document
// (streaming, strict, InstanceUIDs kept); false, with the reason among the differences,
// when the reader refuses it. Throws std::bad_alloc when memory runs out.
bool readBack(TextPipe& pipe, PartitionMetadata& copy, Findings& findings) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(openPipeForReading(pipe),
                                                                 std::fclose);
    if (!stream)
        throw std::bad_alloc();
    Tessel::XML2Partition::ReaderOptions options;
    options.strict = true;
    options.keepInstanceUIDs = true;
    try {
        Tessel::XML2Partition::readPartitionMetadataFromStream(
            stream.get(), L"the written document", copy, options);
        return true;
    } catch (const Tessel::Exceptions::BaseException& error) {
        findings.difference("document", std::string("cannot be read back: ") + error.what());
        return false;
    }
}

// A stream buffer that compares what is written into it with the text coming through a
// pipe, and fails the stream at the first byte that differs.
class ComparingBuffer : public std::streambuf {
public:
    explicit ComparingBuffer(TextPipe& pipe)
        : pipe_(pipe), buffer_(std::size_t{64} * 1024), other_(std::size_t{64} * 1024) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    // Whether everything written matched and the pipe's text has ended with it.
    bool matchedToTheEnd() {
        char extra = 0;
        return compareBuffer() && pipe_.readFully(&extra, 1) == 0;
    }

protected:
    int_type overflow(int_type character) override {
        if (!compareBuffer())
            return traits_type::eof();
        if (!traits_type::eq_int_type(character, traits_type::eof()))
            sputc(traits_type::to_char_type(character));
        return traits_type::not_eof(character);
    }

    int sync() override { return compareBuffer() ? 0 : -1; }

private:
    bool compareBuffer() {
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        same_ = same_ && pipe_.readFully(other_.data(), size) == size &&
                std::equal(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size),
                           other_.begin());
        return same_;
    }

    TextPipe& pipe_;
    std::vector<char> buffer_;
    std::vector<char> other_;
    bool same_ = true;
};

// Whether `original` and `copy` give the same text in `form`: both written at once, one
// on a thread of its own, compared as they come, neither held whole.
bool sameText(const PartitionMetadata& original, const PartitionMetadata& copy,
              ReferenceForm form) {
    bool same = false;
    runThroughPipe([&original, form](std::ostream& output) { writeText(original, form, output); },
                   [&copy, form, &same](TextPipe& pipe) {
                       ComparingBuffer buffer(pipe);
                       std::ostream output(&buffer);
                       try {
                           writeText(copy, form, output);
                           output.flush();
                       } catch (const Tessel::Exceptions::BaseException&) {
                           // The copy's text stopped at a difference, or cannot be
                           // written: the detailed comparison says which.
                           return;
                       }
                       same = buffer.matchedToTheEnd();
                   });
    return same;
}

std::unique_ptr<xercesc::DOMNode> write(PartitionMetadata& partition, ReferenceForm form) {
    auto document = Tessel::XMLBuilder::partition2XML(&partition, form == ReferenceForm::Nested,
                                                      /*structuralOnly=*/false);
    if (!document)
        TESSEL_THROW(Tessel::Exceptions::InvalidFormat, L"the partition has no Preface set");
    return document;
}

const xercesc::DOMDocument& asDocument(const xercesc::DOMNode& node) {
    // The documents are passed around as plain nodes, so the node type is checked before the
    // static cast, which checks nothing itself.
    TESSEL_ASSERT(node.getNodeType() == xercesc::DOMNode::DOCUMENT_NODE);
    return static_cast<const xercesc::DOMDocument&>(node);
}

// The element by element comparison of the two documents, for texts that differ.
void compareDocumentTrees(PartitionMetadata& original, PartitionMetadata& copy, ReferenceForm form,
                          IdentifierMapping& mapping, Findings& findings) {
    const auto originalDocument = write(original, form);
    const auto copyDocument = write(copy, form);
    compareDocuments(asDocument(*originalDocument), asDocument(*copyDocument), mapping, findings);
}

} // namespace

RoundTripResult checkRoundTrip(PartitionMetadata& partition, ReferenceForm form) {
    RoundTripResult result;
    PartitionMetadata copy(partition.partitionDictionary().dictionary());
    bool read = false;
    result.documentBytes = runThroughPipe(
        [&partition, form](std::ostream& output) { writeText(partition, form, output); },
        [&copy, &result, &read](TextPipe& pipe) { read = readBack(pipe, copy, result.findings); });
    if (!read)
        return result;
    result.copySets = copy.size();

    // The InstanceUIDs are kept: the same text means the same document, and every set
    // is paired with the copy's set of its own InstanceUID. The partitions are compared
    // so while the texts are.
    Findings partitionFindings;
    bool same = false;
    runSideBySide(
        [&partition, &copy, form, &partitionFindings] {
            comparePartitions(partition, copy, IdentifierMapping(), form, partitionFindings);
        },
        [&partition, &copy, form, &same] { same = sameText(partition, copy, form); });
    IdentifierMapping mapping;
    if (same) {
        result.findings = std::move(partitionFindings);
    } else {
        compareDocumentTrees(partition, copy, form, mapping, result.findings);
        comparePartitions(partition, copy, mapping, form, result.findings);
    }
    // Last and alone: writing the header metadata bytes may add primer entries.
    compareHeaderMetadataKLV(partition, copy, mapping, form, result.findings);
    return result;
}

} // namespace mxfxml::check
