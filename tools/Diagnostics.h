#pragma once

// Messages beside a command's output, on standard error: warnings (silenced by -q)
// and detail (printed with -v). The level is process-wide; the command line sets it
// once before a command runs.

#include <string>

namespace mxfxml {

enum class Verbosity { Quiet, Normal, Verbose };

void setVerbosity(Verbosity level);
Verbosity verbosity();

// "mxfxml: FILE: warning: MESSAGE" on standard error, unless quiet.
void warning(const std::string& file, const std::string& message);

// "mxfxml: FILE: MESSAGE" on standard error, when verbose.
void detail(const std::string& file, const std::string& message);

} // namespace mxfxml
