/*
 * Runs the XML reader over a file or standard input and turns its reports into the tools' warnings
 * and errors. The reader calls back for each warning, which is counted and perhaps printed, and a
 * DocumentError leaves as a FileError that carries its place.
 */
#include "tools/XMLDocumentInput.h"

#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"
#include "tools/Diagnostics.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace mxfxml {

namespace {

using namespace Tessel;

// The place of an issue as the user named the document: "FILE:LINE:COLUMN".
std::string placeOf(const XML2Partition::ReaderIssue& issue) {
    std::string place = Utils::wstringToString(issue.document);
    if (issue.line != 0)
        place += ":" + std::to_string(issue.line) + ":" + std::to_string(issue.column);
    return place;
}

} // namespace

void readXMLDocument(const std::string& path, Metadata::PartitionMetadata& partition, bool lenient,
                     bool renumber) {
    XML2Partition::ReaderOptions options;
    options.strict = !lenient;
    options.keepInstanceUIDs = !renumber;
    // A document can repeat one omission thousands of times: the first warnings are
    // shown, the rest counted.
    constexpr std::size_t shownWarnings = 20;
    std::size_t warnings = 0;
    options.warning = [&warnings](const XML2Partition::ReaderIssue& issue) {
        // Counting goes on past the limit: of 25 warnings 20 are printed, and countUnshown()
        // reports the other 5.
        if (++warnings <= shownWarnings)
            warning(placeOf(issue), Utils::wstringToString(issue.what));
    };
    const bool standardInput = isStandardStream(path);
    const auto countUnshown = [&] {
        if (warnings > shownWarnings)
            warning(standardInput ? "standard input" : path,
                    std::to_string(warnings - shownWarnings) + " more warnings not shown");
    };
    try {
        if (standardInput)
            XML2Partition::readPartitionMetadataFromStream(stdin, L"standard input", partition,
                                                           options);
        else
            XML2Partition::readPartitionMetadataFromFile(path, partition, options);
    } catch (const XML2Partition::DocumentError& error) {
        // Called before the throw so that the count is not lost when the document is refused.
        countUnshown();
        throw FileError(placeOf(error.issue()), Utils::wstringToString(error.issue().what));
    }
    countUnshown();
}

} // namespace mxfxml
