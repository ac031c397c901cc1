#pragma once

// The bridge between the core library's element values and the API's Value: the one
// place that knows which value type becomes which form.

#include "XMLBuilder/API.h"

namespace Tessel::Metadata {
class Element;
} // namespace Tessel::Metadata

namespace Tessel::API {

// The value of `element`, which is not null. Throws Error for a text that cannot be
// given as UTF-8 (an unpaired surrogate kept from the file).
Value valueOfElement(const Metadata::Element& element);

// Gives `element` (of a set of a mutable partition) the value, converted to the
// element's type; the element is unchanged when this fails. Throws Error (without a
// place) as Set::set documents.
void assignElement(Metadata::Element& element, const Value& value);

} // namespace Tessel::API
