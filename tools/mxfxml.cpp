// mxfxml: converts the header metadata of MXF files to XML and back.

#include "tools/CommandLine.h"
#include "tools/Commands.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>

int main(int argc, char** argv) {
    // Past a file size limit, a write then fails with "File too large", reported
    // against the output, instead of the process being killed mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return mxfxml::runCommandLine(argc, argv, mxfxml::commands(), std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Memory ran out outside a command's own report (its bookkeeping, or while
        // reporting): a fixed text, which needs no memory.
        std::fputs("mxfxml: out of memory\n", stderr);
        return 1;
    }
}
