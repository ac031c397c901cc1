/*
 * Converts property values between the library's API::Value and Python objects, one function for
 * each direction. toPython visits the value's variant and builds the matching Python object, while
 * fromPython tests the object's type in a fixed order and builds a value; both recurse for arrays.
 * The two are not exact inverses: labels and UMIDs leave as str and come back as plain text, and a
 * rational comes back as an array of two integers. Both work on Python objects, so the caller must
 * hold the GIL.
 */
#include "python/PythonValues.h"

#include <pybind11/stl.h>
#include <string>

namespace mxfxml {

namespace py = pybind11;
namespace API = Tessel::API;

namespace {

// After the first import Python answers from sys.modules, so calling this for each value stays
// cheap and no static Python reference has to outlive the interpreter.
py::object module(const char* name) {
    return py::module_::import(name);
}

py::object uuidOf(const API::UUID& uid) {
    const std::string bytes(uid.bytes.begin(), uid.bytes.end());
    // The keyword is needed because the first positional parameter of uuid.UUID is a hex string.
    return module("uuid").attr("UUID")(py::arg("bytes") = py::bytes(bytes));
}

// datetime takes microseconds, so 250 ms is passed as 250000. A timestamp it rejects, such as one
// with month 0, becomes a tuple of seven numbers whose last is still in milliseconds.
py::object timestampOf(const API::Timestamp& t) {
    try {
        return module("datetime")
            .attr("datetime")(t.year, t.month, t.day, t.hour, t.minute, t.second,
                              t.millisecond * 1000);
    } catch (const py::error_already_set& error) {
        // Only a rejected field value leads to the tuple; other Python errors go on to the caller.
        if (!error.matches(PyExc_ValueError))
            throw;
        return py::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    }
}

// Whether `object` is an instance of the class `name` of module `from`.
bool isInstance(const py::handle& object, const char* from, const char* name) {
    return py::isinstance(object, module(from).attr(name));
}

} // namespace

py::object toPython(const API::Value& value, const std::shared_ptr<API::Partition>& owner) {
    struct Converter {
        const std::shared_ptr<API::Partition>& owner;
        py::object operator()(bool flag) const { return py::bool_(flag); }
        py::object operator()(std::int64_t number) const { return py::int_(number); }
        py::object operator()(std::uint64_t number) const { return py::int_(number); }
        py::object operator()(const std::string& text) const { return py::str(text); }
        py::object operator()(const API::Bytes& bytes) const {
            return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        py::object operator()(const API::UUID& uid) const { return uuidOf(uid); }
        py::object operator()(const API::Label& label) const { return py::str(label.toString()); }
        py::object operator()(const API::UMID& umid) const { return py::str(umid.toString()); }
        py::object operator()(const API::Rational& rational) const {
            // Fraction raises ZeroDivisionError for a zero denominator, so such a rational stays a
            // pair. Others are reduced to lowest terms: 50/2 arrives as 25/1.
            if (rational.denominator == 0)
                return py::make_tuple(rational.numerator, rational.denominator);
            return module("fractions").attr("Fraction")(rational.numerator, rational.denominator);
        }
        py::object operator()(const API::Timestamp& timestamp) const {
            return timestampOf(timestamp);
        }
        // An unresolved reference yields just its UUID; a resolved one yields a PySet that gets
        // the owner along with the set.
        py::object operator()(const API::SetReference& reference) const {
            if (!reference.target)
                return uuidOf(reference.instanceUID);
            // The set belongs to the same partition, which the caller may change.
            return py::cast(PySet{
                owner, API::Set(const_cast<Tessel::Metadata::MetadataSet&>(*reference.target))});
        }
        py::object operator()(const API::Value::Array& items) const {
            py::list list;
            for (const API::Value& item : items)
                list.append(toPython(item, owner));
            return std::move(list);
        }
    };
    return std::visit(Converter{owner}, value.variant());
}

API::Value fromPython(const py::handle& object) {
    // Must precede the int test: Python's bool is a subclass of int, so True would otherwise
    // become the number 1.
    if (py::isinstance<py::bool_>(object))
        return object.cast<bool>();
    if (py::isinstance<py::int_>(object)) {
        // Compared as Python ints, which have no size limit. -5 becomes a signed and 5 an unsigned
        // 64-bit value; a number outside both ranges makes the cast throw.
        if (object.cast<py::int_>() < py::int_(0))
            return object.cast<std::int64_t>();
        return object.cast<std::uint64_t>();
    }
    if (py::isinstance<py::str>(object))
        return object.cast<std::string>();
    if (py::isinstance<py::bytes>(object) || py::isinstance<py::bytearray>(object)) {
        const std::string bytes = py::bytes(py::reinterpret_borrow<py::object>(object));
        return API::Bytes(bytes.begin(), bytes.end());
    }
    if (py::isinstance<PySet>(object)) {
        const PySet& target = object.cast<const PySet&>();
        // The reference holds the address of the set's model and does not own it.
        return API::SetReference{target.set.instanceUID(), &target.set.model()};
    }
    if (isInstance(object, "uuid", "UUID")) {
        const std::string bytes = object.attr("bytes").cast<std::string>();
        API::UUID uid;
        std::copy(bytes.begin(), bytes.end(), uid.bytes.begin());
        return uid;
    }
    if (isInstance(object, "fractions", "Fraction"))
        return API::Value::Array{fromPython(object.attr("numerator")),
                                 fromPython(object.attr("denominator"))};
    // Microseconds are cut to whole milliseconds, 250999 giving 250, and tzinfo is not read.
    if (isInstance(object, "datetime", "datetime")) {
        const auto part = [&](const char* name) { return object.attr(name).cast<int>(); };
        return API::Timestamp{static_cast<std::uint16_t>(part("year")),
                              static_cast<std::uint8_t>(part("month")),
                              static_cast<std::uint8_t>(part("day")),
                              static_cast<std::uint8_t>(part("hour")),
                              static_cast<std::uint8_t>(part("minute")),
                              static_cast<std::uint8_t>(part("second")),
                              static_cast<std::uint16_t>(part("microsecond") / 1000)};
    }
    // One item that cannot be converted fails the whole sequence.
    if (py::isinstance<py::list>(object) || py::isinstance<py::tuple>(object)) {
        API::Value::Array items;
        for (const py::handle item : object)
            items.push_back(fromPython(item));
        return items;
    }
    // None ends up here too, and Python sees a TypeError.
    throw py::type_error("a property takes no value of type " +
                         py::str(object.get_type().attr("__name__")).cast<std::string>());
}

} // namespace mxfxml
