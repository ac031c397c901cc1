#pragma once

// Property values between the API and Python.

#include "XMLBuilder/API.h"

#include <memory>
#include <pybind11/pybind11.h>

namespace mxfxml {

// A set and the partition that owns it, kept alive by the handle.
struct PySet {
    std::shared_ptr<Tessel::API::Partition> owner;
    Tessel::API::Set set;
};

// int, str, bytes, uuid.UUID (UUIDs; the InstanceUID of a dangling reference),
// str (labels and UMIDs, dotted hexadecimal as in the XML), fractions.Fraction
// (rationals, in lowest terms; a (numerator, 0) tuple), datetime.datetime (timestamps that are a
// valid date, else a tuple of year, month, day, hour, minute, second, millisecond), a set (resolved
// references), list (arrays, batches, VersionType, ProductVersion).
pybind11::object toPython(const Tessel::API::Value& value,
                          const std::shared_ptr<Tessel::API::Partition>& owner);

// The reverse: bool, int, str, bytes/bytearray, uuid.UUID, fractions.Fraction,
// datetime.datetime, a set, list or tuple. Throws pybind11::type_error for another
// Python type.
Tessel::API::Value fromPython(const pybind11::handle& object);

} // namespace mxfxml
