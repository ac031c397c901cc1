/*
 * Holds namespace, element and set definitions and answers lookups on them, with copies sharing
 * one body of content until one of them changes. Definitions arrive from text through the parser,
 * which fills the dictionary handed to it. Namespaces have to be there before the elements and
 * sets that use them, and elements before the sets that refer to them, because each add method
 * checks against what is already held. Those methods finish their checks first and then ask
 * mutableContent for something to write to, so a refused definition changes nothing.
 */
#include "Tessel/MetaMetadata/Dictionary.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/BuiltinDictionary.h"
#include "Tessel/MetaMetadata/DictionaryTextParser.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/QuotedValue.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Utils.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace Tessel::MetaMetadata {

namespace {

std::wstring labelText(const LabelBytes& bytes) {
    return Types::bytesToText(bytes.data(), bytes.size(), Types::DottedHexadecimal);
}

std::wstring qualifiedName(const PropertyMap& properties) {
    return properties.property(PropertyNames::XMLDefaultPrefix) + L":" +
           properties.property(PropertyNames::XMLTagName);
}

// "<origin>: " or nothing, the start of every definition error.
std::wstring at(const std::wstring& origin) {
    return origin.empty() ? origin : origin + L": ";
}

// Origin of the bindings every dictionary starts with.
const wchar_t reservedOrigin[] = L"reserved";

// Tells where the earlier, conflicting definition came from. Reserved bindings have no source text
// to point to, and a definition added without an origin yields nothing.
std::wstring definedAt(const std::wstring& origin) {
    if (origin == reservedOrigin)
        return L" (reserved)";
    return origin.empty() ? std::wstring() : L" at " + origin;
}

// Narrow texts that are not UTF-8 (file names) are shown with '?' for each odd byte.
std::wstring displayText(const std::string& narrow) {
    try {
        return Utils::stringToWstring(narrow);
    } catch (const Exceptions::InvalidFormat&) {
        std::wstring shown;
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        for (const char c : narrow)
            shown += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'?';
        return shown;
    }
}

// The local static is built on the first call, and concurrent first callers wait for it. If
// parsing throws, it stays unbuilt and the next call tries again.
const Dictionary& builtinDictionary() {
    // Parsed in place, without loadText's staging copy per file: the built-in files
    // need nothing to roll back to, and the copies were a third of the start-up.
    static const Dictionary builtin = [] {
        Dictionary dictionary;
        // All files go into one dictionary, so a file can build on definitions from those before
        // it. The order of the list therefore matters.
        for (const auto& file : builtinDictionaryFiles())
            parseDictionaryText(file.text, displayText(std::string("builtin/") + file.name),
                                dictionary);
        return dictionary;
    }();
    return builtin;
}

} // namespace

// Writes to the content directly, without mutableContent, because it has just been made and nobody
// shares it yet. A text may declare one of these pairs again without effect, but binding "rp210"
// to another URI, or another prefix to its URI, is refused.
Dictionary::Dictionary() : content_(std::make_shared<Content>()) {
    static const std::pair<const wchar_t*, const wchar_t*> reserved[] = {
        {L"s377m", L"urn:SMPTE:S377M"},
        {L"rp210", L"urn:SMPTE:RP210"},
        {L"groups", L"urn:SMPTE:Groups:MXF"},
        {L"types", L"urn:SMPTE:Types:MXF"},
        {L"s422mTypes", L"urn:SMPTE:S422MTypes:MXF"},
    };
    for (const auto& [prefix, uri] : reserved) {
        content_->namespacesByPrefix.emplace(prefix, Defined<std::wstring>{uri, reservedOrigin});
        content_->prefixesByNamespace.emplace(uri, Defined<std::wstring>{prefix, reservedOrigin});
    }
}

// The copy-on-write step: every change to existing content has to go through here, or it would
// show up in the other dictionaries sharing that content. The copy duplicates the containers,
// while the element and set objects behind the pointers stay shared. Iterators taken from content_
// before the call may belong to the old content afterwards, so callers do not use them again.
Dictionary::Content& Dictionary::mutableContent() {
    if (content_.use_count() > 1)
        content_ = std::make_shared<Content>(*content_);
    return *content_;
}

