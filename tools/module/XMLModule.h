#pragma once

// The XML module of mxfxml: the whole tool, XML parser included, as a shared object the
// executable opens only for a command it does not run itself (tools/LeanCommands.h),
// so that those it runs start without loading the parser and its libraries. The two
// sides share no C++ object (each holds its own copy of the libraries): the executable
// checks the module's interface text, then hands it the command line.

extern "C" {

// "mxfxml VERSION module INTERFACE": the module belongs to the executable that expects
// exactly this text.
const char* mxfxml_module_identity(void);

// Runs the command line as the tool's main function does and returns the exit
// status. Throws nothing.
int mxfxml_module_main(int argc, char** argv);
}

namespace mxfxml {

// The names under which the executable looks the two functions up.
inline constexpr const char* moduleIdentitySymbol = "mxfxml_module_identity";
inline constexpr const char* moduleMainSymbol = "mxfxml_module_main";

// What mxfxml_module_identity returns in a module built with this executable; the
// number grows whenever the two functions change.
#define MXFXML_MODULE_IDENTITY "mxfxml " MXFXML_VERSION " module 1"

} // namespace mxfxml
