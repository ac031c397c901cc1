/*
 * Records a modification in a document's metadata: it creates an Identification set from the
 * product's identity, links it to the Preface and updates the Preface's date. The Preface, its
 * Identifications property and the dictionary entry are looked up before anything is created, so a
 * document that lacks one of them is refused unchanged. Values go in through setProperty, which
 * finds properties by name.
 */
#include "Tessel/MXF/ModificationIdentification.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/PropertyValue.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "Tessel/Types/UTF16String.h"

#include <memory>

namespace Tessel::MXF {

namespace {

// Gives the simple property `name` of `set` the value `value`.
void setProperty(Metadata::MetadataSet& set, const wchar_t* name,
                 std::unique_ptr<Types::SimpleDataType> value) {
    // The cast gives null both for a property that was not found and for one that is not simple,
    // so one assertion covers the two.
    auto* element = dynamic_cast<Metadata::SimpleElement*>(Metadata::findProperty(set, name));
    TESSEL_ASSERT(element != nullptr);
    element->set(std::move(value));
}

} // namespace

void appendModificationIdentification(Metadata::PartitionMetadata& partition,
                                      const ProductIdentity& product, const Types::UUID& generation,
                                      const Types::Timestamp& when) {
    const auto prefaces = partition.find(Metadata::Structural::StructuralMetadataKeys::preface());
    if (prefaces.empty())
        TESSEL_THROW(Exceptions::InvalidFormat, L"the document holds no Preface set");
    // If there are several Preface sets, the first one found is used.
    auto& preface = *prefaces.front();
    const auto entry = partition.partitionDictionary().dictionary()->findMetaMetadataSetByTagName(
        L"Identification");
    auto* identifications = dynamic_cast<Metadata::CollectionReferenceElement*>(
        Metadata::findProperty(preface, L"Identifications"));
    if (!entry || identifications == nullptr)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"the dictionary does not describe the Identification set");

    auto* identification = partition.createMetadataSet(entry->key());
    setProperty(*identification, L"CompanyName",
                std::make_unique<Types::UTF16String>(product.companyName));
    setProperty(*identification, L"ProductName",
                std::make_unique<Types::UTF16String>(product.productName));
    setProperty(*identification, L"ProductVersion",
                std::make_unique<Types::ProductVersion>(product.productVersion));
    setProperty(*identification, L"VersionString",
                std::make_unique<Types::UTF16String>(product.versionString));
    setProperty(*identification, L"ProductUID",
                std::make_unique<Types::UniversalLabel>(product.productUID));
    setProperty(*identification, L"ModificationDate", std::make_unique<Types::Timestamp>(when));
    // The product's own version serves as the toolkit version too, so the two properties are
    // equal.
    setProperty(*identification, L"ToolkitVersion",
                std::make_unique<Types::ProductVersion>(product.productVersion));
    setProperty(*identification, L"Platform",
                std::make_unique<Types::UTF16String>(product.platform));
    setProperty(*identification, L"ThisGenerationUID", std::make_unique<Types::UUID>(generation));
    // Linked after its properties are set, so a failed assertion above does not leave the Preface
    // pointing at a half-filled set.
    identifications->append(identification);
    // Uses the same time as ModificationDate, so the Preface and its newest Identification agree.
    setProperty(preface, L"LastModifiedDate", std::make_unique<Types::Timestamp>(when));
}

} // namespace Tessel::MXF