// The new dictionary starts out sharing the built-in content, so making one is cheap. The built-in
// dictionary keeps its own reference for good, so the first addition to the new one finds a count
// above 1 and copies.
Templates::SharedPtr<Dictionary> Dictionary::createDefault() {
    return Templates::SharedPtr<Dictionary>(new Dictionary(builtinDictionary()));
}

void Dictionary::loadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    if (file)
        content << file.rdbuf();
    // The test looks at the file stream alone. Inserting an empty buffer marks the output stream
    // as failed, not the file, so an empty file is loaded as empty text rather than reported as
    // unreadable.
    if (!file || file.bad())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"cannot read dictionary file " << Utils::quotedValue(displayText(path)));
    loadText(content.str(), path);
}

// Loads all of the text or none of it. The first definition added to the staged copy gives it
// content of its own, and later ones are added to that in place. If the tenth definition is
// refused, the exception leaves before the assignment and this dictionary lacks the first nine as
// well.
void Dictionary::loadText(std::string_view text, const std::string& sourceName) {
    Dictionary staged(*this);
    parseDictionaryText(text, displayText(sourceName), staged);
    *this = staged;
}

// Keeps prefixes and namespaces paired one to one, so that each can be looked up from the other.
void Dictionary::addNamespace(const std::wstring& prefix, const std::wstring& namespaceURI,
                              const std::wstring& origin) {
    const auto boundURI = content_->namespacesByPrefix.find(prefix);
    const auto boundPrefix = content_->prefixesByNamespace.find(namespaceURI);
    // Looking in one map is enough, since both are written together and a pair is never in just
    // one of them.
    const bool samePair =
        boundURI != content_->namespacesByPrefix.end() && boundURI->second.value == namespaceURI;
    if (samePair)
        return;
    if (boundURI != content_->namespacesByPrefix.end())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << L"prefix " << Utils::quotedValue(prefix)
                                << L" is already bound to namespace "
                                << Utils::quotedValue(boundURI->second.value)
                                << definedAt(boundURI->second.origin) << L", not to "
                                << Utils::quotedValue(namespaceURI));
    if (boundPrefix != content_->prefixesByNamespace.end())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << L"namespace " << Utils::quotedValue(namespaceURI)
                                << L" already has the prefix "
                                << Utils::quotedValue(boundPrefix->second.value)
                                << definedAt(boundPrefix->second.origin) << L", not "
                                << Utils::quotedValue(prefix));
    Content& content = mutableContent();
    content.namespacesByPrefix.emplace(prefix, Defined<std::wstring>{namespaceURI, origin});
    content.prefixesByNamespace.emplace(namespaceURI, Defined<std::wstring>{prefix, origin});
}

// Requires a definition to carry a tag name and a prefix already bound to the very namespace the
// definition states. A text must therefore declare its namespace before the first element or set
// that uses it.
void Dictionary::checkNamespaceOf(const PropertyMap& properties, const std::wstring& what,
                                  const std::wstring& origin) const {
    const std::wstring& prefix = properties.property(PropertyNames::XMLDefaultPrefix);
    const std::wstring& uri = properties.property(PropertyNames::XMLNamespaceURI);
    if (properties.property(PropertyNames::XMLTagName).empty())
        TESSEL_THROW(Exceptions::InvalidFormat, at(origin) << what << L" has no XML tag name");
    const std::wstring& boundURI = namespaceURI(prefix);
    // namespaceURI answers an unbound prefix with an empty string instead of throwing.
    if (boundURI.empty())
        TESSEL_THROW(Exceptions::InvalidFormat, at(origin)
                                                    << what << L" uses the undeclared prefix "
                                                    << Utils::quotedValue(prefix));
    if (boundURI != uri)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << what << L" has namespace " << Utils::quotedValue(uri)
                                << L" but its prefix " << Utils::quotedValue(prefix)
                                << L" is bound to " << Utils::quotedValue(boundURI));
}

