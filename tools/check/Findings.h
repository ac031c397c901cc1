#pragma once

// What a round-trip check found: differences (each one line, naming where), and how
// often each documented loss of the XML form was met.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace mxfxml::check {

class Findings {
public:
    void difference(const std::string& where, const std::string& what);
    // A difference the XML form is documented to lose, e.g. "empty string read back as no value".
    void loss(const std::string& kind);

    const std::vector<std::string>& differences() const noexcept { return differences_; }
    const std::map<std::string, std::size_t>& losses() const noexcept { return losses_; }

private:
    std::vector<std::string> differences_;
    std::map<std::string, std::size_t> losses_;
};

} // namespace mxfxml::check
