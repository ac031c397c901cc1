#include "tools/module/ModuleLoader.h"

#include "tools/module/XMLModule.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mxfxml {

namespace {

constexpr int usageErrorStatus = 2;
constexpr int badInputStatus = 1;

int reportModuleFault(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "mxfxml: %s: %s\n", path.c_str(), message.c_str());
    return usageErrorStatus;
}

// The module's path: MXFXML_MODULE_PATH from the folder of the running executable (as
// the system found it, links resolved); empty when the system does not tell.
std::string modulePath() {
    char executable[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0)
        return {};
    const std::filesystem::path path(std::string(executable, static_cast<std::size_t>(length)));
    return (path.parent_path() / MXFXML_MODULE_PATH).lexically_normal().string();
}

// dlerror's text without the path it starts with, which the report names already.
std::string loaderReason(const std::string& path) {
    const char* text = ::dlerror();
    std::string reason = text ? text : "unknown reason";
    const std::string lead = path + ": ";
    if (reason.compare(0, lead.size(), lead) == 0)
        reason.erase(0, lead.size());
    return reason;
}

// Whether the process has no room left for the module and its libraries, which is why
// the loader fails under a memory limit (it tells no error number). Probes with a
// reservation of about their size.
bool outOfAddressSpace() {
    constexpr std::size_t moduleSpace = std::size_t(64) << 20;
    void* probe =
        ::mmap(nullptr, moduleSpace, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return errno == ENOMEM;
    ::munmap(probe, moduleSpace);
    return false;
}

} // namespace

int runInXMLModule(int argc, char** argv) {
    const std::string path = modulePath();
    if (path.empty())
        return reportModuleFault("/proc/self/exe",
                                 std::string("cannot find the folder of mxfxml, where its XML "
                                             "module is: ") +
                                     std::strerror(errno));
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return reportModuleFault(path, std::string("the XML module of mxfxml is missing: ") +
                                           std::strerror(errno) + " (reinstall mxfxml)");
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const std::string reason = loaderReason(path);
        if (outOfAddressSpace()) {
            std::fprintf(stderr, "mxfxml: out of memory while loading the XML module %s\n",
                         path.c_str());
            return badInputStatus;
        }
        return reportModuleFault(path, "cannot load the XML module of mxfxml: " + reason +
                                           " (reinstall mxfxml)");
    }
    using Identity = const char* (*)();
    using Main = int (*)(int, char**);
    const auto identity = reinterpret_cast<Identity>(::dlsym(module, moduleIdentitySymbol));
    const auto run = reinterpret_cast<Main>(::dlsym(module, moduleMainSymbol));
    if (!identity || !run)
        return reportModuleFault(
            path, "not an XML module of mxfxml (it lacks " +
                      std::string(identity ? moduleMainSymbol : moduleIdentitySymbol) +
                      "; reinstall mxfxml)");
    const std::string found = identity();
    if (found != MXFXML_MODULE_IDENTITY)
        return reportModuleFault(path,
                                 "the XML module belongs to another build of mxfxml (" + found +
                                     ", expected " MXFXML_MODULE_IDENTITY "; reinstall mxfxml)");
    return run(argc, argv);
}

} // namespace mxfxml
