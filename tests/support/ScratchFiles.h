#pragma once

// Files for tests: a private scratch folder (suites run in parallel) and whole-file
// reading and writing.

#include <cstdint>
#include <string>
#include <vector>

namespace Tessel::TestSupport {

// A fresh empty folder under the system's temporary folder, removed with its content
// when the object goes. Throws std::runtime_error when it cannot be made.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& root() const noexcept { return root_; }
    // `name` inside the folder.
    std::string path(const std::string& name) const;
    // The names of the folder's entries, sorted.
    std::vector<std::string> entries() const;

private:
    std::string root_;
};

// The whole content of the file at `path`; empty when it cannot be read.
std::string readFile(const std::string& path);
std::vector<std::uint8_t> readBytes(const std::string& path);

void writeFile(const std::string& path, const std::string& content);

} // namespace Tessel::TestSupport
