/*
 * Turns argv into one command run and an exit status. Each Command is declared to CLI11 as a
 * subcommand, and what was parsed is read back under the same names into an Arguments. runInputs
 * then calls runReporting per input, which turns the failures it catches into a report line and a
 * status. Errors that runInputs itself throws are caught in runCommandLine. The verbosity must be
 * set between parsing and running, because it is process-wide state.
 */
#include "tools/CommandLine.h"

#include "Tessel/Exceptions.h"
#include "Tessel/QuotedValue.h"
#include "tools/BatchRun.h"
#include "tools/Diagnostics.h"
#include "tools/Documentation.h"
#include "tools/ToolErrors.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <new>

namespace mxfxml {

namespace {

// runInputs returns the highest status of its inputs, so a usage error outranks bad input.
constexpr int usageErrorStatus = 2;
constexpr int badInputStatus = 1;

const char* const helpManOption = "--help-man";
const char* const bashCompletionOption = "--bash-completion";
// Written without dashes, as Arguments looks options up by long name; the two above are compared
// with argv itself.
const char* const quietOption = "quiet";
const char* const verboseOption = "verbose";

// Gives CLI11's name list: "-q,--quiet" for the quiet option, "--dictionary" for one without a
// short name.
std::string optionNames(const OptionSpec& option) {
    std::string names;
    if (option.shortName != '\0')
        names = std::string("-") + option.shortName + ",";
    return names + "--" + option.longName;
}

void declareOption(CLI::App& app, const OptionSpec& option) {
    if (option.valueName.empty()) {
        app.add_flag(optionNames(option), option.help);
        return;
    }
    CLI::Option* declared = app.add_option(optionNames(option), option.help);
    // One value per occurrence, so in "--dictionary a.txt in.mxf" the second word remains a
    // positional.
    declared->type_name(option.valueName)->expected(1)->allow_extra_args(false);
    // Giving a non-repeatable option twice is a parse error, which ends as a usage error with
    // status 2.
    declared->multi_option_policy(option.repeatable ? CLI::MultiOptionPolicy::TakeAll
                                                    : CLI::MultiOptionPolicy::Throw);
    if (!option.choices.empty())
        declared->check(CLI::IsMember(option.choices));
}

void declareCommand(CLI::App& app, const Command& command) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    sub->footer(command.description);
    for (const OptionSpec& option : optionsOf(command))
        declareOption(*sub, option);
    // Declared under the command's own names, which collectArguments looks up.
    const std::vector<PositionalSpec> shown = positionalsOf(command);
    // Both lists have the same length and order, since positionalsOf only rewords the last entry.
    for (std::size_t index = 0; index < shown.size(); ++index) {
        CLI::Option* declared = sub->add_option(command.positionals[index].name, shown[index].help);
        declared->required()->type_name("");
        if (command.manyInputs.accepted)
            declared->expected(1, CLI::detail::expected_max_vector_size)
                ->allow_extra_args(true)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
}

// A flag is reported by count alone: "-v -v" gives two empty strings, an absent flag an empty
// list. The option must have been declared on `sub`, since get_option throws for an unknown name.
std::vector<std::string> givenValues(const CLI::App& sub, const OptionSpec& option) {
    const CLI::Option* parsed = sub.get_option("--" + option.longName);
    if (option.valueName.empty())
        return std::vector<std::string>(parsed->count(), std::string());
    return parsed->results();
}

Arguments collectArguments(const CLI::App& sub, const Command& command) {
    // Options that were not given get an entry too, with an empty list.
    std::map<std::string, std::vector<std::string>, std::less<>> options;
    for (const OptionSpec& option : optionsOf(command))
        options[option.longName] = givenValues(sub, option);
    std::vector<std::string> positionals;
    for (const PositionalSpec& positional : command.positionals) {
        const auto& given = sub.get_option(positional.name)->results();
        positionals.insert(positionals.end(), given.begin(), given.end());
    }
    return Arguments(command.name, std::move(options), std::move(positionals));
}

// Quiet wins when both flags are given.
Verbosity verbosityOf(const Arguments& arguments) {
    if (arguments.flag(quietOption))
        return Verbosity::Quiet;
    return arguments.flag(verboseOption) ? Verbosity::Verbose : Verbosity::Normal;
}

// With an empty `command` the line has no subject and points to the general help: "mxfxml: no
// command given (see 'mxfxml --help')".
int reportUsageError(std::ostream& err, const std::string& command, const std::string& message) {
    const std::string subject = command.empty() ? "" : command + ": ";
    const std::string helpCommand =
        command.empty() ? "mxfxml --help" : "mxfxml " + command + " --help";
    err << "mxfxml: " << subject << Tessel::Utils::oneLine(message) << " (see '" << helpCommand
        << "')\n";
    return usageErrorStatus;
}

int reportBadInput(std::ostream& err, const std::string& file, const std::string& message) {
    err << "mxfxml: " << Tessel::Utils::oneLine(file) << ": " << Tessel::Utils::oneLine(message)
        << "\n";
    return badInputStatus;
}

// Reports running out of memory without allocating, since the report cannot count on
// memory that just ran out: control characters of the subject are shown as '?'.
int reportOutOfMemory(std::ostream& err, const std::string& subject, const Command& command) {
    err << "mxfxml: ";
    // The cast matters: std::iscntrl is undefined for negative values, which bytes above 127 have
    // where char is signed.
    for (const char c : subject)
        err.put(std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c);
    err << ": out of memory while running " << command.name << " on this input\n";
    return badInputStatus;
}

// Runs the command on one input and turns what it throws into its report. Running out
// of memory is reported like any other failure (commands whose libraries have an
// exception of their own for it turn that into std::bad_alloc).
int runReporting(const Command& command, const Arguments& arguments, std::ostream& err) {
    const std::string& subject = arguments.positionals().empty() ? command.name : arguments.input();
    // The handler for std::bad_alloc must stand before the one for std::exception, its base class,
    // which would otherwise take it and build strings for the report.
    try {
        return command.run(arguments);
    } catch (const UsageError& error) {
        return reportUsageError(err, command.name, error.what());
    } catch (const FileError& error) {
        // The file at fault may be another than the input, such as a dictionary.
        return reportBadInput(err, error.file(), error.what());
    } catch (const Tessel::Exceptions::Assertion& error) {
        return reportBadInput(err, subject,
                              std::string(error.what()) + " (internal error at " + error.file() +
                                  ":" + std::to_string(error.line()) + ")");
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(err, subject, command);
    } catch (const std::exception& error) {
        return reportBadInput(err, subject, error.what());
    }
}

const Command* findCommand(const std::vector<const Command*>& commands, const std::string& name) {
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command* command) { return command->name == name; });
    return found == commands.end() ? nullptr : *found;
}

} // namespace

