#pragma once

// Named text properties of a dictionary entry ("XMLTagName", "SchemaIndex", ...).

#include <map>
#include <string>
#include <string_view>

namespace Tessel::MetaMetadata {

class PropertyMap {
public:
    using Map = std::map<std::wstring, std::wstring, std::less<>>;

    PropertyMap() = default;
    explicit PropertyMap(Map properties) : properties_(std::move(properties)) {}

    // The value of the property `name`; an empty text when there is none.
    const std::wstring& property(std::wstring_view name) const;

    const Map& properties() const noexcept { return properties_; }

    friend bool operator==(const PropertyMap& a, const PropertyMap& b) {
        return a.properties_ == b.properties_;
    }
    friend bool operator!=(const PropertyMap& a, const PropertyMap& b) { return !(a == b); }

private:
    Map properties_;
};

} // namespace Tessel::MetaMetadata