// An element must be unique by label, by static local tag if it has one, and by name. Adding an
// equal definition again is accepted and ignored, so the first object and its origin are kept for
// later error messages.
void Dictionary::addMetaElement(const Templates::SharedPtr<const MetaElement>& element,
                                const std::wstring& origin) {
    TESSEL_ASSERT(element);
    // The find methods apply versionless too, so labels that it reduces to the same bytes count as
    // one definition, both here and in lookups.
    const LabelBytes label = versionless(element->universalLabel().bytes());
    const std::wstring name = qualifiedName(element->properties());
    checkNamespaceOf(element->properties(), L"element " + name, origin);

    const auto existing = content_->elementsByLabel.find(label);
    if (existing != content_->elementsByLabel.end()) {
        if (existing->second.value->sameDefinition(*element))
            return;
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << L"element " << name << L" redefines label "
                                << labelText(element->universalLabel().bytes()) << L" differently ("
                                << qualifiedName(existing->second.value->properties())
                                << definedAt(existing->second.origin) << L")");
    }
    const std::uint16_t tag = element->staticLocalTag();
    // Zero means the element has no static tag. Any number of elements may have it, and they are
    // found by label or name instead.
    if (tag != 0) {
        const auto tagUser = content_->elementsByLocalTag.find(tag);
        if (tagUser != content_->elementsByLocalTag.end())
            TESSEL_THROW(Exceptions::InvalidFormat,
                         at(origin) << L"element " << name << L": static local tag " << std::hex
                                    << tag << std::dec << L" is already used by "
                                    << qualifiedName(tagUser->second.value->properties())
                                    << definedAt(tagUser->second.origin));
    }
    // The key includes the namespace, so two elements may share a tag name as long as their
    // namespaces differ.
    Name xmlName{element->property(PropertyNames::XMLNamespaceURI),
                 element->property(PropertyNames::XMLTagName)};
    const auto nameUser = content_->elementsByName.find(xmlName);
    if (nameUser != content_->elementsByName.end())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << L"element name " << name << L" is already used by label "
                                << labelText(nameUser->second.value->universalLabel().bytes())
                                << definedAt(nameUser->second.origin));

    // Nothing is refused from here on. The list and the indexes receive the same object and have
    // to be extended together, since the checks above rely on each index being complete.
    Content& content = mutableContent();
    content.elements.push_back(element);
    content.elementsByLabel.emplace(
        label, Defined<Templates::SharedPtr<const MetaElement>>{element, origin});
    if (tag != 0)
        content.elementsByLocalTag.emplace(
            tag, Defined<Templates::SharedPtr<const MetaElement>>{element, origin});
    content.elementsByName.emplace(
        std::move(xmlName), Defined<Templates::SharedPtr<const MetaElement>>{element, origin});
}

// Works like addMetaElement, with an extra check that ties the set's attributes to elements this
// dictionary already holds.
void Dictionary::addMetaMetadataSet(const Templates::SharedPtr<const MetaMetadataSet>& set,
                                    const std::wstring& origin) {
    TESSEL_ASSERT(set);
    const LabelBytes key = versionless(set->key().bytes());
    const std::wstring name = qualifiedName(set->properties());
    checkNamespaceOf(set->properties(), L"set " + name, origin);
    for (auto attribute = set->attributeBegin(); attribute != set->attributeEnd(); ++attribute) {
        const MetaElement& element = *(*attribute)->metaElement();
        const auto known =
            content_->elementsByLabel.find(versionless(element.universalLabel().bytes()));
        // Definitions are compared, not pointers, so an attribute may refer to a separate but
        // equal element object. Without this check, a set could describe an element differently
        // from what findMetaElement returns for the same label.
        if (known == content_->elementsByLabel.end() ||
            !known->second.value->sameDefinition(element))
            TESSEL_THROW(Exceptions::InvalidFormat,
                         at(origin) << L"set " << name << L": attribute element "
                                    << qualifiedName(element.properties())
                                    << L" is not the dictionary's definition of its label");
    }

    const auto existing = content_->setsByKey.find(key);
    if (existing != content_->setsByKey.end()) {
        if (existing->second.value->sameDefinition(*set))
            return;
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << L"set " << name << L" redefines key " << set->key().toString()
                                << L" differently ("
                                << qualifiedName(existing->second.value->properties())
                                << definedAt(existing->second.origin) << L")");
    }
    const std::wstring& tagName = set->property(PropertyNames::XMLTagName);
    // Sets are indexed by tag name alone, unlike elements. Two sets with the same tag name clash
    // even in different namespaces, which is why findMetaMetadataSetByTagName can do without a
    // namespace.
    const auto nameUser = content_->setsByTagName.find(tagName);
    if (nameUser != content_->setsByTagName.end())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     at(origin) << L"set name " << tagName << L" is already used by key "
                                << nameUser->second.value->key().toString()
                                << definedAt(nameUser->second.origin));

    Content& content = mutableContent();
    content.sets.push_back(set);
    content.setsByKey.emplace(key,
                              Defined<Templates::SharedPtr<const MetaMetadataSet>>{set, origin});
    content.setsByTagName.emplace(
        tagName, Defined<Templates::SharedPtr<const MetaMetadataSet>>{set, origin});
}

