#pragma once

// The warnings of a command, one line each, "mxfxml: SOURCE: warning: TEXT", on the
// stream that the command line reports on (standard error unless it is given another).

#include <ostream>
#include <string>

namespace mxfxml {

// Writes one warning about `source` (the file it concerns). Safe from several threads.
void printWarning(const std::string& source, const std::string& text);
void printWarning(const std::string& source, const std::wstring& text);

// While it lives, the warnings go to `stream` (the command line's error stream); then
// they go where they went before.
class WarningStream {
public:
    explicit WarningStream(std::ostream& stream);
    ~WarningStream();
    WarningStream(const WarningStream&) = delete;
    WarningStream& operator=(const WarningStream&) = delete;

private:
    std::ostream* previous_;
};

} // namespace mxfxml
