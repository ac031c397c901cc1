// mxfxml: converts the header metadata of MXF files to XML and back.

#include "tools/CommandLine.h"
#include "tools/Commands.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // Past a file size limit, a write then fails with "File too large", reported
    // against the output, instead of the process being killed mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    return mxfxml::runCommandLine(argc, argv, mxfxml::commands(), std::cout, std::cerr);
}
