/*
 * Converts the eight code and depth pairs to and from KLV and gives access to single pairs by a
 * checked position. Reading and writing cover all eight slots, used or not, which keeps the form
 * at 16 bytes.
 */
#include "Tessel/Types/RGBALayout.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Exceptions.h"

namespace Tessel::Types {

namespace {

// Guards the array indexing in get and set, which has no check of its own. Position 7 passes and 8
// throws; a negative argument converts to a large unsigned number and throws too.
void requirePosition(unsigned int position) {
    if (position >= RGBALayout::componentCount)
        TESSEL_THROW(Exceptions::InvalidFormat, L"RGBA component position "
                                                    << position << L" is outside the layout (0 to "
                                                    << RGBALayout::componentCount - 1 << L")");
}

} // namespace

RGBALayout::RGBALayout(DataIO::DataSource& source, std::size_t size) {
    requireFixedSize(Identifiers::RGBALayout, size);
    // A zero code does not stop the loop, so any pairs after it are kept as well.
    for (RGBAComponent& component : components_) {
        component.code = DataIO::readBigEndian<std::uint8_t>(source);
        component.depth = DataIO::readBigEndian<std::uint8_t>(source);
    }
}

RGBALayout::RGBAComponent RGBALayout::get(unsigned int position) const {
    requirePosition(position);
    return components_[position];
}

void RGBALayout::set(unsigned int position, RGBAComponent component) {
    requirePosition(position);
    components_[position] = component;
}

void RGBALayout::write(DataIO::DataSink& sink) const {
    for (const RGBAComponent& component : components_) {
        DataIO::writeBigEndian(sink, component.code);
        DataIO::writeBigEndian(sink, component.depth);
    }
}

} // namespace Tessel::Types
