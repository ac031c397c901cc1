// mxfxml: converts the header metadata of MXF files to XML and back.

#include "tools/CommandLine.h"
#include "tools/Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    return mxfxml::runCommandLine(argc, argv, mxfxml::commands(), std::cout, std::cerr);
}
