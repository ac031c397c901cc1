#pragma once

// The dictionary a command works with: the built-in one, extended by the files given
// with --dictionary, in the order given.

#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Templates.h"
#include "tools/Arguments.h"

namespace mxfxml {

// A new dictionary holding the built-in data and the definitions of every
// "dictionary" value of `arguments` ("-" reads standard input). Throws FileError
// naming the file: "cannot open: <reason>" when it cannot be read, "<what is wrong>
// (line N)" when a line is malformed or conflicts with a definition loaded before.
Tessel::Templates::SharedPtr<Tessel::MetaMetadata::Dictionary>
commandDictionary(const Arguments& arguments);

} // namespace mxfxml
