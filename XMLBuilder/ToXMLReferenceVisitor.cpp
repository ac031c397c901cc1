/*
 * Writes one property reference as XML below the property's element, in a form chosen by the kind
 * of reference. A strong reference leads the target set to accept a set writer working on the same
 * element, so the target's content is nested there. A weak reference gives a separate element that
 * identifies the target through an attribute. The prefix map and the list of written sets are held
 * by reference, so nested writers and the caller work on the same state.
 */
#include "XMLBuilder/ToXMLReferenceVisitor.h"

#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/WeakReference.h"
#include "XMLBuilder/ToXMLBaseTypeVisitor.h"
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"

namespace Tessel::XMLBuilder {

void appendTargetInstance(xercesc::DOMElement& referenceElement, const Types::Reference& reference,
                          PrefixMap& prefixes) {
    static const std::wstring targetInstance = L"types:TargetInstance";
    bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, prefixes);
    xercesc::DOMAttr* attribute = createAttributeNS(
        referenceElement.getOwnerDocument(), TYPESNAMESPACEURI.c_str(), targetInstance.c_str());
    // The attribute joins the element while still empty; the writer below then fills it through
    // the same pointer.
    referenceElement.setAttributeNodeNS(attribute);
    ToXMLBaseTypeVisitor valueWriter(attribute);
    reference.accept(valueWriter);
}

ToXMLReferenceVisitor::ToXMLReferenceVisitor(const Metadata::PartitionMetadata* partition,
                                             const Metadata::MetadataSet* target,
                                             xercesc::DOMElement& node, bool structuralOnly,
                                             PrefixMap& prefixes, MetadataSetsList& written)
    : partition_(partition), target_(target), node_(node), structuralOnly_(structuralOnly),
      prefixes_(prefixes), written_(written) {
}

void ToXMLReferenceVisitor::visit(const Types::WeakReference& reference) {
    const auto& entry = target_->metaMetadataSet();
    if (!entry)
        return;
    // With default prefix "p" and tag name "Track" this gives "p:Track_REF".
    const std::wstring qualifiedName =
        entry->property(XMLDEFAULTPREFIX) + L":" + entry->property(XMLTAGNAME) + L"_REF";
    xercesc::DOMElement* referenceElement = createElementNS(
        node_.getOwnerDocument(), entry->property(XMLNAMESPACEURI).c_str(), qualifiedName.c_str());
    node_.appendChild(referenceElement);
    appendTargetInstance(*referenceElement, reference, prefixes_);
}

void ToXMLReferenceVisitor::visit(const Types::StrongReference&) {
    ToXMLMetadataSetVisitor setWriter(partition_, node_, true, structuralOnly_, prefixes_,
                                      written_);
    target_->accept(setWriter);
}

} // namespace Tessel::XMLBuilder
