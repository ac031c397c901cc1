#pragma once

// How the mxfxml executable runs a command it does not hold: it opens the XML module
// (tools/module/XMLModule.h) at MXFXML_MODULE_PATH, a path relative to the folder of
// the executable, and hands it the command line.

namespace mxfxml {

// Runs the command line in the XML module and returns its exit status. A module that
// is missing, cannot be loaded or was built for another mxfxml is reported as one line
// on standard error naming its path, status 2; memory running out while loading it is
// "mxfxml: out of memory while loading the XML module PATH", status 1. Throws nothing.
int runInXMLModule(int argc, char** argv);

} // namespace mxfxml
