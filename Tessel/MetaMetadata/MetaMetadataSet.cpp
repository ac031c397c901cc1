/*
 * Builds a set definition with an index from element label to list position, used for lookup by
 * label. Labels are made versionless both when stored and when searched, so the two always match.
 */
#include "Tessel/MetaMetadata/MetaMetadataSet.h"

#include <algorithm>

namespace Tessel::MetaMetadata {

MetaMetadataSet::MetaMetadataSet(const KLV::Key& key, PropertyMap properties,
                                 AttributeList attributes)
    : key_(key), properties_(std::move(properties)), attributes_(std::move(attributes)) {
    // The null check has to come before the label is read through the pointer. emplace keeps an
    // existing entry, so a false result means a second attribute with the same label.
    for (std::size_t position = 0; position < attributes_.size(); ++position) {
        const auto& attribute = attributes_[position];
        TESSEL_ASSERT(attribute);
        const bool inserted =
            attributeIndex_
                .emplace(versionless(attribute->metaElement()->universalLabel().bytes()), position)
                .second;
        TESSEL_ASSERT(inserted);
    }
}

Templates::SharedPtr<const MetaAttribute>
MetaMetadataSet::findAttribute(const Types::UniversalLabel& label) const {
    const auto found = attributeIndex_.find(versionless(label.bytes()));
    if (found == attributeIndex_.end())
        return {};
    return attributes_[found->second];
}

bool MetaMetadataSet::sameDefinition(const MetaMetadataSet& other) const {
    const auto sameAttribute = [](const Templates::SharedPtr<const MetaAttribute>& a,
                                  const Templates::SharedPtr<const MetaAttribute>& b) {
        // Elements are compared by content, so sets built from separate but equal element objects
        // still agree.
        return a->requiredStatus() == b->requiredStatus() && a->schemaIndex() == b->schemaIndex() &&
               a->metaElement()->sameDefinition(*b->metaElement());
    };
    return versionless(key_.bytes()) == versionless(other.key_.bytes()) &&
           properties_ == other.properties_ &&
           std::equal(attributes_.begin(), attributes_.end(), other.attributes_.begin(),
                      other.attributes_.end(), sameAttribute);
}

} // namespace Tessel::MetaMetadata
