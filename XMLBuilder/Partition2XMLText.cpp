/*
 * Writes the XML text of a partition straight to a sink while walking its sets. Both entry points
 * first settle the start set, so that nothing is written when there is none. The stream form adds
 * the byte-order mark and the check of the stream around the sink form, which surveys the sets,
 * opens the root element, writes the content and closes the root.
 */
#include "XMLBuilder/Partition2XMLText.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "XMLBuilder/DocumentWriter.h"
#include "XMLBuilder/Partition2XML.h"

namespace Tessel::XMLBuilder {

namespace {

const Metadata::MetadataSet* startSet(const Metadata::PartitionMetadata* partition,
                                      const Metadata::MetadataSet* start) {
    if (!partition || start)
        return start;
    const auto prefaces = partition->find(Metadata::Structural::StructuralMetadataKeys::preface());
    return prefaces.empty() ? nullptr : prefaces.front();
}

} // namespace

bool partition2XMLText(const Metadata::PartitionMetadata* partition,
                       const Metadata::MetadataSet* start, bool nestedStrongReferences,
                       bool structuralOnly, XMLUtils::EncodingType encoding, bool indent,
                       TextSink& sink) {
    start = startSet(partition, start);
    if (!start)
        return false;
    // TextOutput needs the survey's prefixes when it is constructed, so this walk over the sets
    // has to finish before the first character is written.
    const DocumentSurvey survey =
        surveyDocument(*partition, *start, nestedStrongReferences, structuralOnly);
    static const std::u16string rootName =
        domString((getPrefix().wchar() + std::wstring(L":MetadataSets")).c_str());
    TextOutput output(sink, encoding, indent, survey.prefixes);
    output.startElement(getNamespaceURI().utf16(), rootName.c_str());
    writeDocumentContent(*partition, *start, nestedStrongReferences, structuralOnly, survey,
                         output);
    output.endElement();
    output.flush();
    return true;
}

bool partition2XMLStream(const Metadata::PartitionMetadata* partition,
                         const Metadata::MetadataSet* start, bool nestedStrongReferences,
                         bool structuralOnly, XMLUtils::EncodingType encoding, bool indent,
                         std::ostream& output) {
    // Settled here as well, before the byte-order mark goes out; otherwise a partition without a
    // Preface would leave a lone mark in the stream. The call below then gets a start set that is
    // not null, so its result needs no check.
    start = startSet(partition, start);
    if (!start)
        return false;
    if (encoding == XMLUtils::EncodingType::UTF16) {
        // Written as it lies in memory: FF FE on a little-endian machine, FE FF on a big-endian
        // one.
        constexpr char16_t byteOrderMark = 0xfeff;
        output.write(reinterpret_cast<const char*>(&byteOrderMark), sizeof byteOrderMark);
    }
    StreamSink sink(output, encoding);
    partition2XMLText(partition, start, nestedStrongReferences, structuralOnly, encoding, indent,
                      sink);
    // Flushed before the test, so that an error that shows only when buffered bytes are passed on
    // is reported too.
    output.flush();
    if (!output)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"cannot serialise the XML tree: the output stream failed");
    return true;
}

} // namespace Tessel::XMLBuilder
