/*
 * Turns a metadata element into one line of text by finding out which of four element classes it
 * is. Single values and collections end in the same value formatter, and single references and
 * collections of references in the same reference formatter, so an entry reads the same alone or
 * in a list. Naming a reference's target is left to a function the caller passes in.
 */
#include "tools/metadata/ElementText.h"

#include "Tessel/Metadata/CollectionElement.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/API.h"
#include "tools/labels/LabelTable.h"
#include "tools/metadata/PropertyText.h"

namespace mxfxml {

namespace {

using namespace Tessel;

// Entries of a collection shown before "... (N in all)".
constexpr std::size_t shownEntries = 16;

// Labels are picked out first because valueText would give them as bare hexadecimal, without the
// register name.
std::string simpleText(const Types::SimpleDataType& value) {
    if (const auto* label = dynamic_cast<const Types::UniversalLabel*>(&value))
        return labelText(label->bytes());
    return valueText(value);
}

std::string referenceText(const Types::Reference* reference, const Metadata::MetadataSet* resolved,
                          const Metadata::PartitionMetadata& partition,
                          const TargetName& targetName) {
    // With no reference there is no UUID to show, so the naming function gets an empty one.
    if (reference == nullptr)
        return targetName(resolved, "");
    // The UUID is passed along even when the target is found; the naming function decides which of
    // the two to use.
    return targetName(referenceTarget(reference, resolved, partition),
                      Utils::wstringToString(reference->target().toString()));
}

template <typename EntryText>
std::string listText(std::size_t size, const EntryText& entryText) {
    std::string text = "[";
    for (std::size_t index = 0; index < size && index < shownEntries; ++index)
        text += (index == 0 ? "" : ", ") + entryText(index);
    // A list of 20 shows entries 0 to 15 and then ", ... (20 in all)"; a list of exactly 16 is
    // shown whole, without the note.
    if (size > shownEntries)
        text += ", ... (" + std::to_string(size) + " in all)";
    return text + "]";
}

// "900000 (10:00:00:00)" for the start of a timecode component.
std::string withTimecode(const Metadata::Element& element, const std::string& text) {
    // Tested by name first, so the other two properties are looked up only for a start timecode.
    if (element.name() != L"StartTimecode")
        return text;
    const API::ConstSet set(element.metadataSet());
    try {
        const auto start = set.get<std::int64_t>("StartTimecode");
        const auto base = set.get<std::uint16_t>("RoundedTimecodeBase");
        // A base of 0 frames per second has no timecode form, so the plain number is kept. At base
        // 25, 900000 frames are 36000 seconds, which is 10:00:00:00.
        if (!start || !base || *base == 0)
            return text;
        return text + " (" +
               API::timecodeText(*start, *base, set.get<bool>("DropFrame").value_or(false)) + ")";
    } catch (const API::Error&) {
        return text; // no timecode form: a set of another kind, or values of other types
    }
}

} // namespace

std::string elementText(const Metadata::Element& element, const TargetName& targetName) {
    // Must come first: the branches below dereference the value without testing it.
    if (element.isNull())
        return {};
    const auto& partition = element.metadataSet().partition();
    if (const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&element))
        return withTimecode(element, simpleText(*simple->value()));
    if (const auto* collection = dynamic_cast<const Metadata::CollectionElement*>(&element))
        return listText(collection->size(),
                        [&](std::size_t index) { return simpleText(*collection->at(index)); });
    if (const auto* reference = dynamic_cast<const Metadata::ReferenceElement*>(&element))
        return referenceText(reference->value(), reference->target(), partition, targetName);
    if (const auto* references =
            dynamic_cast<const Metadata::CollectionReferenceElement*>(&element))
        return listText(references->size(), [&](std::size_t index) {
            return referenceText(references->at(index), references->targetAt(index), partition,
                                 targetName);
        });
    // An element of none of the four classes gives the same empty text as a null one.
    return {};
}

} // namespace mxfxml
