/*
 * Turns element, attribute and text events into XML text without building a tree. A start tag
 * stays open after startElement() so that attributes can be collected; the next child, text or end
 * event sorts and writes them through closeStartTag(). The text gathers in buffer_, which
 * endElement() hands to the sink once it is long enough, so the caller has to call flush() after
 * the last event. The stacks open_, names_ and scope_ grow as elements start and shrink as they
 * end. StreamSink encodes the code units as bytes.
 */
#include "XMLBuilder/TextOutput.h"

#include "Tessel/Exceptions.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <numeric>

namespace Tessel::XMLBuilder {

namespace {

// Text is handed to the sink in pieces of about this many code units.
constexpr std::size_t flushSize = 1 << 16;

// How many checked names are remembered at most.
constexpr std::size_t maximumCheckedNames = 1024;

[[noreturn]] void failSerialization(const wchar_t* reason) {
    TESSEL_THROW(Exceptions::InvalidFormat, L"cannot serialise the XML tree: " << reason);
}

std::u16string_view prefixOf(std::u16string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view()
                                              : qualifiedName.substr(0, colon);
}

std::u16string_view localNameOf(std::u16string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(u':');
    return colon == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::u16string_view view(const XMLCh* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
}

} // namespace

StreamSink::StreamSink(std::ostream& stream, XMLUtils::EncodingType encoding)
    : stream_(stream), encoding_(encoding) {
}

void StreamSink::write(const char16_t* units, std::size_t count) {
    if (encoding_ == XMLUtils::EncodingType::UTF16) {
        stream_.write(reinterpret_cast<const char*>(units),
                      static_cast<std::streamsize>(count * sizeof(char16_t)));
    } else {
        bytes_.clear();
        for (std::size_t index = 0; index < count; ++index) {
            const char16_t unit = units[index];
            if (unit < 0x80) {
                bytes_.push_back(static_cast<char>(unit));
                continue;
            }
            char32_t codePoint = unit;
            // A surrogate pair may be split between two calls, so its first half waits in a member
            // that outlives the call and puts out no bytes until its partner comes.
            if (isHighSurrogate(unit)) {
                pendingHighSurrogate_ = unit;
                continue;
            }
            if (isLowSurrogate(unit)) {
                // For the units D83D and DE00, 0x10000 + (0x3D << 10) + 0x200 gives U+1F600,
                // written below as F0 9F 98 80.
                codePoint = 0x10000 + ((char32_t(pendingHighSurrogate_) - 0xd800) << 10) +
                            (char32_t(unit) - 0xdc00);
                pendingHighSurrogate_ = 0;
            }
            if (codePoint < 0x800) {
                bytes_.push_back(static_cast<char>(0xc0 | (codePoint >> 6)));
            } else if (codePoint < 0x10000) {
                bytes_.push_back(static_cast<char>(0xe0 | (codePoint >> 12)));
                bytes_.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
            } else {
                bytes_.push_back(static_cast<char>(0xf0 | (codePoint >> 18)));
                bytes_.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f)));
                bytes_.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
            }
            bytes_.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
        }
        stream_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }
    if (!stream_)
        failSerialization(L"the output stream failed");
}

TextOutput::TextOutput(TextSink& sink, XMLUtils::EncodingType encoding, bool indent,
                       const std::map<std::wstring, std::wstring>& declarations)
    : sink_(sink), indent_(indent), declarations_(declarations) {
    buffer_.reserve(flushSize + 1024);
    put(u"<?xml version=\"1.0\" encoding=\"");
    put(XMLUtils::encodingName(encoding));
    // No line end follows here; with indentation, startElement() puts one before the document
    // element.
    put(u"\" standalone=\"no\" ?>");
}

TextOutput::~TextOutput() = default;

void TextOutput::put(std::u16string_view units) {
    buffer_.append(units);
}

void TextOutput::put(char16_t unit) {
    buffer_.push_back(unit);
}

void TextOutput::newLine(std::size_t depth) {
    put(u'\n');
    buffer_.append(depth * 2, u' ');
}

