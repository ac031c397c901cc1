#pragma once

// The parsed command line of one command: what each declared option received and
// the positional arguments, in the order given.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mxfxml {

class Arguments {
public:
    // `options` holds one entry per declared option (long name without dashes), with
    // the values given in order; a flag gets one empty value per occurrence.
    Arguments(std::string command,
              std::map<std::string, std::vector<std::string>, std::less<>> options,
              std::vector<std::string> positionals);

    const std::string& command() const { return command_; }

    // Whether the option was given. Throws Exceptions::Assertion when the command does
    // not declare `longName`.
    bool flag(std::string_view longName) const;

    // The last value given for the option, or nothing. Throws Exceptions::Assertion
    // when the command does not declare `longName`.
    std::optional<std::string> value(std::string_view longName) const;

    // Every value given for the option, in order. Throws Exceptions::Assertion when
    // the command does not declare `longName`.
    const std::vector<std::string>& values(std::string_view longName) const;

    const std::vector<std::string>& positionals() const { return positionals_; }

    // The first positional argument. Throws Exceptions::Assertion when there is none.
    const std::string& input() const;

    // The same command line for one input of several: `input` as the only positional
    // argument.
    Arguments forInput(std::string input) const;

    // The same command line with `value` as the only value of the option. Throws
    // Exceptions::Assertion when the command does not declare `longName`.
    Arguments withValue(std::string_view longName, std::string value) const;

private:
    std::string command_;
    std::map<std::string, std::vector<std::string>, std::less<>> options_;
    std::vector<std::string> positionals_;
};

} // namespace mxfxml