Templates::SharedPtr<const MetaMetadataSet>
Dictionary::findMetaMetadataSet(const KLV::Key& key) const {
    // The key is reduced just as it was when the set was added; searching with the full bytes
    // could miss it. As in the other find methods, no match gives an empty pointer, not an
    // exception.
    const auto found = content_->setsByKey.find(versionless(key.bytes()));
    return found == content_->setsByKey.end() ? Templates::SharedPtr<const MetaMetadataSet>()
                                              : found->second.value;
}

Templates::SharedPtr<const MetaMetadataSet>
Dictionary::findMetaMetadataSetByTagName(std::wstring_view tagName) const {
    const auto found = content_->setsByTagName.find(tagName);
    return found == content_->setsByTagName.end() ? Templates::SharedPtr<const MetaMetadataSet>()
                                                  : found->second.value;
}

Templates::SharedPtr<const MetaElement>
Dictionary::findMetaElement(const Types::UniversalLabel& label) const {
    const auto found = content_->elementsByLabel.find(versionless(label.bytes()));
    return found == content_->elementsByLabel.end() ? Templates::SharedPtr<const MetaElement>()
                                                    : found->second.value;
}

Templates::SharedPtr<const MetaElement>
Dictionary::findMetaElementByLocalTag(std::uint16_t localTag) const {
    // Looking up 0 finds nothing, because elements without a static tag are left out of this
    // index.
    const auto found = content_->elementsByLocalTag.find(localTag);
    return found == content_->elementsByLocalTag.end() ? Templates::SharedPtr<const MetaElement>()
                                                       : found->second.value;
}

Templates::SharedPtr<const MetaElement>
Dictionary::findMetaElementByName(std::wstring_view namespaceURI, std::wstring_view tagName) const {
    // Namespace first, then tag name, the same order in which addMetaElement builds the key.
    const auto found = content_->elementsByName.find(Name(namespaceURI, tagName));
    return found == content_->elementsByName.end() ? Templates::SharedPtr<const MetaElement>()
                                                   : found->second.value;
}

const std::wstring& Dictionary::namespaceURI(std::wstring_view prefix) const {
    // Gives the "not found" result an object that outlives the call, as a reference is returned. A
    // reference to a found value points into the content and lasts no longer than that content, so
    // copy it if the dictionary may change or go away.
    static const std::wstring none;
    const auto found = content_->namespacesByPrefix.find(prefix);
    return found == content_->namespacesByPrefix.end() ? none : found->second.value;
}

// The reverse of namespaceURI, with the same empty result for an unknown namespace and the same
// limit on how long the reference lasts.
const std::wstring& Dictionary::prefix(std::wstring_view namespaceURI) const {
    static const std::wstring none;
    const auto found = content_->prefixesByNamespace.find(namespaceURI);
    return found == content_->prefixesByNamespace.end() ? none : found->second.value;
}

} // namespace Tessel::MetaMetadata
