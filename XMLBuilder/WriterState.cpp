#include "XMLBuilder/WriterState.h"

#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"

namespace Tessel::XMLBuilder {

namespace {

ElementNames makeNames(const std::wstring& namespaceURI, const std::wstring& prefix,
                       const std::wstring& tagName, PrefixMap& prefixes) {
    static const std::wstring instanceUID = L"rp210:InstanceUID";
    static const std::wstring generationUID = L"rp210:GenerationUID";
    prefixes.try_emplace(namespaceURI, prefix);
    const std::wstring qualifiedName = prefix + L":" + tagName;
    return {domString(namespaceURI.c_str()), domString(qualifiedName.c_str()),
            domString((prefix + L":Element").c_str()),
            qualifiedName == instanceUID || qualifiedName == generationUID};
}

} // namespace

const ElementNames& WriterState::names(const MetaMetadata::MetaElement* element) {
    static const std::wstring darkElement = L"DarkElement";
    const auto known = names_.find(element);
    if (known != names_.end())
        return known->second;
    ElementNames made =
        element ? makeNames(element->property(XMLNAMESPACEURI), element->property(XMLDEFAULTPREFIX),
                            element->property(XMLTAGNAME), prefixes)
                : makeNames(GROUPSNAMESPACEURI, GROUPSPREFIX, darkElement, prefixes);
    return names_.emplace(element, std::move(made)).first->second;
}

const ElementNames& WriterState::names(const MetaMetadata::MetaMetadataSet& set) {
    const auto known = names_.find(&set);
    if (known != names_.end())
        return known->second;
    ElementNames made = makeNames(set.property(XMLNAMESPACEURI), set.property(XMLDEFAULTPREFIX),
                                  set.property(XMLTAGNAME), prefixes);
    return names_.emplace(&set, std::move(made)).first->second;
}

} // namespace Tessel::XMLBuilder
