#pragma once

// The text forms of identifiers (UUID, universal label, UMID, local tag, KLV key).

namespace Tessel::Types {

enum StringRepresentationEncodingType : unsigned int {
    // Each byte as two lower-case hexadecimal digits, bytes separated by ".", e.g.
    // "06.0e.2b.34" for four bytes. Parsing accepts either letter case and nothing else
    // (no white space, no other separators, exactly the identifier's byte count).
    DottedHexadecimal = 0,
};

} // namespace Tessel::Types
