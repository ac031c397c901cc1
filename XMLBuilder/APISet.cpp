// Set handles: properties found by name, read and written as API values.

#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/API.h"
#include "XMLBuilder/APIFailure.h"
#include "XMLBuilder/APIModelValues.h"

#include <string>
#include <vector>

namespace Tessel::API {

namespace {

// The element named `property` (described first, then invalid), or null.
Metadata::Element* findElement(const Metadata::MetadataSet& set, std::string_view property) {
    // The name is converted once, then compared exactly, so upper and lower case differ. The
    // described elements are searched first and so win over an invalid one of the same name.
    const std::wstring name = Utils::stringToWstring(property);
    for (auto it = set.begin(); it != set.end(); ++it) {
        if ((*it)->name() == name)
            return *it;
    }
    for (auto it = set.invalidBegin(); it != set.invalidEnd(); ++it) {
        if ((*it)->name() == name)
            return *it;
    }
    return nullptr;
}

// The element named `property`; throws Error at `place` when the set has none.
Metadata::Element& element(const ConstSet& set, std::string_view property) {
    // The place is built before the search, so that a failing name conversion and a missing
    // property both report the same set and property.
    const Place place = set.placeOf(property);
    Metadata::Element* found = atPlace(place, [&] { return findElement(set.model(), property); });
    if (!found)
        throw Error("a " + set.kind() + " set has no property of this name", place);
    return *found;
}

} // namespace

// A set with a dictionary entry is called by its tag name. One without an entry has no such name,
// so the text of its key is used instead.
std::string ConstSet::kind() const {
    if (const auto* entry = set_->metaMetadataSet())
        return Utils::wstringToString(entry->property(L"XMLTagName"));
    return Utils::wstringToString(set_->key().toString());
}

UUID ConstSet::instanceUID() const {
    return UUID{set_->instanceUID().bytes()};
}

// Leaves out null elements, for which value() would give nothing. The order is that of
// findElement: described elements, then invalid ones.
std::vector<std::string> ConstSet::propertyNames() const {
    std::vector<std::string> names;
    const auto add = [&](auto begin, auto end) {
        for (auto it = begin; it != end; ++it) {
            if (!(*it)->isNull())
                names.push_back(Utils::wstringToString((*it)->name()));
        }
    };
    add(set_->begin(), set_->end());
    add(set_->invalidBegin(), set_->invalidEnd());
    return names;
}

// There are three outcomes: a property the set does not have throws, a null element gives no
// value, and anything else is converted, with failures placed at this property.
std::optional<Value> ConstSet::value(std::string_view property) const {
    const Metadata::Element& found = element(*this, property);
    if (found.isNull())
        return std::nullopt;
    return atPlace(placeOf(property), [&] { return valueOfElement(found); });
}

// The set part is the kind, a space and the instance UID, so that one set can be told from others
// of its kind.
Place ConstSet::placeOf(std::string_view property) const {
    Place place;
    place.set = kind() + " " + instanceUID().toString();
    place.property = std::string(property);
    return place;
}

// The element is looked up even when it is null, so a property without a value can be given one. A
// name with no element throws; no element is added.
void Set::set(std::string_view property, const Value& value) {
    Metadata::Element& found = element(*this, property);
    atPlace(placeOf(property), [&] { assignElement(found, value); });
}

// Passes on both the target's instance UID and a pointer to its model, then goes through the
// overload above for the lookup and the assignment.
void Set::set(std::string_view property, const ConstSet& target) {
    set(property, SetReference{target.instanceUID(), &target.model()});
}

// Clearing an unknown property throws, as reading or setting it does.
void Set::clear(std::string_view property) {
    element(*this, property).clear();
}

// `set` must come from the same partition as this handle; nothing here checks it.
Set Set::sameSet(const ConstSet& set) const {
    // Sets that references of this set lead to belong to its partition, which this
    // handle may change.
    return Set(const_cast<Metadata::MetadataSet&>(set.model()));
}

} // namespace Tessel::API
