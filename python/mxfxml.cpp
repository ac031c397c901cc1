// The Python module mxfxml: MXF header metadata and its XML form through the typed
// API. Conversions run without the global interpreter lock, so threads convert in
// parallel; one partition is used by one thread at a time.

#include "XMLBuilder/API.h"
#include "python/PythonValues.h"

#include <memory>
#include <optional>
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <string>
#include <vector>

namespace {

namespace py = pybind11;
namespace API = Tessel::API;
using mxfxml::PySet;
using PartitionPointer = std::shared_ptr<API::Partition>;

// mxfxml.Error; created once with the module and kept for the process.
PyObject* errorType = nullptr;

void raiseError(const API::Error& error) {
    const API::Place& place = error.place();
    const auto optional = [](const std::optional<std::uint64_t>& number) -> py::object {
        return number ? py::object(py::int_(*number)) : py::object(py::none());
    };
    py::object instance = py::reinterpret_borrow<py::object>(errorType)(error.what());
    instance.attr("reason") = error.reason();
    instance.attr("file") = place.file;
    instance.attr("line") = optional(place.line);
    instance.attr("column") = optional(place.column);
    instance.attr("set") = place.set;
    instance.attr("property") = place.property;
    PyErr_SetObject(errorType, instance.ptr());
}

// A path given as str or os.PathLike.
std::string pathOf(const py::handle& source) {
    return py::module_::import("os").attr("fspath")(source).cast<std::string>();
}

// Bytes in memory, or a binary file object (read to its end), rather than a path.
bool isBytes(const py::handle& source) {
    return py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
           py::isinstance<py::memoryview>(source) || py::hasattr(source, "read");
}

std::string bytesOf(const py::handle& source) {
    const py::object bytes = py::hasattr(source, "read")
                                 ? source.attr("read")()
                                 : py::reinterpret_borrow<py::object>(source);
    return py::bytes(py::module_::import("builtins").attr("bytes")(bytes));
}

API::DictionaryPointer dictionaryOf(const std::vector<std::string>& files) {
    return files.empty() ? API::DictionaryPointer() : API::dictionaryWithFiles(files);
}

// Runs `work` without the interpreter lock and gives its partition to Python.
template <typename Work>
PartitionPointer unlocked(Work&& work) {
    py::gil_scoped_release release;
    return std::make_shared<API::Partition>(work());
}

PartitionPointer readMXF(const py::object& source, const std::string& partition,
                         const std::vector<std::string>& dictionaries) {
    API::MXFReadOptions options;
    options.partition = API::partitionChoice(partition);
    options.dictionary = dictionaryOf(dictionaries);
    if (isBytes(source)) {
        const std::string bytes = bytesOf(source);
        return unlocked([&] { return API::readMXF(bytes, options); });
    }
    const std::string path = pathOf(source);
    return unlocked([&] { return API::readMXFFile(path, options); });
}

PartitionPointer readXML(const py::object& source, bool strict, bool keepInstanceUIDs,
                         const std::function<void(const std::string&)>& onWarning,
                         const std::vector<std::string>& dictionaries) {
    API::XMLReadOptions options;
    options.strictness = strict ? API::Strictness::Strict : API::Strictness::Lenient;
    options.instanceUIDs = keepInstanceUIDs ? API::InstanceUIDs::Keep : API::InstanceUIDs::Renumber;
    options.dictionary = dictionaryOf(dictionaries);
    if (onWarning) {
        options.onWarning = [onWarning](const API::Warning& warning) {
            py::gil_scoped_acquire acquire;
            const std::string place = warning.place.toString();
            onWarning(place.empty() ? warning.message : place + ": " + warning.message);
        };
    }
    if (isBytes(source)) {
        const std::string bytes = bytesOf(source);
        return unlocked([&] { return API::readXML(bytes, options); });
    }
    const std::string path = pathOf(source);
    return unlocked([&] { return API::readXMLFile(path, options); });
}

API::XMLWriteOptions writeOptions(bool flat, bool structuralOnly, const py::object& start,
                                  bool indent, const std::string& encoding) {
    API::XMLWriteOptions options;
    options.references = flat ? API::References::Flat : API::References::Nested;
    options.structuralOnly = structuralOnly;
    options.indent = indent;
    if (!start.is_none())
        options.start = API::valueAs<API::UUID>(mxfxml::fromPython(start), {});
    if (encoding == "utf-16")
        options.encoding = API::Encoding::UTF16;
    else if (encoding != "utf-8")
        throw py::value_error("the encoding is 'utf-8' or 'utf-16', not '" + encoding + "'");
    return options;
}

API::UUID uuidOf(const py::object& uid) {
    if (py::isinstance<py::str>(uid))
        return API::UUID::parse(uid.cast<std::string>());
    return API::valueAs<API::UUID>(mxfxml::fromPython(uid), {});
}

py::list setsOf(const PartitionPointer& partition, const std::vector<API::Set>& sets) {
    py::list list;
    for (const API::Set& set : sets)
        list.append(py::cast(PySet{partition, set}));
    return list;
}

py::object optionalSet(const PartitionPointer& partition, const std::optional<API::Set>& set) {
    return set ? py::cast(PySet{partition, *set}) : py::object(py::none());
}

// A method writing the partition to the file at a path, without the interpreter lock.
auto writingTo(void (*write)(API::Partition&, const std::string&)) {
    return [write](API::Partition& self, const py::object& path) {
        const std::string file = pathOf(path);
        py::gil_scoped_release release;
        write(self, file);
    };
}

// A method giving the bytes `make` writes, made without the interpreter lock.
auto bytesFrom(API::Bytes (*make)(API::Partition&)) {
    return [make](API::Partition& self) {
        API::Bytes bytes;
        {
            py::gil_scoped_release release;
            bytes = make(self);
        }
        return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
}

py::object propertyValue(const PySet& self, const std::string& property) {
    const std::optional<API::Value> value = self.set.value(property);
    return value ? mxfxml::toPython(*value, self.owner) : py::none();
}

void setProperty(PySet& self, const std::string& property, const py::object& value) {
    self.set.set(property, mxfxml::fromPython(value));
}

} // namespace

PYBIND11_MODULE(mxfxml, m) {
    m.doc() = "MXF header metadata and its XML form: read MXF or XML, look at and change "
              "sets and properties by name, write XML, header-only MXF files or KLV.";

    errorType = PyErr_NewExceptionWithDoc(
        "mxfxml.Error",
        "A failure, with where it happened: reason, file, line, column, set, property "
        "(empty or None when unknown).",
        PyExc_Exception, nullptr);
    m.add_object("Error", py::handle(errorType));
    // pybind11 takes translators of exactly this signature.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const API::Error& error) {
            raiseError(error);
        }
    });

    py::class_<PySet>(m, "Set", "One metadata set of a partition.")
        .def_property_readonly(
            "kind", [](const PySet& self) { return self.set.kind(); },
            "The dictionary's name of the set's kind ('Track'), or its key.")
        .def_property_readonly(
            "instance_uid",
            [](const PySet& self) {
                return mxfxml::toPython(API::SetReference{self.set.instanceUID(), nullptr},
                                        self.owner);
            },
            "The InstanceUID as uuid.UUID.")
        .def(
            "properties", [](const PySet& self) { return self.set.propertyNames(); },
            "The names of the properties that hold a value.")
        .def("get", &propertyValue, py::arg("property"),
             "The property's value, None when it holds none. Raises mxfxml.Error for a "
             "property the set's kind lacks.")
        .def("__getitem__", &propertyValue, py::arg("property"))
        .def("set", &setProperty, py::arg("property"), py::arg("value"),
             "Gives the property the value, checked against the dictionary. Raises "
             "mxfxml.Error (the property unchanged) for a value that does not fit.")
        .def("__setitem__", &setProperty, py::arg("property"), py::arg("value"))
        .def(
            "clear", [](PySet& self, const std::string& property) { self.set.clear(property); },
            py::arg("property"), "Removes the property's value.")
        .def("__eq__",
             [](const PySet& self, const py::object& other) {
                 return py::isinstance<PySet>(other) &&
                        &other.cast<const PySet&>().set.model() == &self.set.model();
             })
        .def("__hash__",
             [](const PySet& self) { return std::hash<const void*>()(&self.set.model()); })
        .def("__repr__", [](const PySet& self) {
            return "<mxfxml.Set " + self.set.kind() + " " + self.set.instanceUID().toString() + ">";
        });

    py::class_<API::Partition, PartitionPointer>(m, "Partition",
                                                 "The header metadata of one partition.")
        .def(
            "sets",
            [](const PartitionPointer& self, const std::optional<std::string>& kind) {
                return setsOf(self, kind ? self->sets(*kind) : self->sets());
            },
            py::arg("kind") = py::none(),
            "The sets of the kind named ('Track'), or every set, in creation order.")
        .def_property_readonly(
            "preface",
            [](const PartitionPointer& self) { return optionalSet(self, self->preface()); },
            "The first Preface set, or None.")
        .def(
            "find",
            [](const PartitionPointer& self, const py::object& uid) {
                return optionalSet(self, self->find(uuidOf(uid)));
            },
            py::arg("instance_uid"), "The set with this InstanceUID (uuid.UUID or text), or None.")
        .def(
            "create",
            [](const PartitionPointer& self, const std::string& kind) {
                return PySet{self, self->create(kind)};
            },
            py::arg("kind"), "A new set of the kind named, with a new InstanceUID.")
        .def("__len__", &API::Partition::size)
        .def(
            "to_xml",
            [](const API::Partition& self, bool flat, bool structuralOnly, const py::object& start,
               bool indent) {
                const API::XMLWriteOptions options =
                    writeOptions(flat, structuralOnly, start, indent, "utf-8");
                std::string text;
                {
                    py::gil_scoped_release release;
                    text = API::toXML(self, options);
                }
                return py::str(text);
            },
            py::kw_only(), py::arg("flat") = false, py::arg("structural_only") = false,
            py::arg("start") = py::none(), py::arg("indent") = false,
            "The XML document as mxfxml to-xml writes it.")
        .def(
            "write_xml",
            [](const API::Partition& self, const py::object& path, bool flat, bool structuralOnly,
               const py::object& start, bool indent, const std::string& encoding) {
                const API::XMLWriteOptions options =
                    writeOptions(flat, structuralOnly, start, indent, encoding);
                const std::string file = pathOf(path);
                py::gil_scoped_release release;
                API::writeXMLFile(self, file, options);
            },
            py::arg("path"), py::kw_only(), py::arg("flat") = false,
            py::arg("structural_only") = false, py::arg("start") = py::none(),
            py::arg("indent") = false, py::arg("encoding") = "utf-8",
            "Writes the XML document to the file, which appears once complete.")
        .def("write_header_only", writingTo(&API::writeHeaderOnlyFile), py::arg("path"),
             "Writes a header-only MXF file.")
        .def("header_only", bytesFrom(&API::headerOnlyFile), "The bytes of a header-only MXF file.")
        .def("write_klv", writingTo(&API::writeHeaderMetadataKLVFile), py::arg("path"),
             "Writes the bare header metadata KLV (primer pack, sets).")
        .def(
            "update",
            [](API::Partition& self, const py::object& input, const py::object& output) {
                const std::string from = pathOf(input);
                const std::string to = pathOf(output);
                py::gil_scoped_release release;
                API::updateMXFFile(self, from, to);
            },
            py::arg("input"), py::arg("output"),
            "Writes to output the complete MXF file input with this header metadata in "
            "every partition that carries header metadata, the essence kept byte for byte.")
        .def("update_in_place", writingTo(&API::updateMXFFileInPlace), py::arg("path"),
             "Puts this header metadata into the MXF file itself; raises mxfxml.Error, the "
             "file unchanged, when anything would have to move.")
        .def("klv", bytesFrom(&API::headerMetadataKLV), "The bare header metadata KLV.");

    m.def("read_mxf", &readMXF, py::arg("source"), py::kw_only(), py::arg("partition") = "header",
          py::arg("dictionaries") = std::vector<std::string>{},
          "The header metadata of a partition of an MXF file (a path, the file's bytes or a "
          "binary file object). "
          "partition: 'header', 'footer', 'best' or a byte offset, as mxfxml --partition; "
          "dictionaries: files of extra dictionary entries.");
    m.def("read_xml", &readXML, py::arg("source"), py::kw_only(), py::arg("strict") = true,
          py::arg("keep_instance_uids") = true, py::arg("on_warning") = nullptr,
          py::arg("dictionaries") = std::vector<std::string>{},
          "A new partition holding the sets of an XML document (a path, the document's bytes "
          "or a binary file object). strict: refuse what the read cannot use (else warn); "
          "keep_instance_uids: "
          "keep the document's InstanceUIDs (else give every set a new one); on_warning is "
          "called with each warning's text, FILE:LINE:COLUMN: what.");
}
