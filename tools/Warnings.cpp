/*
 * Writes warning lines to the stream that a file-wide pointer names, with one mutex guarding both
 * the pointer and the writes. A WarningStream redirects the pointer and later restores the one it
 * found, so nested redirections must end in reverse order.
 */
#include "tools/Warnings.h"

#include "Tessel/Utils.h"

#include <iostream>
#include <mutex>

namespace mxfxml {

namespace {

std::mutex warningMutex;
std::ostream* warningStream = &std::cerr;

} // namespace

void printWarning(const std::string& source, const std::string& text) {
    const std::lock_guard<std::mutex> lock(warningMutex);
    *warningStream << "mxfxml: " << source << ": warning: " << text << "\n";
}

void printWarning(const std::string& source, const std::wstring& text) {
    // Takes no lock itself: the overload it calls does, and the mutex is not recursive.
    printWarning(source, Tessel::Utils::wstringToString(text));
}

WarningStream::WarningStream(std::ostream& stream) {
    const std::lock_guard<std::mutex> lock(warningMutex);
    previous_ = warningStream;
    warningStream = &stream;
}

WarningStream::~WarningStream() {
    const std::lock_guard<std::mutex> lock(warningMutex);
    warningStream = previous_;
}

} // namespace mxfxml
