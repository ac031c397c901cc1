// edit_header_metadata IN.mxf OUT.mxf
//
// Reads the header metadata of IN.mxf, prints the Preface's properties, writes the
// metadata as XML, reads the XML back into a new partition, gives the material
// package a new name and writes the result as the header-only MXF file OUT.mxf.

#include "XMLBuilder/API.h"

#include <iostream>

namespace API = Tessel::API;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: edit_header_metadata IN.mxf OUT.mxf\n";
        return 2;
    }
    try {
        // MXF → partition.
        const API::Partition read = API::readMXFFile(argv[1]);
        const API::ConstSet preface = read.preface().value();
        std::cout << preface.kind() << " " << preface.instanceUID().toString() << "\n";
        for (const std::string& property : preface.propertyNames())
            std::cout << "  " << property << ": " << preface.value(property)->kindName() << "\n";

        // Partition → XML → a new partition.
        const std::string xml = API::toXML(read);
        std::cout << "XML: " << xml.size() << " bytes\n";
        API::Partition copy = API::readXML(xml);

        // One property changed, then a header-only MXF file.
        copy.sets("MaterialPackage").at(0).set("Name", "Edited by the example");
        API::writeHeaderOnlyFile(copy, argv[2]);

        // What the written file says.
        const API::Partition written = API::readMXFFile(argv[2]);
        std::cout << "MaterialPackage Name is now \""
                  << written.sets("MaterialPackage").at(0).get<std::string>("Name").value_or("")
                  << "\"\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "edit_header_metadata: " << error.what() << "\n";
        return 1;
    }
}