void TextOutput::flush() {
    sink_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void TextOutput::checkName(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    const std::u16string_view name = view(qualifiedName);
    // The address alone proves nothing, as a caller may reuse a buffer for another name, so the
    // remembered text is compared too.
    const auto known = checkedNames_.find(qualifiedName);
    if (known != checkedNames_.end() && known->second == name)
        return;
    const std::size_t colon = name.find(u':');
    const bool valid = xercesc::XMLChar1_0::isValidName(qualifiedName, name.size());
    // A name with a colon needs a namespace URI, text on both sides and no second colon: with a
    // URI "a:b" passes, while "a:" and "a:b:c" give NAMESPACE_ERR. A name such as "1a" already
    // fails isValidName() and gives INVALID_CHARACTER_ERR.
    if (valid && (colon == std::u16string_view::npos ||
                  (!view(namespaceURI).empty() && colon != 0 && colon + 1 != name.size() &&
                   name.find(u':', colon + 1) == std::u16string_view::npos))) {
        // Names from passing buffers would pile up; the usual few stay found.
        if (checkedNames_.size() == maximumCheckedNames)
            checkedNames_.clear();
        checkedNames_[qualifiedName] = name;
        return;
    }
    // The exception's message comes from Xerces-C, which must be initialised for it.
    XMLUtils::Initializer::instance();
    throw xercesc::DOMException(valid ? xercesc::DOMException::NAMESPACE_ERR
                                      : xercesc::DOMException::INVALID_CHARACTER_ERR);
}

void TextOutput::bindIfNeeded(std::u16string_view prefix, std::u16string_view namespaceURI) {
    // The search runs from the innermost binding outwards and the first hit on the prefix decides:
    // if it names another URI, it hides the outer ones and the prefix is declared anew.
    for (auto binding = scope_.rbegin(); binding != scope_.rend(); ++binding) {
        if (binding->first == prefix) {
            if (binding->second == namespaceURI)
                return;
            break;
        }
    }
    put(u" xmlns");
    if (!prefix.empty()) {
        put(u':');
        put(prefix);
    }
    put(u"=\"");
    putEscaped(namespaceURI.data(), namespaceURI.size(), true);
    put(u'"');
    scope_.emplace_back(prefix, namespaceURI);
    // endElement() drops this many entries from scope_, so the element has to be on open_ before
    // anything is bound for it.
    ++open_.back().bindings;
}

void TextOutput::startElement(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    checkName(namespaceURI, qualifiedName);
    // The parent's tag is closed before the new element is pushed, because closeStartTag() counts
    // the bindings it writes towards open_.back().
    if (startTagOpen_)
        closeStartTag(false);
    if (!open_.empty()) {
        open_.back().hasChildren = true;
        open_.back().hasElementChildren = true;
    }
    // The depth is the number of elements already open: 0 for the document element, 1 and thus two
    // spaces for its children.
    if (indent_)
        newLine(open_.size());
    const std::u16string_view name = view(qualifiedName);
    put(u'<');
    put(name);
    open_.push_back({names_.size(), 0, false, false});
    names_.append(name);
    const std::u16string_view uri = view(namespaceURI);
    if (!uri.empty())
        bindIfNeeded(prefixOf(name), uri);
    startTagOpen_ = true;
    attributeCount_ = 0;
    // One open element means the document element. Its declarations go in as ordinary attributes,
    // so they are sorted with the others and left out when the element's own prefix has already
    // bound the same URI. This has to follow the setting of startTagOpen_, which attribute()
    // asserts.
    if (open_.size() == 1) {
        static const std::wstring declarationPrefix = L"xmlns:";
        for (const auto& [declaredURI, prefix] : declarations_) {
            if (declaredURI == getNamespaceURI().wchar())
                continue;
            attribute(xercesc::XMLUni::fgXMLNSURIName,
                      XMLUtils::utf32ToUtf16(declarationPrefix + prefix).c_str(),
                      XMLUtils::utf32ToUtf16(declaredURI).c_str());
        }
    }
}

void TextOutput::attribute(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                           const XMLCh* value) {
    checkName(namespaceURI, qualifiedName);
    TESSEL_ASSERT(startTagOpen_);
    const std::u16string_view uri = view(namespaceURI);
    const std::u16string_view name = view(qualifiedName);
    // Attributes match by namespace URI and local name, not by prefix: a:x followed by b:x in the
    // same namespace leaves one attribute, named b:x, with the later value.
    for (std::size_t index = 0; index < attributeCount_; ++index) {
        Attribute& existing = attributes_[index];
        if (existing.namespaceURI == uri &&
            localNameOf(existing.qualifiedName) == localNameOf(name)) {
            existing.qualifiedName = name;
            existing.value = view(value);
            return;
        }
    }
    // Slots left from earlier start tags are reused; only the first attributeCount_ entries belong
    // to the open tag.
    if (attributeCount_ == attributes_.size())
        attributes_.emplace_back();
    Attribute& added = attributes_[attributeCount_++];
    added.namespaceURI = uri;
    added.qualifiedName = name;
    // The value is copied, so the caller's text may go away after the call. Its characters are
    // checked only in closeStartTag(), so an illegal one fails at a later event.
    added.value = view(value);
}

void TextOutput::closeStartTag(bool empty) {
    // Indices are sorted rather than the attributes. Names compare by code unit with their prefix
    // included, so "a:z" comes before "b:a".
    attributeOrder_.resize(attributeCount_);
    std::iota(attributeOrder_.begin(), attributeOrder_.end(), 0);
    std::stable_sort(attributeOrder_.begin(), attributeOrder_.end(),
                     [this](std::size_t a, std::size_t b) {
                         return attributes_[a].qualifiedName < attributes_[b].qualifiedName;
                     });
    for (const std::size_t index : attributeOrder_) {
        const Attribute& each = attributes_[index];
        // A namespace declaration becomes a binding: "xmlns" binds the empty prefix, "xmlns:p"
        // binds p, and one already in scope is not written again.
        if (each.namespaceURI == xercesc::XMLUni::fgXMLNSURIName) {
            const std::u16string_view name = each.qualifiedName;
            bindIfNeeded(name.find(u':') == std::u16string_view::npos ? std::u16string_view()
                                                                      : localNameOf(name),
                         each.value);
            continue;
        }
        const std::u16string_view prefix = prefixOf(each.qualifiedName);
        if (!prefix.empty())
            bindIfNeeded(prefix, each.namespaceURI);
        put(u' ');
        put(each.qualifiedName);
        put(u"=\"");
        putEscaped(each.value.data(), each.value.size(), true);
        put(u'"');
    }
    put(empty ? u"/>" : u">");
    startTagOpen_ = false;
    attributeCount_ = 0;
}

void TextOutput::text(const XMLCh* value, std::size_t length) {
    // Even a text of length 0 closes the start tag, so the element then gets an end tag of its
    // own.
    if (startTagOpen_)
        closeStartTag(false);
    open_.back().hasChildren = true;
    putEscaped(value, length, false);
}

void TextOutput::endElement() {
    TESSEL_ASSERT(!open_.empty());
    if (startTagOpen_) {
        closeStartTag(true);
    } else {
        // Text alone does not set hasElementChildren, so the end tag follows the text directly and
        // no blanks are added to the value.
        if (indent_ && open_.back().hasElementChildren)
            newLine(open_.size() - 1);
        put(u"</");
        // Inner elements have already cut off their names, so this name runs to the end of names_.
        put(std::u16string_view(names_).substr(open_.back().nameStart));
        put(u'>');
    }
    names_.resize(open_.back().nameStart);
    scope_.resize(scope_.size() - open_.back().bindings);
    open_.pop_back();
    if (open_.empty() && indent_)
        put(u'\n');
    // The limit is tested only here, so a piece can be far larger than flushSize when one element
    // holds a long text.
    if (buffer_.size() >= flushSize)
        flush();
}

void TextOutput::declareNamespaces(const std::map<std::wstring, std::wstring>& prefixes) {
    TESSEL_ASSERT(prefixes == declarations_);
}

void TextOutput::putEscaped(const XMLCh* value, std::size_t length, bool inAttribute) {
    const XMLCh* end = value + length;
    while (value != end) {
        const XMLCh* run = value;
        while (value != end && *value >= 0x20 && *value < 0xd800 && *value != u'&' &&
               *value != u'<' && *value != u'>' && *value != u'"')
            ++value;
        buffer_.append(run, static_cast<std::size_t>(value - run));
        if (value == end)
            break;
        const char16_t unit = *value++;
        switch (unit) {
        case u'&':
            put(u"&amp;");
            break;
        case u'<':
            put(u"&lt;");
            break;
        case u'>':
            put(inAttribute ? u">" : u"&gt;");
            break;
        case u'"':
            put(inAttribute ? u"&quot;" : u"\"");
            break;
        case u'\t':
            // A parser turns a raw tab or line feed in an attribute value into a space, so both
            // become character references there.
            put(inAttribute ? u"&#x9;" : u"\t");
            break;
        case u'\n':
            put(inAttribute ? u"&#xA;" : u"\n");
            break;
        case u'\r':
            // A parser reads a raw carriage return as a line feed, so it is escaped in text as
            // well.
            put(u"&#xD;");
            break;
        default:
            // A surrogate pair is copied whole; a lone surrogate, U+FFFE, U+FFFF and the remaining
            // control characters fail.
            if (isHighSurrogate(unit) && value != end && isLowSurrogate(*value)) {
                put(unit);
                put(*value++);
            } else if (unit >= 0xe000 && unit <= 0xfffd) {
                put(unit);
            } else {
                failSerialization(L"invalid or illegal XML character");
            }
        }
    }
}

} // namespace Tessel::XMLBuilder
