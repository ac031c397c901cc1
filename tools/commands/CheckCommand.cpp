/*
 * Runs the round trip once for each reference form on the same partition and reports what
 * differed. The report is gathered in memory and goes to standard output only after both forms are
 * done; a summary on standard error follows if anything differed. Documented losses are printed
 * but do not count towards the exit status.
 */
#include "tools/commands/CheckCommand.h"

#include "tools/MXFInput.h"
#include "tools/check/RoundTrip.h"

#include <iostream>
#include <sstream>

namespace mxfxml {

namespace {

using check::ReferenceForm;

// Differences listed per form; the rest are counted.
constexpr std::size_t listedDifferences = 100;

const char* formName(ReferenceForm form) {
    return form == ReferenceForm::Nested ? "nested" : "flat";
}

void printResult(std::ostream& out, ReferenceForm form, const check::RoundTripResult& result) {
    const auto& differences = result.findings.differences();
    out << formName(form) << ": " << result.documentBytes << " bytes of XML, " << result.copySets
        << " sets read back, ";
    if (differences.empty())
        out << "no differences\n";
    else
        out << differences.size() << (differences.size() == 1 ? " difference\n" : " differences\n");
    // Caps the list, not the count: with 130 differences the heading says 130, 100 are listed and
    // the last line says 30 more.
    for (std::size_t index = 0; index < differences.size() && index < listedDifferences; ++index)
        out << "  " << differences[index] << '\n';
    if (differences.size() > listedDifferences)
        out << "  ... and " << differences.size() - listedDifferences << " more\n";
    for (const auto& [kind, count] : result.findings.losses())
        out << "  documented loss, " << count << "x: " << kind << '\n';
}

int runCheck(const Arguments& arguments) {
    auto read = readInputPartition(arguments);
    auto& partition = *read.metadata;
    // Buffered so that an exception from either round trip leaves no partial report on standard
    // output.
    std::ostringstream out;
    out << "partition at offset " << read.partitionPack.thisPartition << ": " << partition.size()
        << " sets, " << partition.darkSize() << " dark sets\n";
    std::size_t differences = 0;
    for (const ReferenceForm form : {ReferenceForm::Nested, ReferenceForm::Flat}) {
        const auto result = check::checkRoundTrip(partition, form);
        printResult(out, form, result);
        // Summed over the forms, so a difference that shows in both counts twice: 2 nested and 1
        // flat make 3. Losses are left out here.
        differences += result.findings.differences().size();
    }
    // Flushed before the summary is written, so that the report comes first where both streams go
    // to the same place.
    std::cout << out.str() << std::flush;
    if (differences == 0)
        return 0;
    std::cerr << "mxfxml: " << arguments.input() << ": " << differences
              << (differences == 1 ? " difference" : " differences")
              << " beyond the documented losses\n";
    return 1;
}

} // namespace

// The help text states what runCheck and printResult do, down to the exit status and the counted
// losses, so a change to either has to be carried over here.
const Command checkCommand = {
    "check",
    "Check that a partition's header metadata survives the trip through XML",
    "Reads the chosen partition of an MXF file, writes its header metadata as XML in the "
    "nested and in the flat reference form, reads each document back as to-mxf does (strict, "
    "InstanceUIDs kept) into a new partition while it is written, and writes that one again; "
    "no document is held whole. The two texts are compared as they are written; where they "
    "differ, the documents are compared element by element, InstanceUIDs paired one to one. "
    "The re-read partition is compared with the original set by set and element by element, "
    "and the header metadata bytes each writes as another MXF reader reads them (every local "
    "tag looked up in the primer written with it). "
    "Prints, per form, what differs beyond the losses the XML form documents (those are "
    "counted), and exits with status 1 if anything does.",
    {partitionOption()},
    {{"INPUT", "the MXF file, - for standard input"}},
    runCheck,
};

} // namespace mxfxml
