#include "tools/commands/InfoCommand.h"

#include "Tessel/MXF/MXFFile.h"
#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Utils.h"
#include "tools/DictionaryOption.h"
#include "tools/MXFInput.h"
#include "tools/commands/InfoSummary.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mxfxml {

namespace {

using namespace Tessel;

struct Field {
    const char* name;
    std::uint64_t value;
};

// The numeric fields of the pack, in pack order.
std::vector<Field> numericFields(const MXF::PartitionPack& pack) {
    return {{"MajorVersion", pack.majorVersion},
            {"MinorVersion", pack.minorVersion},
            {"KAGSize", pack.kagSize},
            {"ThisPartition", pack.thisPartition},
            {"PreviousPartition", pack.previousPartition},
            {"FooterPartition", pack.footerPartition},
            {"HeaderByteCount", pack.headerByteCount},
            {"IndexByteCount", pack.indexByteCount},
            {"IndexSID", pack.indexSID},
            {"BodyOffset", pack.bodyOffset},
            {"BodySID", pack.bodySID}};
}

std::string text(const std::wstring& wide) {
    return Utils::wstringToString(wide);
}
std::string text(const KLV::Key& label) {
    return text(label.toString());
}

// `value` as a JSON string literal.
std::string jsonString(const std::string& value) {
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

void printText(std::ostream& out, const MXF::PartitionPack& pack,
               const HeaderMetadataSummary& summary) {
    out << "Partition: " << text(MXF::partitionKindName(pack.kind)) << ' '
        << text(MXF::partitionStatusName(pack.status)) << '\n';
    for (const auto& field : numericFields(pack))
        out << "  " << field.name << ": " << field.value << '\n';
    out << "  OperationalPattern: " << text(pack.operationalPattern) << '\n';
    out << "  EssenceContainers: " << pack.essenceContainers.size() << '\n';
    for (const auto& label : pack.essenceContainers)
        out << "    " << text(label) << '\n';
    out << "Sets: " << summary.setsTotal << '\n';
    for (const auto& [name, count] : summary.setsByName)
        out << "  " << name << ": " << count << '\n';
    out << "DarkParsedGroups: " << summary.darkParsedGroups << '\n'
        << "DarkMetadataSets: " << summary.darkSets << '\n'
        << "MisplacedElements: " << summary.misplacedElements << '\n'
        << "UnknownElements: " << summary.unknownElements << '\n';
}

void printJSON(std::ostream& out, const MXF::PartitionPack& pack,
               const HeaderMetadataSummary& summary) {
    out << "{\"partition\": {\"Kind\": " << jsonString(text(MXF::partitionKindName(pack.kind)))
        << ", \"Status\": " << jsonString(text(MXF::partitionStatusName(pack.status)));
    for (const auto& field : numericFields(pack))
        out << ", \"" << field.name << "\": " << field.value;
    out << ", \"OperationalPattern\": " << jsonString(text(pack.operationalPattern))
        << ", \"EssenceContainers\": [";
    for (std::size_t i = 0; i < pack.essenceContainers.size(); ++i)
        out << (i == 0 ? "" : ", ") << jsonString(text(pack.essenceContainers[i]));
    out << "]}, \"sets_total\": " << summary.setsTotal << ", \"sets_by_name\": {";
    for (std::size_t i = 0; i < summary.setsByName.size(); ++i)
        out << (i == 0 ? "" : ", ") << jsonString(summary.setsByName[i].first) << ": "
            << summary.setsByName[i].second;
    out << "}, \"dark_parsed_groups\": " << summary.darkParsedGroups
        << ", \"dark_sets\": " << summary.darkSets
        << ", \"misplaced_elements\": " << summary.misplacedElements
        << ", \"unknown_elements\": " << summary.unknownElements << "}\n";
}

int runInfo(const Arguments& arguments) {
    const auto choice = partitionChoiceOf(arguments);
    auto dictionary = commandDictionary(arguments);
    const auto file = openMXFInput(arguments.input());
    const auto pack = file.choosePartition(choice);
    HeaderMetadataSummary summary;
    if (pack.headerByteCount > 0)
        summary = summarize(*MXF::readHeaderMetadataOfPartition(file, pack, std::move(dictionary)));
    std::ostringstream out;
    if (arguments.flag("json"))
        printJSON(out, pack, summary);
    else
        printText(out, pack, summary);
    std::cout << out.str() << std::flush;
    return 0;
}

} // namespace

const Command infoCommand = {
    "info",
    "Print a partition pack and the make-up of its header metadata",
    "Reads the chosen partition of an MXF file and prints its partition pack's fields, then "
    "the number of header metadata sets in all (every KLV but the primer pack and fill items), "
    "the count per set name (the dictionary's name, or the key of a set it does not describe), "
    "and the numbers of dark parsed groups (undescribed local sets), dark sets (other "
    "undescribed KLVs), and misplaced and unknown elements of described sets.",
    {
        {"json", '\0', "", "print one JSON object instead of text", false, {}},
        partitionOption(),
    },
    {{"INPUT", "the MXF file, - for standard input"}},
    runInfo,
};

} // namespace mxfxml
