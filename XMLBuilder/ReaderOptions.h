#pragma once

// How a document is read into a partition, beside the fixed behaviour of the classic
// entry points (lenient, new InstanceUIDs, silent), and how the reader reports what
// it finds wrong in a document.

#include "Tessel/Exceptions.h"
#include "XMLBuilder/Export.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tessel::XML2Partition {

// One thing found wrong in a document, with its place.
struct TESSEL_API ReaderIssue {
    std::wstring document;  // the document's name (a file name, "standard input")
    std::uint64_t line = 0; // 0 when the document gave no positions (a DOM)
    std::uint64_t column = 0;
    std::wstring what; // what is wrong, with the set and property it concerns

    // "DOCUMENT:LINE:COLUMN: what", or "DOCUMENT: what" without a position.
    std::wstring text() const;
};

struct TESSEL_API ReaderOptions {
    // Strict: every element and attribute of the document is used by the read or
    // refused (unknown, misplaced or repeated properties, unknown set names, a second
    // Preface, references to a set of the wrong kind, two sets with one InstanceUID,
    // unknown namespaces, stray elements, attributes and text); the first such error
    // ends the read with DocumentError. Lenient: these become warnings and the read goes
    // on, leaving out what it cannot use. Missing required properties are warnings in
    // both. A reference to an InstanceUID that no set of the document carries is a
    // warning when InstanceUIDs are kept (it stays as written) and an error of a strict
    // read when they are renumbered (it would name nothing).
    bool strict = false;
    // Keep the document's InstanceUIDs (a set without one gets a new one, references
    // keep their target text even when no set of the document holds it) instead of
    // giving every set a new one.
    bool keepInstanceUIDs = false;
    // Receives every warning; none are reported when empty.
    std::function<void(const ReaderIssue&)> warning;
};

// A strict read's refusal of a document. The message is ReaderIssue::text().
class TESSEL_API DocumentError : public Exceptions::InvalidFormat {
public:
    explicit DocumentError(ReaderIssue issue);
    const ReaderIssue& issue() const noexcept { return issue_; }

private:
    ReaderIssue issue_;
};

} // namespace Tessel::XML2Partition
