#pragma once

// What a comparison of header metadata found: differences (each naming the set and the
// property, with the readable values on both sides), and how often each documented
// loss of the XML form was met.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace mxfxml::check {

enum class DifferenceKind {
    Changed, // the property or set is on both sides, with other values
    Added,   // only the second side has it
    Removed, // only the first side has it
    Other,   // anything else (a document that cannot be read back...)
};

struct Difference {
    DifferenceKind kind = DifferenceKind::Other;
    std::string set;      // where: the set's name, "dark set <key>", "document"...
    std::string property; // the property's name; empty for the set itself
    std::string before;   // the first side's value, readable; empty when it has none
    std::string after;    // the second side's value, readable; empty when it has none
    std::string message;  // what differs, in words ("not read back", "X instead of Y")
};

class Findings {
public:
    // A difference of kind Other at `where`.
    void difference(const std::string& where, const std::string& what);
    void difference(Difference difference);
    // A difference the XML form is documented to lose, e.g. "empty string read back as no value".
    void loss(const std::string& kind);

    // Every difference as one line: "set, property: message" ("set: message" for the
    // set itself).
    const std::vector<std::string>& differences() const noexcept { return lines_; }
    const std::vector<Difference>& records() const noexcept { return records_; }
    const std::map<std::string, std::size_t>& losses() const noexcept { return losses_; }

private:
    std::vector<Difference> records_;
    std::vector<std::string> lines_;
    std::map<std::string, std::size_t> losses_;
};

} // namespace mxfxml::check
