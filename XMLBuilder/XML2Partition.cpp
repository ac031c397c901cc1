#include "XMLBuilder/XML2Partition.h"

#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/FromXMLElementVisitor.h"
#include "XMLBuilder/FromXMLMetadataSetVisitor.h"
#include "XMLBuilder/FromXMLNumberText.h"
#include "XMLBuilder/XML2PartitionImpl.h"
#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/NodeQuery.h"
#include "XMLUtils/TextCleaning.h"
#include "XMLUtils/UnicodeString.h"
#include "XMLUtils/Utils.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/UTFDataFormatException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using Tessel::Metadata::PartitionMetadata;
using Tessel::XMLBuilder::InstanceUIDRegistry;
using Tessel::XMLBuilder::XMLTagMap;

namespace {

// Creates in `partition` a set of `entry`'s key and reads it from `node`; the set stays
// in the partition when reading fails.
Tessel::Metadata::MetadataSet* readSet(xercesc::DOMNode* node,
                                       const Tessel::MetaMetadata::MetaMetadataSet& entry,
                                       XMLTagMap& tagMap, PartitionMetadata* partition,
                                       InstanceUIDRegistry& uidMap) {
    const Tessel::KLV::Key key = entry.key();
    Tessel::Metadata::MetadataSet* justCreatedSet = partition->createMetadataSet(key);
    TESSEL_ASSERT(justCreatedSet != 0);
    Tessel::FromXMLMetadataSetVisitor visitor(node, tagMap, partition, uidMap);
    justCreatedSet->accept(visitor);
    return justCreatedSet;
}

const xercesc::DOMNode* findAttribute(const xercesc::DOMNode& element, const char* qualifiedName) {
    const xercesc::DOMNamedNodeMap* attributes = element.getAttributes();
    if (attributes == nullptr)
        return nullptr;
    return attributes->getNamedItem(Tessel::XMLUtils::UnicodeString(qualifiedName).utf16());
}

} // namespace

XML2PartitionImpl::XML2PartitionImpl()
    : parser_(Tessel::XMLUtils::Initializer::instance().domImplementation().createLSParser(
          xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
          xercesc::XMLPlatformUtils::fgMemoryManager, nullptr)) {
}

XML2PartitionImpl::~XML2PartitionImpl() {
    parser_->release();
}

void XML2PartitionImpl::loadXMLTag2SDKMap(const Tessel::MetaMetadata::Dictionary& dictionary,
                                          XMLTagMap& tagMap) const {
    for (auto entry = dictionary.metaMetadataSetBegin(); entry != dictionary.metaMetadataSetEnd();
         ++entry) {
        const Tessel::MetaMetadata::MetaMetadataSet& set = **entry;
        tagMap.emplace(set.property(Tessel::XMLBuilder::XMLTAGNAME), &set);
    }
}

XML2PartitionImpl::NodeList
XML2PartitionImpl::getTopLevelMetadataSets(xercesc::DOMDocument* document,
                                           xercesc::DOMNode* context) const {
    static const std::u16string xpath = u"./*";
    const std::vector<xercesc::DOMElement*> children =
        Tessel::XMLUtils::selectAll(*context, xpath, *document->getDocumentElement());
    return NodeList(children.begin(), children.end());
}

XML2PartitionImpl::MetadataSetList
XML2PartitionImpl::processRootMetadataSets(xercesc::DOMDocument* document, NodeList nodes,
                                           XMLTagMap& tagMap, PartitionMetadata* partition,
                                           InstanceUIDRegistry& uidMap) const {
    MetadataSetList sets;
    for (xercesc::DOMNode* node : nodes) {
        const auto entry = tagMap.find(Tessel::XMLUtils::xmlStringToString(node->getLocalName()));
        if (entry != tagMap.end())
            sets.push_back(readSet(node, *entry->second, tagMap, partition, uidMap));
        else if (Tessel::XMLUtils::xmlStringToString(node->getNodeName()) ==
                 Tessel::XMLBuilder::FLOATINGDARKMETADATA)
            processFloatingMetadataSets(document, node, partition, uidMap, tagMap, sets);
    }
    return sets;
}

