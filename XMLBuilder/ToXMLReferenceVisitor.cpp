/*
 * The reference passed to accept picks the form of output: a weak reference becomes a small
 * element carrying the target's identifier, and a strong one hands the target set to
 * ToXMLMetadataSetVisitor. Both write into the element currently open in the shared state.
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

void appendTargetInstance(XMLOutput& output, const Types::Reference& reference,
                          PrefixMap& prefixes) {
    static const std::u16string targetInstance = u"types:TargetInstance";
    static const std::u16string typesNamespaceURI = domString(TYPESNAMESPACEURI.c_str());
    bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, prefixes);
    std::u16string text;
    // Formatting the identifier is skipped when the output does not keep text; the attribute is
    // still reported, with an empty value.
    if (output.keepsText()) {
        ToXMLBaseTypeVisitor valueWriter(text);
        reference.accept(valueWriter);
    }
    output.attribute(typesNamespaceURI.c_str(), targetInstance.c_str(), text.c_str());
}

ToXMLReferenceVisitor::ToXMLReferenceVisitor(WriterState& state,
                                             const Metadata::MetadataSet* target)
    : state_(state), target_(target) {
}

void ToXMLReferenceVisitor::writeReferenceElement(const Types::Reference& reference) {
    const auto& entry = target_->metaMetadataSet();
    if (!entry)
        return;
    // A target with prefix "p" and tag name "Item" gives "p:Item_REF".
    const std::wstring qualifiedName =
        entry->property(XMLDEFAULTPREFIX) + L":" + entry->property(XMLTAGNAME) + L"_REF";
    state_.output.startElement(domString(entry->property(XMLNAMESPACEURI).c_str()).c_str(),
                               domString(qualifiedName.c_str()).c_str());
    appendTargetInstance(state_.output, reference, state_.prefixes);
    state_.output.endElement();
}

void ToXMLReferenceVisitor::visit(const Types::WeakReference& reference) {
    writeReferenceElement(reference);
}

void ToXMLReferenceVisitor::visit(const Types::StrongReference&) {
    // Passing false marks the set as nested, so anything it leaves for later goes to the list of
    // the enclosing top-level set.
    ToXMLMetadataSetVisitor setWriter(state_, false);
    target_->accept(setWriter);
}

} // namespace Tessel::XMLBuilder
