#pragma once

// Small partitions for the writer's tests, built set by set on the built-in
// dictionary, and compact views of the documents written from them.

#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/SimpleDataType.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Tessel::XMLBuilder::Testing {

class TestPartition {
public:
    TestPartition();

    Metadata::PartitionMetadata& partition() { return *partition_; }
    Metadata::PartitionMetadata* operator->() { return partition_.get(); }

    // A new set of the dictionary's set named `tagName` ("Preface", "Sequence"...).
    Metadata::MetadataSet& create(const std::wstring& tagName);

private:
    std::unique_ptr<Metadata::PartitionMetadata> partition_;
};

// The described element of `set` whose dictionary "XMLTagName" is `tagName`.
Metadata::Element& element(const Metadata::MetadataSet& set, const std::wstring& tagName);

// Gives the simple element `tagName` of `set` the value.
void setValue(Metadata::MetadataSet& set, const std::wstring& tagName,
              std::unique_ptr<Types::SimpleDataType> value);

// Makes the reference element `tagName` of `from` refer to `to`: sets a single
// reference, appends to an array or batch.
void refer(Metadata::MetadataSet& from, const std::wstring& tagName, Metadata::MetadataSet& to);

// Appends to (or sets) the reference element `tagName` of `from` a reference to a set
// with InstanceUID `target`, which need not exist.
void referUnverified(Metadata::MetadataSet& from, const std::wstring& tagName,
                     const Types::UUID& target);

// The element tree below `node` in one line: each element as its qualified name, its
// element children in parentheses, a leaf's text in quotes; attributes left out.
// "s377m:Preface(rp210:ContentStorage(s377m:ContentStorage()))".
std::wstring outline(const xercesc::DOMNode& node);

// The element children of `element`.
std::vector<const xercesc::DOMElement*> children(const xercesc::DOMElement& element);

// The first element child of `element` whose qualified name is `qualifiedName`; the
// test fails (and null is returned) when there is none.
const xercesc::DOMElement* child(const xercesc::DOMElement& element,
                                 const std::wstring& qualifiedName);

// The value of the attribute with qualified name `qualifiedName`; empty when absent.
std::wstring attribute(const xercesc::DOMElement& element, const std::wstring& qualifiedName);

std::wstring text(const XMLCh* domText);

// The document element of a written document.
const xercesc::DOMElement& root(const std::unique_ptr<xercesc::DOMNode>& document);

} // namespace Tessel::XMLBuilder::Testing