void XML2PartitionImpl::processFloatingMetadataSets(xercesc::DOMDocument* document,
                                                    xercesc::DOMNode* group,
                                                    PartitionMetadata* partition,
                                                    InstanceUIDRegistry& uidMap, XMLTagMap& tagMap,
                                                    MetadataSetList& sets) const {
    for (xercesc::DOMNode* child : getTopLevelMetadataSets(document, group)) {
        const auto entry = tagMap.find(Tessel::XMLUtils::xmlStringToString(child->getLocalName()));
        if (entry != tagMap.end())
            sets.push_back(readSet(child, *entry->second, tagMap, partition, uidMap));
        else
            createDarkMetadataSet(child, partition);
    }
}

void XML2PartitionImpl::createDarkMetadataSet(
    xercesc::DOMNode* element, Tessel::Metadata::PartitionMetadata* partition) const {
    using Tessel::XMLBuilder::retrieveNodeValue;

    const xercesc::DOMNode* attrKey = findAttribute(*element, "groups:Key");
    TESSEL_ASSERT(attrKey != 0);
    const std::wstring keyText = retrieveNodeValue(attrKey);
    const Tessel::KLV::Key key(keyText, Tessel::Types::DottedHexadecimal);

    const xercesc::DOMNode* attrBER = findAttribute(*element, "groups:BEROctetCount");
    TESSEL_ASSERT(attrBER != 0);
    const auto berOctetCount = static_cast<std::uint8_t>(Tessel::XMLBuilder::readSignedDecimal(
        retrieveNodeValue(attrBER), 1, 9, L"groups:BEROctetCount"));

    const std::wstring value = retrieveNodeValue(element);
    checkDarkMetadataSetValue(value, Tessel::Utils::wstringToString(keyText));

    const std::vector<std::uint8_t> bytes = Tessel::XMLBuilder::retriveHexDataFromContent(value);
    Tessel::DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    partition->addDarkMetadataSet(std::make_unique<Tessel::Metadata::DarkMetadataSet>(
        key, berOctetCount, std::make_unique<Tessel::KLV::Value>(source, source.remaining())));
}

void XML2PartitionImpl::checkDarkMetadataSetValue(const std::wstring& value,
                                                  const std::string& keyText) const {
    if (value.size() % 2 != 0)
        TESSEL_THROW(Tessel::Exceptions::InvalidFormat,
                     Tessel::Utils::stringToWstring("DarkMetadataSet with key='" + keyText +
                                                    "' value has invalid Length"));
    for (wchar_t c : value)
        if (Tessel::Types::hexadecimalDigitValue(c) < 0)
            TESSEL_THROW(
                Tessel::Exceptions::InvalidFormat,
                Tessel::Utils::stringToWstring("DarkMetadataSet with key='" + keyText +
                                               "' value contains non Hexadecimal characters"));
}

