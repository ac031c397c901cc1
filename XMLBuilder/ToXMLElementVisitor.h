#pragma once

// Writes one element (property) of a metadata set into the set's element: simple
// values, arrays and batches of values, and references with the sets they lead to.

#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/WriterState.h"

namespace Tessel::Metadata {
class Element;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Where the writer puts an element of a set.
enum class ElementPlacement {
    Nothing,   // an element without value
    Attribute, // "rp210:InstanceUID", "rp210:GenerationUID": attributes of the set element
    Extension, // a misplaced or unknown simple value: inside "groups:ExtensionElements"
    Child,     // everything else: a child of the set element
};

// Throws what the element's accessors and WriterState::names throw.
TESSEL_API ElementPlacement placementOf(const Metadata::Element& element, WriterState& state);

// Every visit passes on what the output, the value writer and the core library throw.
// An empty array or batch whose attribute is misplaced or unknown throws
// Exceptions::Assertion "0".
class TESSEL_API ToXMLElementVisitor : public Metadata::Visitors::ElementVisitor {
public:
    // Writes into the open element of `state.output`, the element of the set that owns
    // the visited element: with `attributes`, only what placementOf puts into
    // attributes, otherwise everything else.
    ToXMLElementVisitor(WriterState& state, bool attributes);
    ~ToXMLElementVisitor() override = default;

    void visit(const Metadata::SimpleElement& element) override;
    void visit(const Metadata::ArrayElement& element) override;
    void visit(const Metadata::BatchElement& element) override;
    void visit(const Metadata::ReferenceElement& element) override;
    void visit(const Metadata::ArrayReferenceElement& element) override;
    void visit(const Metadata::BatchReferenceElement& element) override;

private:
    WriterState& state_;
    bool attributes_;
};

} // namespace Tessel::XMLBuilder
