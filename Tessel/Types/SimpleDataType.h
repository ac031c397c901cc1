#pragma once

// The base of every value of the metadata model: a typed value with a KLV byte form.

#include "Tessel/Platform.h"
#include "Tessel/Types/Identifiers.h"

#include <cstddef>
#include <memory>

namespace Tessel::DataIO {
class DataSink;
} // namespace Tessel::DataIO

namespace Tessel::Types {

namespace Visitors {
class Visitor;
} // namespace Visitors

class SimpleDataType : public Platform::MallocAllocated {
public:
    virtual ~SimpleDataType() = default;

    // Calls the visitor's visit slot of the value's own type.
    virtual void accept(Visitors::Visitor& visitor) const = 0;
    // Number of bytes of the KLV form.
    virtual std::size_t serializedSize() const = 0;
    virtual Identifiers::Identifier identifier() const = 0;
    // Writes the big-endian KLV form (serializedSize() bytes); fails as DataSink::write does.
    virtual void write(DataIO::DataSink& sink) const = 0;
    // A deep copy of the same type.
    virtual std::unique_ptr<SimpleDataType> clone() const = 0;
    // True when `other` has the same type and the same KLV bytes.
    virtual bool equals(const SimpleDataType& other) const;

protected:
    SimpleDataType() = default;
    SimpleDataType(const SimpleDataType&) = default;
    SimpleDataType& operator=(const SimpleDataType&) = default;
};

inline bool operator==(const SimpleDataType& a, const SimpleDataType& b) {
    return a.equals(b);
}
inline bool operator!=(const SimpleDataType& a, const SimpleDataType& b) {
    return !a.equals(b);
}

} // namespace Tessel::Types
