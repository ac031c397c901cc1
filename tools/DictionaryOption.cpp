/*
 * Builds a command's dictionary by loading the named files into a fresh default one. A file is
 * read whole and handed over as text together with its name, and a format error comes back as a
 * FileError with the file name taken out of the message.
 */
#include "tools/DictionaryOption.h"

#include "Tessel/Exceptions.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <string_view>
#include <vector>

namespace mxfxml {

namespace {

// "<file>:<line>: <what>" as the dictionary words it, turned into "<what> (line
// <line>)" since the report names the file already; any other message unchanged.
std::string withoutFileName(const std::string& message, const std::string& file) {
    const std::string lead = file + ":";
    if (message.compare(0, lead.size(), lead) != 0)
        return message;
    const std::string rest = message.substr(lead.size());
    const std::size_t separator = rest.find(": ");
    if (separator == std::string::npos || separator == 0 ||
        rest.find_first_not_of("0123456789") != separator)
        return message;
    return rest.substr(separator + 2) + " (line " + rest.substr(0, separator) + ")";
}

void loadInto(Tessel::MetaMetadata::Dictionary& dictionary, const std::string& file) {
    const std::vector<std::uint8_t> content = readWholeInput(file);
    const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
    try {
        dictionary.loadText(text, file);
    } catch (const Tessel::Exceptions::InvalidFormat& error) {
        throw FileError(file, withoutFileName(error.what(), file));
    }
}

} // namespace

Tessel::Templates::SharedPtr<Tessel::MetaMetadata::Dictionary>
commandDictionary(const Arguments& arguments) {
    auto dictionary = Tessel::MetaMetadata::Dictionary::createDefault();
    for (const std::string& file : arguments.values("dictionary"))
        loadInto(*dictionary, file);
    return dictionary;
}

} // namespace mxfxml
