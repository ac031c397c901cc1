/*
 * An XML document is turned into the metadata sets of a partition by first making a ReadTree and
 * then walking it. The getPartitionMetadata functions parse into a DOM, read in classic mode and
 * map parser exceptions to ParseError. The readPartitionMetadata functions take the caller's
 * options and a document name for messages, and use SAX or a document that is already parsed. Both
 * families meet in readTree, where XML2PartitionImpl handles the children of the root and of the
 * floating group, and the context is finished last. Regular sets are returned in a list, while
 * dark sets and primer entries go straight into the partition.
 */
#include "XMLBuilder/XML2Partition.h"

#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/VersionlessLabel.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/FromXMLElementVisitor.h"
#include "XMLBuilder/FromXMLMetadataSetVisitor.h"
#include "XMLBuilder/FromXMLNumberText.h"
#include "XMLBuilder/ReadContext.h"
#include "XMLBuilder/ReadTreeSources.h"
#include "XMLBuilder/StreamInputSource.h"
#include "XMLBuilder/XML2PartitionImpl.h"
#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/UnicodeString.h"
#include "XMLUtils/Utils.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/UTFDataFormatException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

using Tessel::XMLBuilder::ReadContext;
using Tessel::XMLBuilder::ReadTree;

using Tessel::XMLBuilder::groupsNamespace;

// A null result means that no dictionary entry was found for the element. The callers use it to
// move on to reporting the element as unknown.
Tessel::Metadata::MetadataSet* XML2PartitionImpl::readSetElement(NodeId node) {
    const Tessel::MetaMetadata::MetaMetadataSet* entry =
        Tessel::XMLBuilder::setEntryOf(context_, node);
    return entry != nullptr ? Tessel::XMLBuilder::readMetadataSet(context_, node, *entry) : nullptr;
}

XML2PartitionImpl::MetadataSetList XML2PartitionImpl::processRootMetadataSets() {
    const ReadTree& tree = context_.tree();
    const NodeId root = tree.root();
    context_.use(root);
    // A wrong root name is reported but does not itself end the reading: if problem returns, the
    // children are processed as usual.
    if (!context_.is(root, Tessel::XMLBuilder::s377mNamespace, u"MetadataSets"))
        context_.problem(root, L"the document element is " + context_.qualifiedName(root) +
                                   L", not s377m:MetadataSets (urn:SMPTE:S377M)");
    MetadataSetList sets;
    for (NodeId node = tree.firstChild(root); node != ReadTree::none;
         node = tree.nextSibling(node)) {
        // The sets of a floating group join the same list at the point where the group stands, so
        // the result follows document order. More than one such group is accepted.
        if (context_.is(node, groupsNamespace, u"FloatingDarkMetadata")) {
            context_.use(node);
            processFloatingMetadataSets(node, sets);
        } else if (Tessel::Metadata::MetadataSet* set = readSetElement(node)) {
            sets.push_back(set);
        } else {
            context_.problem(node, context_.unknown(L"set", node));
        }
    }
    return sets;
}

void XML2PartitionImpl::processFloatingMetadataSets(NodeId group, MetadataSetList& sets) {
    const ReadTree& tree = context_.tree();
    for (NodeId child = tree.firstChild(group); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        // The order of these tests matters. Primer entries and sets with a dictionary entry must
        // be recognised first, because in classic mode the dark set branch takes every child that
        // is left, whatever its name. The last two branches are therefore reached only outside
        // classic mode.
        if (context_.is(child, groupsNamespace, u"PrimerEntry")) {
            readPrimerEntry(child);
        } else if (context_.setEntry(child) != nullptr ||
                   (context_.classic() && context_.setEntryByLocalName(child) != nullptr)) {
            sets.push_back(readSetElement(child));
        } else if (context_.classic() || context_.is(child, groupsNamespace, u"DarkMetadata")) {
            // The dark set is added to the partition and not to the returned list. A failure while
            // reading it is handed to rethrowAt together with the element it belongs to.
            try {
                createDarkMetadataSet(child);
            } catch (const Tessel::Exceptions::BaseException&) {
                context_.rethrowAt(child);
            }
        } else if (Tessel::Metadata::MetadataSet* set = readSetElement(child)) {
            sets.push_back(set);
        } else {
            context_.problem(child, context_.unknown(L"set", child) + L" in the floating group");
        }
    }
}

