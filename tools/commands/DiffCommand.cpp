/*
 * Compares the header metadata of two inputs and prints each difference as a line of text or as a
 * record in one JSON object. runDiff turns failures into exit status 2 and leaves the work to
 * compareInputs, which reads both sides, pairs their sets, collects the differences and passes
 * them through withoutSetsUnder and oneLinePerList before a report is written. When only the
 * second input is MXF, the comparison runs in reverse and swapSides turns the result back to the
 * order the user gave. The text report searches for wording that withoutSetsUnder puts in the
 * messages, so these two have to change together.
 */
#include "tools/commands/DiffCommand.h"

#include "tools/DictionaryOption.h"
#include "tools/JSONWriter.h"
#include "tools/MXFInput.h"
#include "tools/ToolErrors.h"
#include "tools/check/PartitionComparison.h"
#include "tools/check/SetPairing.h"
#include "tools/commands/DiffInput.h"

#include <iostream>
#include <map>
#include <sstream>
#include <utility>

namespace mxfxml {

namespace {

using check::Difference;
using check::DifferenceKind;

// diff(1)'s exit statuses.
constexpr int sameStatus = 0;
constexpr int differentStatus = 1;
constexpr int troubleStatus = 2;

// These words are the values of "kind" in the JSON report; the default branch covers
// DifferenceKind::Other.
const char* kindName(DifferenceKind kind) {
    switch (kind) {
    case DifferenceKind::Changed:
        return "changed";
    case DifferenceKind::Added:
        return "added";
    case DifferenceKind::Removed:
        return "removed";
    default:
        return "other";
    }
}

// The differences seen from the other side: what one side lacks, the other adds.
void swapSides(std::vector<Difference>& differences) {
    // Works in place on the values and the kind: a Removed with before "25" and an empty after
    // becomes an Added with an empty before and after "25". Changed and Other keep their kind and
    // only trade values.
    for (auto& difference : differences) {
        std::swap(difference.before, difference.after);
        if (difference.kind == DifferenceKind::Added)
            difference.kind = DifferenceKind::Removed;
        else if (difference.kind == DifferenceKind::Removed)
            difference.kind = DifferenceKind::Added;
    }
}

// An empty property marks a record about the set itself rather than about one of its properties.
bool isWholeSet(const Difference& difference, DifferenceKind kind) {
    return difference.kind == kind && difference.property.empty();
}

// A set added or removed with the sets under it is one difference: the lines of the
// sets under it go, and its own says how many they were.
std::vector<Difference> withoutSetsUnder(std::vector<Difference> differences) {
    // Added and removed sets are folded in separate passes, so an added set below a removed one
    // keeps its own line. For added "A", "A/B" and "A/B/C", the last two are dropped and the
    // message of "A" ends in "(with the 2 sets under it)".
    for (const DifferenceKind kind : {DifferenceKind::Added, DifferenceKind::Removed}) {
        std::map<std::string, std::size_t> under; // whole-set path → sets under it
        for (const auto& difference : differences)
            if (isWholeSet(difference, kind))
                under.emplace(difference.set, 0);
        // Tries the prefix before each slash from the shortest up, so the outermost listed
        // ancestor wins and takes the whole count. The full path itself is not tried. An empty
        // result means that no ancestor is listed.
        const auto topOf = [&under](const std::string& path) {
            std::string top;
            for (std::size_t slash = path.find('/'); slash != std::string::npos;
                 slash = path.find('/', slash + 1)) {
                if (under.count(path.substr(0, slash)) != 0) {
                    top = path.substr(0, slash);
                    break;
                }
            }
            return top;
        };
        std::vector<Difference> kept;
        // Property differences and records of the other kind pass through in their old order.
        // Records are moved out here, so the old list must not be read again before kept replaces
        // it.
        for (auto& difference : differences) {
            const std::string top = isWholeSet(difference, kind) ? topOf(difference.set) : "";
            if (top.empty())
                kept.push_back(std::move(difference));
            else
                ++under[top];
        }
        // The counts are final only after the loop above, so the suffix needs a second walk.
        // lineOf finds it again by its opening words, " (with the ".
        for (auto& difference : kept) {
            const auto found =
                isWholeSet(difference, kind) ? under.find(difference.set) : under.end();
            if (found != under.end() && found->second != 0)
                difference.message += " (with the " + std::to_string(found->second) +
                                      (found->second == 1 ? " set under it)" : " sets under it)");
        }
        differences = std::move(kept);
    }
    return differences;
}

// The differences of one reference array or batch ("Tracks [1]", "Tracks [2]"...) as
// one, whose values show the whole lists.
std::vector<Difference> oneLinePerList(std::vector<Difference> differences) {
    std::vector<Difference> merged;
    for (auto& difference : differences) {
        // Cuts "Tracks [2]" down to "Tracks". Only neighbours merge, so the entries of one list
        // have to arrive next to each other; the first record stays and its values stand for all
        // of them.
        const std::size_t entry = difference.property.find(" [");
        if (entry != std::string::npos)
            difference.property.erase(entry);
        if (entry != std::string::npos && !merged.empty() && merged.back().set == difference.set &&
            merged.back().property == difference.property)
            continue;
        merged.push_back(std::move(difference));
    }
    return merged;
}

std::string valueOrNone(const std::string& value) {
    return value.empty() ? "(none)" : value;
}

// "Path/To/Set.Property: old → new", "Path/To/Set: removed", "dark set KEY: ...".
std::string lineOf(const Difference& difference) {
    const std::string where =
        difference.set + (difference.property.empty() ? "" : "." + difference.property);
    // A whole set has no values to show. The word comes from the kind, which swapSides turns
    // round, and only the count suffix is taken from the message.
    if (difference.property.empty() && difference.kind != DifferenceKind::Changed) {
        const std::size_t under = difference.message.find(" (with the ");
        const std::string more = under == std::string::npos ? "" : difference.message.substr(under);
        return where + ": " +
               (difference.kind == DifferenceKind::Added     ? "added" + more
                : difference.kind == DifferenceKind::Removed ? "removed" + more
                                                             : difference.message);
    }
    if (difference.kind == DifferenceKind::Other)
        return where + ": " + difference.message;
    // An added property reads "(none) → 25" and a removed one "25 → (none)".
    return where + ": " + valueOrNone(difference.before) + " \u2192 " +
           valueOrNone(difference.after);
}

std::string textReport(const std::vector<Difference>& differences) {
    std::string text;
    for (const auto& difference : differences)
        text += lineOf(difference) + "\n";
    return text;
}

std::string jsonReport(const std::string& first, const std::string& second,
                       const std::vector<Difference>& differences,
                       const std::map<std::string, std::size_t>& losses) {
    JSONWriter json;
    json.beginObject();
    json.key("first").value(first);
    json.key("second").value(second);
    // Agrees with the exit status, since both test whether the same list is empty.
    json.key("same").boolean(differences.empty());
    json.key("differences").beginArray();
    for (const auto& difference : differences) {
        json.beginObject();
        json.key("kind").value(kindName(difference.kind));
        json.key("path").value(difference.set);
        json.key("property");
        // The property, before and after are written as null when empty, so these keys are present
        // in each record.
        difference.property.empty() ? json.null() : json.value(difference.property);
        json.key("before");
        difference.before.empty() ? json.null() : json.value(difference.before);
        json.key("after");
        difference.after.empty() ? json.null() : json.value(difference.after);
        json.key("message").value(difference.message);
        json.endObject();
    }
    json.endArray();
    // Losses are listed beside the differences and have no part in "same", which can be true
    // whatever this object holds.
    json.key("documented_losses").beginObject();
    for (const auto& [kind, count] : losses)
        json.key(kind).value(std::uint64_t{count});
    json.endObject();
    json.endObject();
    return json.text() + "\n";
}

DiffSide readSide(const std::string& path, const Arguments& arguments) {
    try {
        // The options and the dictionary are evaluated inside the try as well, so their failures
        // pass through the same handlers as those of the reader.
        return readDiffSide(path, partitionChoiceOf(arguments), commandDictionary(arguments));
    } catch (const UsageError&) {
        throw;
    } catch (const FileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to come first. Both wrap
        // the failure in a FileError, which gives runDiff the path to print.
        throw FileError(path, "out of memory");
    } catch (const std::exception& error) {
        throw FileError(path, error.what());
    }
}

int compareInputs(const Arguments& arguments) {
    const std::string& firstPath = arguments.positionals().at(0);
    const std::string& secondPath = arguments.positionals().at(1);
    // Standard input can be read through only once, so it can serve one side at most. This is
    // checked before either side is read.
    if (firstPath == "-" && secondPath == "-")
        throw UsageError("A and B cannot both be standard input");
    const DiffSide first = readSide(firstPath, arguments);
    const DiffSide second = readSide(secondPath, arguments);
    // Missing parts are excused on the second side only: an MXF side goes first when the
    // other is a document.
    const bool swapped = first.kind == InputKind::XML && second.kind == InputKind::MXF;
    const auto& original = swapped ? *second.metadata : *first.metadata;
    const auto& copy = swapped ? *first.metadata : *second.metadata;

    // The two lambdas below hold the pairing by reference and compareSets calls for names through
    // them, so it has to live until the comparison is done.
    const check::StructuralPairing pairing(original, copy);
    check::ComparisonOptions options;
    // What the XML form is documented to lose (text after a string's terminator, the item
    // size of an empty list, a key's version byte) means nothing to a reader of either
    // file, and a file updated from a document has lost it too: not a difference.
    options.excuseLosses = true;
    options.nameOf = [&pairing](const check::MetadataSet& set) { return pairing.pathOf(set); };
    options.targetNameOf = [&pairing](const check::MetadataSet& set) {
        return pairing.segmentOf(set);
    };
    check::Findings findings;
    check::compareSets(original, copy, pairing, options, findings);

    // Both steps treat Added and Removed alike, so they can run before the sides are swapped back.
    std::vector<Difference> differences = oneLinePerList(withoutSetsUnder(findings.records()));
    if (swapped)
        swapSides(differences);
    std::cout << (arguments.flag("json")
                      ? jsonReport(firstPath, secondPath, differences, findings.losses())
                      : textReport(differences))
              << std::flush;
    // Folding can shorten the list but not empty it, because an outermost set and the first entry
    // of a list are kept. The status is therefore the same as for the unfolded differences.
    return differences.empty() ? sameStatus : differentStatus;
}

int runDiff(const Arguments& arguments) {
    try {
        return compareInputs(arguments);
    } catch (const UsageError&) {
        // A wrong command line is left to the caller. The failures handled below end in status 2,
        // so a script can tell them from status 1, which means that the inputs differ.
        throw;
    } catch (const FileError& error) {
        std::cerr << "mxfxml: " << error.file() << ": " << error.what() << "\n";
    } catch (const std::bad_alloc&) {
        std::cerr << "mxfxml: diff: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "mxfxml: diff: " << error.what() << "\n";
    }
    return troubleStatus;
}

} // namespace

// compareInputs takes the two positionals declared here by index, A as 0 and B as 1, and asks for
// the "json" flag by this name.
const Command diffCommand = {
    "diff",
    "Print what differs between the header metadata of two files",
    "Reads A and B, each an MXF file (the partition --partition chooses) or an XML document "
    "as to-xml writes it, told apart by content, and compares their sets: paired by "
    "InstanceUID where the two share them, otherwise by structure from the Preface down "
    "(packages by PackageUID, tracks by TrackID, Identifications by ThisGenerationUID, "
    "descriptors by their linked track, components by position). Prints one line per "
    "difference, 'Path/To/Set.Property: OLD -> NEW' (the arrow is U+2192), '(none)' for a "
    "property one side "
    "lacks, 'Path/To/Set: added' or 'removed' for a set only one side holds, dark sets by "
    "key; labels with their register names, timecodes as HH:MM:SS:FF. When one side is a "
    "document, what the XML form is documented to lose is not a difference. --json prints "
    "one JSON object instead (docs/info.md). Exits with 0 when the two are the same, 1 "
    "when they differ, 2 on trouble, as diff(1) does.",
    {
        {"json", '\0', "", "print one JSON object instead of lines", false, {}},
        partitionOption(),
    },
    {{"A", "the first file, MXF or XML; - for standard input"},
     {"B", "the second file, MXF or XML; - for standard input"}},
    runDiff,
};

} // namespace mxfxml
