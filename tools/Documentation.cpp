/*
 * Generates the manual page and the bash completion script from the command list. Both get their
 * options from optionsOf, which the parser uses too, so a new command option appears in both
 * without a change here. For the man page, texts pass through roff() while the markup around them
 * is written already escaped. The completion script is one shell function with a case branch per
 * command and, inside it, a case on the previous word for option values.
 */
#include "tools/Documentation.h"

#include "tools/CommandLine.h"

namespace mxfxml {

namespace {

// `text` with roff's special characters escaped: backslashes, hyphens (which roff
// could break or render as a dash), and a leading dot or quote (a request).
std::string roff(const std::string& text) {
    // For example, "--jobs" becomes "\-\-jobs".
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\e";
        else if (c == '-')
            escaped += "\\-";
        else
            escaped += c;
    }
    // "\&" prints nothing but takes the dot or quote off the start of the line, where roff would
    // read a request: ".xml" becomes "\&.xml".
    if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\''))
        escaped.insert(0, "\\&");
    return escaped;
}

// Gives "\fB\-\-dictionary\fR \fIFILE\fR" for the dictionary option. The font changes are added
// outside roff(), which would turn their backslashes into printed ones.
std::string optionSynopsis(const OptionSpec& option) {
    std::string names;
    if (option.shortName != '\0')
        names = "\\fB\\-" + std::string(1, option.shortName) + "\\fR, ";
    names += "\\fB" + roff("--" + option.longName) + "\\fR";
    if (!option.valueName.empty())
        names += " \\fI" + roff(option.valueName) + "\\fR";
    return names;
}

// The additions are joined on before escaping, so hyphens in the choices are escaped as well.
std::string optionHelp(const OptionSpec& option) {
    std::string help = option.help;
    if (!option.choices.empty()) {
        help += " (one of:";
        for (const std::string& choice : option.choices)
            help += " " + choice;
        help += ")";
    }
    if (option.repeatable)
        help += "; may be given more than once";
    return roff(help);
}

void writeCommand(std::ostream& out, const Command& command) {
    out << ".SS \"" << roff(command.name) << "\"\n"
        << ".B mxfxml " << roff(command.name) << "\n"
        << "[\\fIOPTIONS\\fR]";
    for (const PositionalSpec& positional : positionalsOf(command))
        out << " \\fI" << roff(positional.name) << "\\fR";
    // The full stop is added here, so a summary is stored without one.
    out << "\n.PP\n" << roff(command.summary) << ".\n.PP\n" << roff(command.description) << "\n";
    for (const PositionalSpec& positional : positionalsOf(command))
        out << ".TP\n\\fI" << roff(positional.name) << "\\fR\n" << roff(positional.help) << "\n";
    // ".TP" takes the next line as the tag and what follows as its text, so the synopsis has to
    // stay on one line.
    for (const OptionSpec& option : optionsOf(command))
        out << ".TP\n" << optionSynopsis(option) << "\n" << optionHelp(option) << "\n";
}

// Bash words: the words of a list separated by spaces.
std::string words(const std::vector<std::string>& list) {
    // Nothing is quoted, so an element containing a space would count as two words in the script.
    std::string joined;
    for (const std::string& word : list)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

std::vector<std::string> optionWords(const Command& command) {
    // CLI11 adds --help by itself, so optionsOf does not list it.
    std::vector<std::string> list{"--help"};
    for (const OptionSpec& option : optionsOf(command)) {
        if (option.shortName != '\0')
            list.push_back(std::string("-") + option.shortName);
        list.push_back("--" + option.longName);
    }
    return list;
}

// The completion of the value of each option of `command` that takes one.
void writeValueCompletions(std::ostream& out, const Command& command) {
    // Each option gives one branch of the inner case, such as "-O|--output-dir) COMPREPLY=(...);
    // return ;;".
    for (const OptionSpec& option : optionsOf(command)) {
        // The word after a flag is not its value, so it falls through to the general completion.
        if (option.valueName.empty())
            continue;
        out << "            ";
        if (option.shortName != '\0')
            out << '-' << option.shortName << '|';
        out << "--" << option.longName << ") ";
        // Choices come first; without them the value's name decides. "DIR" offers folders,
        // "OUTPUT" or a name containing "FILE" offers files, and another name, such as "N", offers
        // nothing.
        if (!option.choices.empty())
            out << "COMPREPLY=($(compgen -W '" << words(option.choices) << "' -- \"$cur\"))";
        else if (option.valueName == "DIR")
            out << "COMPREPLY=($(compgen -d -- \"$cur\"))";
        else if (option.valueName.find("FILE") != std::string::npos || option.valueName == "OUTPUT")
            out << "COMPREPLY=($(compgen -f -- \"$cur\"))";
        else
            out << "COMPREPLY=()";
        // The return keeps the general completion at the end of the function from replacing this
        // reply.
        out << "; return ;;\n";
    }
}

} // namespace