void XML2PartitionImpl::createDarkMetadataSet(NodeId element) {
    const ReadTree& tree = context_.tree();
    context_.use(element);
    // Fetches a required attribute of the groups namespace as wide text. The condition is the text
    // of the Assertion that the callback throws when the attribute is missing. The call to refuse
    // must not return, since the attribute is dereferenced right after it.
    const auto attributeText = [&](std::u16string_view localName, const wchar_t* condition) {
        const ReadTree::Attribute* attribute =
            tree.findAttribute(element, groupsNamespace, localName);
        if (attribute == nullptr)
            context_.refuse(
                element,
                L"dark set " + context_.qualifiedName(element) + L" without groups:" +
                    context_.wide(localName),
                [&] { throw Tessel::Exceptions::Assertion(condition, __FILE__, __LINE__); });
        context_.use(*attribute);
        return context_.wide(tree.textOf(attribute->value));
    };
    // The key is read before the octet count, so an element that lacks both attributes is refused
    // for its missing key.
    const std::wstring keyText = attributeText(u"Key", L"attrKey != 0");
    const Tessel::KLV::Key key(keyText, Tessel::Types::DottedHexadecimal);
    // The bounds 1 and 9 passed here keep the number within what the cast to one byte can hold.
    const auto berOctetCount = static_cast<std::uint8_t>(Tessel::XMLBuilder::readSignedDecimal(
        attributeText(u"BEROctetCount", L"attrBER != 0"), 1, 9, L"groups:BEROctetCount"));

    const std::wstring value = context_.text(element);
    // This check must come before the conversion, which relies on complete pairs of hexadecimal
    // digits.
    checkDarkMetadataSetValue(value, Tessel::Utils::wstringToString(keyText));

    const std::vector<std::uint8_t> bytes = Tessel::XMLBuilder::retriveHexDataFromContent(value);
    // The source is given a pointer into bytes, so the vector has to live until the Value has been
    // built from it. The Value is given all that remains in the source, that is, the whole text of
    // the element.
    Tessel::DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    context_.partition().addDarkMetadataSet(std::make_unique<Tessel::Metadata::DarkMetadataSet>(
        key, berOctetCount, std::make_unique<Tessel::KLV::Value>(source, source.remaining())));
}

void XML2PartitionImpl::readPrimerEntry(NodeId element) {
    const ReadTree& tree = context_.tree();
    context_.use(element);
    const ReadTree::Attribute* tagAttribute =
        tree.findAttribute(element, groupsNamespace, u"LocalTag");
    const ReadTree::Attribute* labelAttribute =
        tree.findAttribute(element, groupsNamespace, u"UniversalLabel");
    // Both attributes are needed to form an entry, so a lack of either gives one common message
    // and the entry is left out. They are marked as used only after this test.
    if (tagAttribute == nullptr || labelAttribute == nullptr) {
        context_.problem(element, L"groups:PrimerEntry needs groups:LocalTag and "
                                  L"groups:UniversalLabel");
        return;
    }
    context_.use(*tagAttribute);
    context_.use(*labelAttribute);
    try {
        const Tessel::Types::LocalTag tag(context_.wide(tree.textOf(tagAttribute->value)),
                                          Tessel::Types::DottedHexadecimal);
        const Tessel::Types::UniversalLabel label(context_.wide(tree.textOf(labelAttribute->value)),
                                                  Tessel::Types::DottedHexadecimal);
        // A tag that the dictionary assigns statically may not be given another meaning by the
        // document. A label that differs from the static one only in its version is accepted, and
        // a tag unknown to the dictionary skips the comparison.
        const Tessel::Templates::SharedPtr<const Tessel::MetaMetadata::MetaElement> fixed =
            context_.dictionary().findMetaElementByLocalTag(tag.value());
        if (fixed && !Tessel::Metadata::equalIgnoringVersion(fixed->universalLabel().bytes(),
                                                             label.bytes())) {
            context_.problem(element,
                             L"local tag " + tag.toString(Tessel::Types::DottedHexadecimal) +
                                 L" is the static tag of " + fixed->property(L"XMLTagName") +
                                 L", not of " + label.toString(Tessel::Types::DottedHexadecimal));
            return;
        }
        // The inner handler turns an entry that the partition dictionary rejects as invalid into a
        // reported problem. The outer one deals with tag or label texts that cannot be parsed, and
        // also sees any BaseException that problem throws from the inner handler.
        try {
            context_.partition().partitionDictionary().addEntry(tag, label);
        } catch (const Tessel::Exceptions::InvalidFormat& exception) {
            context_.problem(element, exception.message());
        }
    } catch (const Tessel::Exceptions::BaseException&) {
        context_.rethrowAt(element);
    }
}

