/*
 * Answers queries on a parsed command line from a map with an entry for each declared option.
 * Whether an option was given is told by the number of its values, not their text, so a flag's
 * empty value counts. The two methods that change something work on a copy, so that one command
 * line can be turned into one per input.
 */
#include "tools/Arguments.h"

#include "Tessel/Exceptions.h"

namespace mxfxml {

Arguments::Arguments(std::string command,
                     std::map<std::string, std::vector<std::string>, std::less<>> options,
                     std::vector<std::string> positionals)
    : command_(std::move(command)), options_(std::move(options)),
      positionals_(std::move(positionals)) {
}

bool Arguments::flag(std::string_view longName) const {
    return !values(longName).empty();
}

std::optional<std::string> Arguments::value(std::string_view longName) const {
    const auto& given = values(longName);
    if (given.empty())
        return std::nullopt;
    return given.back();
}

const std::vector<std::string>& Arguments::values(std::string_view longName) const {
    const auto found = options_.find(longName);
    // An option that was not given still has an entry, with an empty list.
    TESSEL_ASSERT(found != options_.end());
    return found->second;
}

const std::string& Arguments::input() const {
    TESSEL_ASSERT(!positionals_.empty());
    return positionals_.front();
}

Arguments Arguments::forInput(std::string input) const {
    Arguments one = *this;
    one.positionals_ = {std::move(input)};
    return one;
}

Arguments Arguments::withValue(std::string_view longName, std::string value) const {
    Arguments changed = *this;
    const auto found = changed.options_.find(longName);
    TESSEL_ASSERT(found != changed.options_.end());
    found->second = {std::move(value)};
    return changed;
}

} // namespace mxfxml
