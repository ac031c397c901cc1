#pragma once

// The two kinds of failure a command reports itself: a command line that does not
// make sense (exit status 2) and a file that cannot be read, written or understood
// (exit status 1). Both print as one line on standard error.

#include <stdexcept>
#include <string>

namespace mxfxml {

// A bad command line: an option value out of range, a missing argument. Printed as
// "mxfxml: COMMAND: MESSAGE (see 'mxfxml COMMAND --help')".
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure tied to one file. Printed as "mxfxml: FILE: MESSAGE"; `file` is the path
// as the user typed it ("-" stands for the standard stream).
class FileError : public std::runtime_error {
public:
    FileError(std::string file, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)) {}

    const std::string& file() const noexcept { return file_; }

private:
    std::string file_;
};

// The message of the last failed system call for `action` ("cannot open: No such
// file or directory"), read from errno; just `action` when errno is 0.
std::string systemErrorMessage(const std::string& action);

} // namespace mxfxml