const std::string& toolDescription() {
    static const std::string description =
        "mxfxml converts the header metadata of an MXF file to XML and back.";
    return description;
}

void writeManPage(std::ostream& out, const std::vector<const Command*>& commands,
                  const std::string& version) {
    // The third argument of ".TH", the date, is left empty, so the page depends only on the
    // version and the commands.
    out << ".TH MXFXML 1 \"\" \"mxfxml " << roff(version) << "\" \"User Commands\"\n"
        << ".SH NAME\nmxfxml \\- MXF header metadata to XML and back\n"
        << ".SH SYNOPSIS\n.B mxfxml\n\\fICOMMAND\\fR [\\fIOPTIONS\\fR] \\fIARGUMENTS\\fR\n.br\n"
        << ".B mxfxml\n[\\fICOMMAND\\fR] \\fB\\-\\-help\\fR\n.br\n"
        << ".B mxfxml\n\\fB\\-\\-version\\fR | \\fB\\-\\-help\\-man\\fR | "
           "\\fB\\-\\-bash\\-completion\\fR\n"
        << ".SH DESCRIPTION\n"
        << roff(toolDescription()) << "\n.PP\n"
        << "A command that takes several inputs runs once per input (with \\fB\\-j\\fR, "
           "several at a time), prints the output of each input whole and in the order the "
           "inputs were given, and goes on after an input that fails. On a terminal, work "
           "that runs longer than a second shows a progress line on standard error.\n"
        << ".SH COMMANDS\n";
    for (const Command* command : commands)
        writeCommand(out, *command);
    // These options belong to no Command and are listed by hand; a new one also has to go into the
    // first word list of writeBashCompletion.
    out << ".SH \"GENERAL OPTIONS\"\n"
        << ".TP\n\\fB\\-\\-help\\fR\nprint the commands, or with a command its options\n"
        << ".TP\n\\fB\\-\\-version\\fR\nprint the version\n"
        << ".TP\n\\fB\\-\\-help\\-man\\fR\nprint this manual page\n"
        << ".TP\n\\fB\\-\\-bash\\-completion\\fR\nprint a bash completion script for mxfxml\n"
        << ".SH \"EXIT STATUS\"\n"
        << ".TP\n0\nsuccess (for several inputs: every input succeeded)\n"
        << ".TP\n1\nan input could not be read, written or understood, or a check found "
           "differences\n"
        << ".TP\n2\nthe command line was wrong\n"
        << ".SH \"SEE ALSO\"\n"
        << ".BR xmllint (1),\n.BR ffprobe (1)\n";
}

void writeBashCompletion(std::ostream& out, const std::vector<const Command*>& commands) {
    std::vector<std::string> names;
    names.reserve(commands.size());
    for (const Command* command : commands)
        names.push_back(command->name);
    // Word 1 is the one after "mxfxml": there the script offers the commands and the options that
    // stand without one.
    out << "# bash completion for mxfxml, made by 'mxfxml --bash-completion'\n"
        << "_mxfxml() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        << "        COMPREPLY=($(compgen -W '" << words(names)
        << " --help --version --help-man --bash-completion' -- \"$cur\"))\n"
        << "        return\n"
        << "    fi\n"
        << "    local options=\n"
        << "    case ${COMP_WORDS[1]} in\n";
    // The branch is chosen by the command already typed. It sets `options` for later and returns
    // early only when the previous word is an option expecting a value.
    for (const Command* command : commands) {
        out << "    " << command->name << ")\n"
            << "        options='" << words(optionWords(*command)) << "'\n"
            << "        case $prev in\n";
        writeValueCompletions(out, *command);
        out << "        esac ;;\n";
    }
    // An unknown command completes nothing. For "mxfxml check --d" no value branch matches
    // "check", so the leading dash selects the option list, which contains --dictionary; a word
    // without a dash completes as a file name.
    out << "    *) return ;;\n"
        << "    esac\n"
        << "    if [[ $cur == -* ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        << "    else\n"
        << "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        << "    fi\n"
        << "}\n"
        << "complete -o filenames -F _mxfxml mxfxml\n";
}

} // namespace mxfxml