namespace Tessel::XML2Partition {

namespace {

// Reads the document that `load` gives from the call's parser into `partition`.
template <typename Load>
MetadataSetList readDocument(Metadata::PartitionMetadata* partition, bool removeEmptyTextNodes,
                             const Load& load, bool keepInstanceUIDs = false) {
    TESSEL_ASSERT(partition != nullptr);
    // Declared so that they are destroyed in the reverse order: node list, dictionary,
    // InstanceUID map, tag map, and last the parser with its document.
    XML2PartitionImpl impl;
    XMLBuilder::XMLTagMap tagMap;
    XMLBuilder::InstanceUIDRegistry uidMap(keepInstanceUIDs);
    const Metadata::PartitionDictionary::DictionaryPointer dictionary =
        partition->partitionDictionary().dictionary();
    impl.loadXMLTag2SDKMap(*dictionary, tagMap);

    xercesc::DOMDocument* document = load(impl.parser());
    if (removeEmptyTextNodes)
        XMLUtils::cleanEmptyTextNodes(*document);
    const XML2PartitionImpl::NodeList nodes =
        impl.getTopLevelMetadataSets(document, document->getDocumentElement());
    return impl.processRootMetadataSets(document, nodes, tagMap, partition, uidMap);
}

// Runs `read`, turning what Xerces-C raises into Exceptions::ParseError. The call's
// parser and document are gone before a handler runs.
template <typename Read>
MetadataSetList mapParserErrors(const Read& read) {
    try {
        return read();
    } catch (const xercesc::DOMException& exception) {
        XMLUtils::rethrowException(exception);
    } catch (const xercesc::UTFDataFormatException& exception) {
        XMLUtils::rethrowException(exception);
    } catch (const xercesc::SAXException& exception) {
        XMLUtils::rethrowException(exception);
    } catch (const xercesc::XMLException& exception) {
        XMLUtils::rethrowException(exception);
    } catch (const Exceptions::BaseException&) {
        throw;
    } catch (...) {
        throw Exceptions::ParseError(L"Unknown error in Xerces or XQilla", __FILE__, __LINE__);
    }
}

} // namespace

MetadataSetList getPartitionMetadataFromFile(const wchar_t* fileName,
                                             Metadata::PartitionMetadata* partition) {
    return mapParserErrors([&] {
        TESSEL_ASSERT(fileName != nullptr);
        return readDocument(partition, false, [&](xercesc::DOMLSParser& parser) {
            return XMLUtils::loadDocumentFromFile(fileName, parser);
        });
    });
}

MetadataSetList getPartitionMetadataFromBuffer(const std::uint8_t* buffer, std::uint32_t size,
                                               Metadata::PartitionMetadata* partition) {
    return mapParserErrors([&] {
        TESSEL_ASSERT(buffer != nullptr);
        return readDocument(partition, true, [&](xercesc::DOMLSParser& parser) {
            return XMLUtils::loadDocumentFromBuffer(buffer, static_cast<std::uint64_t>(size),
                                                    parser);
        });
    });
}

MetadataSetList getPartitionMetadataFromString(const std::wstring& text,
                                               Metadata::PartitionMetadata* partition) {
    return mapParserErrors([&] {
        const XMLUtils::UnicodeString document(text.c_str());
        const std::size_t byteCount = document.utf16Size() * sizeof(XMLCh);
        if (byteCount > std::numeric_limits<std::uint32_t>::max())
            TESSEL_THROW(Exceptions::InvalidLength,
                         L"a document of "
                             << byteCount << L" bytes in UTF-16 exceeds the buffer limit of "
                             << std::numeric_limits<std::uint32_t>::max() << L" bytes");
        return getPartitionMetadataFromBuffer(
            reinterpret_cast<const std::uint8_t*>(document.utf16()),
            static_cast<std::uint32_t>(byteCount), partition);
    });
}

std::wstring ReaderIssue::text() const {
    std::wstring place = document;
    if (line != 0)
        place += L":" + std::to_wstring(line) + L":" + std::to_wstring(column);
    return place + L": " + what;
}

DocumentError::DocumentError(ReaderIssue issue)
    : Exceptions::InvalidFormat(issue.text(), __FILE__, __LINE__), issue_(std::move(issue)) {
}

MetadataSetList readPartitionMetadataFromBuffer(const void* bytes, std::size_t size,
                                                const std::wstring&,
                                                Metadata::PartitionMetadata& partition,
                                                const ReaderOptions& options) {
    return mapParserErrors([&] {
        return readDocument(
            &partition, true,
            [&](xercesc::DOMLSParser& parser) {
                return XMLUtils::loadDocumentFromBuffer(bytes, size, parser);
            },
            options.keepInstanceUIDs);
    });
}

MetadataSetList readPartitionMetadataFromStream(std::FILE* stream, const std::wstring& name,
                                                Metadata::PartitionMetadata& partition,
                                                const ReaderOptions& options) {
    TESSEL_ASSERT(stream != nullptr);
    std::vector<char> content;
    char block[65536];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, stream)) > 0)
        content.insert(content.end(), block, block + count);
    if (std::ferror(stream) != 0)
        TESSEL_THROW(Exceptions::ParseError, L"cannot read " << name);
    return readPartitionMetadataFromBuffer(content.data(), content.size(), name, partition,
                                           options);
}

MetadataSetList readPartitionMetadataFromFile(const std::string& path,
                                              Metadata::PartitionMetadata& partition,
                                              const ReaderOptions& options) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        TESSEL_THROW(Exceptions::ParseError,
                     L"cannot open XML file \"" << Utils::stringToWstring(path) << L"\"");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    return readPartitionMetadataFromStream(file, Utils::stringToWstring(path), partition, options);
}

} // namespace Tessel::XML2Partition