// Parsing, the man page and the completion script all take their options from here, so an option
// added here reaches all three. A command's own options must not reuse these names, long or short,
// because CLI11 refuses a name declared twice.
std::vector<OptionSpec> optionsOf(const Command& command) {
    std::vector<OptionSpec> options = command.options;
    if (command.manyInputs.accepted) {
        const auto batch = manyInputsOptions(command.manyInputs);
        options.insert(options.end(), batch.begin(), batch.end());
    }
    options.push_back(
        {"dictionary", '\0', "FILE", "add the dictionary entries of FILE (repeatable)", true, {}});
    options.push_back({quietOption, 'q', "", "print no warnings and no progress line", false, {}});
    options.push_back({verboseOption,
                       'v',
                       "",
                       "print more detail on standard error: what was done per input, and how "
                       "long it took",
                       false,
                       {}});
    return options;
}

std::vector<PositionalSpec> positionalsOf(const Command& command) {
    std::vector<PositionalSpec> positionals = command.positionals;
    if (command.manyInputs.accepted && !positionals.empty()) {
        positionals.back().name += "...";
        positionals.back().help += "; several may be given";
    }
    return positionals;
}

int runCommandLine(int argc, const char* const* argv, const std::vector<const Command*>& commands,
                   std::ostream& out, std::ostream& err) {
    const std::string first = argc > 1 ? argv[1] : "";
    // Recognised only as the sole argument and answered before the parser exists, so CLI11 does
    // not know these two options; that is why the footer names them.
    if (argc == 2 && first == helpManOption) {
        writeManPage(out, commands, MXFXML_VERSION);
        return 0;
    }
    if (argc == 2 && first == bashCompletionOption) {
        writeBashCompletion(out, commands);
        return 0;
    }
    CLI::App app(toolDescription(), "mxfxml");
    app.set_version_flag("--version", "mxfxml " MXFXML_VERSION);
    app.footer("Run 'mxfxml COMMAND --help' for the options of a command, 'mxfxml --help-man' "
               "for the manual page, 'mxfxml --bash-completion' for a bash completion script.");
    // All commands are declared, not just the chosen one, because the general help lists them.
    for (const Command* command : commands)
        declareCommand(app, *command);

    // The command is the first argument; anything else there is not a command.
    const Command* command = findCommand(commands, first);
    // A word without a leading dash must be a command. One with a dash goes on to the parser,
    // which handles --help and --version.
    if (command == nullptr && (first.empty() || first.front() != '-'))
        return reportUsageError(err, "",
                                first.empty()
                                    ? "no command given"
                                    : "unknown command " + Tessel::Utils::quotedValue(first));
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done, out, err);
    } catch (const CLI::ParseError& error) {
        return reportUsageError(err, command == nullptr ? "" : command->name, error.what());
    }
    // Reached when the first argument starts with a dash and the parser still accepted the line.
    if (command == nullptr)
        return reportUsageError(err, "", "no command given");
    const Arguments arguments = collectArguments(*app.get_subcommand(command->name), *command);
    setVerbosity(verbosityOf(arguments));
    try {
        // Failures of single inputs come back as statuses from runReporting. The handlers below
        // serve what runInputs throws before any input has run, such as a bad --jobs value.
        return runInputs(
            *command, arguments,
            [command](const Arguments& one, std::ostream& report) {
                return runReporting(*command, one, report);
            },
            err);
    } catch (const UsageError& error) {
        return reportUsageError(err, command->name, error.what());
    } catch (const FileError& error) {
        return reportBadInput(err, error.file(), error.what());
    }
}

// Takes the list as a function and calls it inside the try, so running out of memory while the
// list is built is reported as well.
int runMain(int argc, const char* const* argv, const std::vector<const Command*>& (*commands)()) {
    try {
        return runCommandLine(argc, argv, commands(), std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // A fixed text, which needs no memory.
        std::fputs("mxfxml: out of memory\n", stderr);
        return badInputStatus;
    }
}

} // namespace mxfxml