void XML2PartitionImpl::checkDarkMetadataSetValue(const std::wstring& value,
                                                  const std::string& keyText) const {
    // The length is tested first, so "0G1" is refused for its odd number of digits and not for the
    // G. An empty text passes both tests.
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

// Runs the reading steps over `tree` into `partition`.
MetadataSetList readTree(const ReadTree& tree, Metadata::PartitionMetadata& partition,
                         const ReaderOptions& options, const std::wstring& documentName,
                         bool classic) {
    // The context refers to the tree, partition and options for the length of this call. finish
    // comes after all the sets are read, and is not reached when reading throws.
    ReadContext context(tree, partition, options, documentName, classic);
    XML2PartitionImpl impl(context);
    MetadataSetList sets = impl.processRootMetadataSets();
    context.finish();
    return sets;
}

// Reads the document that `load` gives from a parser of the call into `partition`, the
// classic way. The DOM is released once its read tree is made.
template <typename Load>
MetadataSetList readClassic(Metadata::PartitionMetadata* partition, const Load& load) {
    // The partition is checked before the parser is created, so a null pointer fails without any
    // parsing.
    TESSEL_ASSERT(partition != nullptr);
    ReadTree tree;
    {
        const XMLUtils::ParserPtr parser = XMLUtils::createParser();
        const xercesc::DOMDocument* document = load(*parser);
        // The tree is declared outside this block because it has to outlive the parser. From here
        // on, nothing may reach back into the DOM.
        tree = XMLBuilder::readTreeFromDOM(*document->getDocumentElement());
    }
    // Classic reading has no options from the caller, so the defaults are used, together with an
    // empty document name.
    static const ReaderOptions classicOptions;
    return readTree(tree, *partition, classicOptions, L"", true);
}

// Runs `read`, turning what Xerces-C raises into Exceptions::ParseError. The call's
// parser and document are gone before a handler runs.
template <typename Read>
MetadataSetList mapParserErrors(const Read& read) {
    // The order of the handlers matters: UTFDataFormatException derives from XMLException and must
    // be caught before it. The function ends without a return after the handlers, so
    // rethrowException must always throw.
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
        // The library's own exceptions, such as InvalidFormat, pass through unchanged. Without
        // this handler the last one would replace them with an "unknown error".
        throw;
    } catch (const xercesc::OutOfMemoryException&) {
        // In Xerces-C this class does not derive from XMLException, so the handler above does not
        // cover it.
        throw Exceptions::ParseError(L"out of memory while reading the XML document", __FILE__,
                                     __LINE__);
    } catch (const std::bad_alloc&) {
        throw Exceptions::ParseError(L"out of memory while reading the XML document", __FILE__,
                                     __LINE__);
    } catch (...) {
        throw Exceptions::ParseError(L"unknown error while reading the XML document", __FILE__,
                                     __LINE__);
    }
}

MetadataSetList readSource(const xercesc::InputSource& source, const std::wstring& name,
                           Metadata::PartitionMetadata& partition, const ReaderOptions& options) {
    const ReadTree tree = XMLBuilder::readTreeFromSAX(source, name);
    return readTree(tree, partition, options, name, false);
}

} // namespace

MetadataSetList getPartitionMetadataFromFile(const wchar_t* fileName,
                                             Metadata::PartitionMetadata* partition) {
    return mapParserErrors([&] {
        // The check runs inside the wrapped function, so its exception takes the same path through
        // mapParserErrors as those of the reading itself.
        TESSEL_ASSERT(fileName != nullptr);
        return readClassic(partition, [&](xercesc::DOMLSParser& parser) {
            return XMLUtils::loadDocumentFromFile(fileName, parser);
        });
    });
}

