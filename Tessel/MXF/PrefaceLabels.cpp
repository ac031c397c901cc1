/*
 * Collects the labels of the first Preface set, starting from an empty PackLabels and overwriting
 * only what the set holds.
 */
#include "Tessel/MXF/PrefaceLabels.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/LabelBatch.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/PropertyValue.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"

#include <algorithm>

namespace Tessel::MXF {

PackLabels prefaceLabels(const Metadata::PartitionMetadata& partition) {
    PackLabels labels;
    const auto prefaces = partition.find(Metadata::Structural::StructuralMetadataKeys::preface());
    // Also guards the front() below, which needs at least one element.
    if (prefaces.empty())
        return labels;
    const auto& preface = *prefaces.front();
    const auto pattern = Metadata::propertyValueBytes(preface, L"OperationalPattern");
    // An empty value keeps the default label. Any length other than 16 is refused before the copy,
    // because std::copy into the fixed-size array checks no bounds.
    if (!pattern.empty()) {
        if (pattern.size() != KLV::Key::serializedSize())
            TESSEL_THROW(Exceptions::InvalidFormat, L"the Preface's OperationalPattern holds "
                                                        << pattern.size()
                                                        << L" bytes, a label has 16");
        KLV::Key::Bytes bytes;
        std::copy(pattern.begin(), pattern.end(), bytes.begin());
        labels.operationalPattern = KLV::Key(bytes);
    }
    const auto containers = Metadata::propertyValueBytes(preface, L"EssenceContainers");
    // An empty value is not a decoding error: it skips decodeLabelBatch and leaves the container
    // list empty.
    if (!containers.empty())
        labels.essenceContainers = decodeLabelBatch(containers.data(), containers.size(), 0,
                                                    L"the Preface's EssenceContainers");
    return labels;
}

} // namespace Tessel::MXF
