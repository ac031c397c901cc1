/*
 * Filters messages by one process-wide level and writes those that pass to standard error.
 */
#include "tools/Diagnostics.h"

#include <atomic>
#include <iostream>

namespace mxfxml {

namespace {

std::atomic<Verbosity> level{Verbosity::Normal};

void print(const std::string& file, const std::string& message) {
    // Joined into one string first, so the line reaches the stream in a single insertion instead
    // of in pieces.
    std::cerr << "mxfxml: " + file + ": " + message + "\n" << std::flush;
}

} // namespace

void setVerbosity(Verbosity newLevel) {
    level = newLevel;
}

Verbosity verbosity() {
    return level;
}

void warning(const std::string& file, const std::string& message) {
    if (level != Verbosity::Quiet)
        print(file, "warning: " + message);
}

void detail(const std::string& file, const std::string& message) {
    if (level == Verbosity::Verbose)
        print(file, message);
}

} // namespace mxfxml