MetadataSetList getPartitionMetadataFromBuffer(const std::uint8_t* buffer, std::uint32_t size,
                                               Metadata::PartitionMetadata* partition) {
    return mapParserErrors([&] {
        TESSEL_ASSERT(buffer != nullptr);
        // The buffer is used only while this call runs; the loader is invoked inside readClassic,
        // where the parser it receives is alive.
        return readClassic(partition, [&](xercesc::DOMLSParser& parser) {
            return XMLUtils::loadDocumentFromBuffer(buffer, static_cast<std::uint64_t>(size),
                                                    parser);
        });
    });
}

MetadataSetList getPartitionMetadataFromString(const std::wstring& text,
                                               Metadata::PartitionMetadata* partition) {
    return mapParserErrors([&] {
        // Only a pointer is passed on, so the text counts up to its first null character. The
        // converted document must stay alive until the nested call returns, because that call
        // reads its UTF-16 storage directly.
        const XMLUtils::UnicodeString document(text.c_str());
        // The size is counted in UTF-16 units and the buffer function wants bytes: 10 units make
        // 20 bytes. The test below then allows at most 2147483647 units, since the byte count has
        // to fit 32 bits.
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

// The base class is initialised first, so the message is made from the issue before the issue is
// moved into the member.
DocumentError::DocumentError(ReaderIssue issue)
    : Exceptions::InvalidFormat(issue.text(), __FILE__, __LINE__), issue_(std::move(issue)) {
}

MetadataSetList readPartitionMetadataFromBuffer(const void* bytes, std::size_t size,
                                                const std::wstring& name,
                                                Metadata::PartitionMetadata& partition,
                                                const ReaderOptions& options) {
    // Xerces-C has to be initialised before any of its objects, including the input source below,
    // is created.
    XMLUtils::Initializer::instance();
    // A null pointer is replaced by the address of this one byte, so that the input source gets a
    // real address. The size is passed on unchanged, so null may be combined only with size 0.
    static const unsigned char noBytes[1] = {};
    const auto* data = bytes != nullptr ? static_cast<const unsigned char*>(bytes) : noBytes;
    const std::u16string systemId = XMLUtils::utf32ToUtf16(name);
    xercesc::MemBufInputSource source(data, static_cast<XMLSize_t>(size), systemId.c_str());
    // UTF-16 without a byte order mark is recognised from the bytes, and its encoding is then set
    // explicitly. In other cases the parser detects the encoding itself.
    if (const XMLCh* encoding = XMLUtils::utf16EncodingWithoutByteOrderMark(data, size))
        source.setEncoding(encoding);
    return readSource(source, name, partition, options);
}

MetadataSetList readPartitionMetadataFromStream(std::FILE* stream, const std::wstring& name,
                                                Metadata::PartitionMetadata& partition,
                                                const ReaderOptions& options) {
    XMLUtils::Initializer::instance();
    // The stream is not closed here: closing it remains the task of whoever opened it, as
    // readPartitionMetadataFromFile does.
    const XMLBuilder::StreamInputSource source(stream, XMLUtils::utf32ToUtf16(name));
    return readSource(source, name, partition, options);
}

MetadataSetList readPartitionMetadataFromFile(const std::string& path,
                                              Metadata::PartitionMetadata& partition,
                                              const ReaderOptions& options) {
    const std::wstring name = Utils::stringToWstring(path);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // No position exists yet, so line and column are 0 and the message consists of the path,
    // "cannot open" and the system's reason.
    if (file == nullptr)
        throw DocumentError(ReaderIssue{
            name, 0, 0, L"cannot open: " + Utils::stringToWstring(std::strerror(errno))});
    // The file is closed when this goes out of scope, after a normal return as well as when
    // reading throws.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    return readPartitionMetadataFromStream(file, name, partition, options);
}

MetadataSetList readPartitionMetadataFromDocument(const xercesc::DOMDocument& document,
                                                  const std::wstring& name,
                                                  Metadata::PartitionMetadata& partition,
                                                  const ReaderOptions& options) {
    // An empty document has no root element, and the next line dereferences it. The document stays
    // with the caller and is only read.
    TESSEL_ASSERT(document.getDocumentElement() != nullptr);
    const ReadTree tree = XMLBuilder::readTreeFromDOM(*document.getDocumentElement());
    return readTree(tree, partition, options, name, false);
}

} // namespace Tessel::XML2Partition
