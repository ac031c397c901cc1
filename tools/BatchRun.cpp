/*
 * Runs a command on its inputs, either directly in this process or in a pool of child processes.
 * For several inputs the command line is first split into one per input, with all conflicts
 * reported before any work starts. Each child then writes into two temporary files, which the
 * parent copies out in the order of the command line, whatever order the children end in. The exit
 * status is the highest of all inputs, and the progress line is erased before anything else is
 * printed.
 */
#include "tools/BatchRun.h"

#include "tools/Diagnostics.h"
#include "tools/InputFile.h"
#include "tools/ProgressLine.h"
#include "tools/ToolErrors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mxfxml {

namespace {

const char* const jobsOption = "jobs";
const char* const outputDirectoryOption = "output-dir";
constexpr std::size_t maximumJobs = 256;
// Inputs that may be finished but not yet printed, each holding two temporary files:
// bounds the open files when an early input takes long.
constexpr std::size_t maximumPending = 256;
// The pause between two looks for an ended child while the progress line is drawn, and so about
// the longest delay before its end is noticed.
constexpr std::chrono::milliseconds pollInterval{20};

std::size_t jobsOf(const Arguments& arguments) {
    const auto value = arguments.value(jobsOption);
    if (!value)
        return 1;
    std::size_t jobs = 0;
    std::size_t used = 0;
    try {
        // Text without a leading number, or a number too large for the type, throws; zero in
        // `used` then sends it to the same message as the other bad values.
        jobs = std::stoul(*value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Comparing `used` with the length rejects trailing text: "4x" parses as 4 with one of two
    // characters used. "-1" wraps to a huge number and fails the upper limit.
    if (used == 0 || used != value->size() || jobs < 1 || jobs > maximumJobs)
        throw UsageError("--jobs: '" + *value + "' is not a whole number from 1 to " +
                         std::to_string(maximumJobs));
    return jobs;
}

// The command line of each input, with its output file under --output-dir.
std::vector<Arguments> planInputs(const Command& command, const Arguments& arguments) {
    const std::vector<std::string>& inputs = arguments.positionals();
    std::size_t standardInputs = 0;
    for (const std::string& input : inputs)
        standardInputs += isStandardStream(input) ? 1 : 0;
    if (standardInputs > 1)
        throw UsageError("standard input (-) can be read only once");

    const ManyInputs& many = command.manyInputs;
    const auto folder =
        many.outputOption.empty() ? std::nullopt : arguments.value(outputDirectoryOption);
    // A single input may do without the folder, since the command's own output option or default
    // serves it.
    if (!many.outputOption.empty() && !folder && inputs.size() > 1)
        throw UsageError("several inputs need --output-dir DIR (-O) to write their " +
                         many.outputExtension + " files into");
    if (folder && arguments.value(many.outputOption))
        throw UsageError("--" + many.outputOption + " and --output-dir exclude each other");

    std::vector<Arguments> planned;
    std::map<std::filesystem::path, std::string> writers;
    for (const std::string& input : inputs) {
        Arguments one = arguments.forInput(input);
        if (folder) {
            if (isStandardStream(input))
                throw UsageError("standard input has no file name to write under --output-dir; "
                                 "use --" +
                                 many.outputOption);
            // Only the folder part and the last extension are dropped: with folder "out" and
            // extension ".xml", "in/a.b.mxf" becomes "out/a.b.xml".
            const std::filesystem::path target =
                std::filesystem::path(*folder) /
                std::filesystem::path(input).stem().concat(many.outputExtension);
            // x/a.mxf and y/a.mxf would both become out/a.xml, and the later would overwrite the
            // earlier. The map remembers which input claimed a target, so the message can name
            // both.
            const auto [previous, added] = writers.emplace(target.lexically_normal(), input);
            if (!added)
                throw UsageError(previous->second + " and " + input + " would both write " +
                                 target.string());
            one = one.withValue(many.outputOption, target.string());
        }
        planned.push_back(std::move(one));
    }
    // Created only after every input has passed, so a usage error leaves no folder behind. A
    // folder that exists already is no error.
    if (folder) {
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (error)
            throw FileError(*folder, "cannot create the folder: " + error.message());
    }
    return planned;
}

// Headings tell apart the outputs that share standard output, so they are left out for a single
// input, for commands that write files, and when the command's flag turns them off.
bool headed(const Command& command, const Arguments& arguments) {
    const ManyInputs& many = command.manyInputs;
    return arguments.positionals().size() > 1 && many.outputOption.empty() &&
           (many.headinglessFlag.empty() || !arguments.flag(many.headinglessFlag));
}

void reportDone(const Arguments& one, const std::string& outputOption, int status, double seconds) {
    // The cast drops the fraction: 1.2345 seconds are reported as 1234 ms.
    const std::string time = std::to_string(static_cast<long long>(seconds * 1000)) + " ms";
    if (status != 0)
        detail(one.input(), "failed (exit status " + std::to_string(status) + ") after " + time);
    else if (!outputOption.empty() && one.value(outputOption))
        detail(one.input(), "wrote " + *one.value(outputOption) + " in " + time);
    else
        detail(one.input(), "done in " + time);
}

int runInThisProcess(const Command& command, const Arguments& one, const InputRunner& runOne,
                     std::ostream& err) {
    // Collects the messages while the progress line is drawn on `err`, so the two do not mix. An
    // empty report is not copied, because inserting an empty buffer would set the failure bit of
    // `err`.
    std::stringstream report;
    int status = 0;
    double seconds = 0;
    {
        // The inner block ends the ticker first and then the line, in reverse order of
        // declaration, before the report is written to the same stream.
        ProgressLine line(err);
        std::optional<ProgressTicker> ticker;
        if (line.enabled())
            ticker.emplace(line, [&] {
                return "mxfxml: " + command.name + ": " + one.input() + ": working, " +
                       elapsedText(line.elapsedSeconds());
            });
        status = runOne(one, report);
        seconds = line.elapsedSeconds();
    }
    // Copied through the buffer, not as a string: the report may be of running out of
    // memory.
    if (report.tellp() > 0)
        err << report.rdbuf();
    err << std::flush;
    reportDone(one, command.manyInputs.outputOption, status, seconds);
    return status;
}

// Closing a file from tmpfile() also deletes it, so dropping the pointer is all the cleanup
// needed. unique_ptr does not call this for a null pointer.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TemporaryFile = std::unique_ptr<std::FILE, FileCloser>;

// One input run in a child process, its standard output and error in temporary files.
struct ChildRun {
    pid_t pid = -1;
    TemporaryFile out;
    TemporaryFile err;
    std::chrono::steady_clock::time_point start;
    double seconds = 0;
    int status = 0;
    // Also set for a run that never got a process, so that it is printed in its turn like the
    // others.
    bool finished = false;
    std::string failure; // why the child could not run or did not exit
};

[[noreturn]] void runAsChild(const Arguments& one, const InputRunner& runOne, ChildRun& run) {
    if (dup2(fileno(run.out.get()), STDOUT_FILENO) < 0 ||
        dup2(fileno(run.err.get()), STDERR_FILENO) < 0)
        _exit(1);
    // From here both streams end in the temporary files, so the messages can go to std::cerr
    // directly.
    const int status = runOne(one, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // _exit() skips the destructors and exit handlers copied from the parent, which must not run
    // twice. It flushes nothing either, hence the flushes above. The parent sees only the low
    // eight bits of the status.
    _exit(status);
}

// Leaves the run either with a live child or finished with a failure text; the caller tells the
// two apart by `finished`.
void start(const Arguments& one, const InputRunner& runOne, ChildRun& run) {
    run.start = std::chrono::steady_clock::now();
    run.out.reset(std::tmpfile());
    run.err.reset(std::tmpfile());
    if (!run.out || !run.err) {
        run.failure = systemErrorMessage("cannot create a temporary file");
        run.finished = true;
        return;
    }
    // What this process buffered must not be written a second time by the child.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    run.pid = fork();
    if (run.pid == 0)
        runAsChild(one, runOne, run);
    if (run.pid < 0) {
        run.failure = systemErrorMessage("cannot start a process");
        run.finished = true;
    }
}

void finish(ChildRun& run, int waitStatus) {
    run.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
    run.finished = true;
    // Exit status 2 is stored as it is. A child ended by signal 9 keeps status 0 here, but its
    // failure text makes print() count it as 1.
    if (WIFEXITED(waitStatus)) {
        run.status = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        run.failure = "stopped by signal " + std::to_string(WTERMSIG(waitStatus)) + " (" +
                      strsignal(WTERMSIG(waitStatus)) + ")";
    }
}

void copyFile(std::FILE* file, std::ostream& to) {
    if (file == nullptr)
        return;
    // The child wrote through a duplicate of this descriptor, which shares the file position, so
    // it stands at the end of the output.
    std::rewind(file);
    char chunk[1 << 16];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        to.write(chunk, static_cast<std::streamsize>(count));
    to.flush();
}

// Keeps up to `jobs` children running and prints their results in input order. Every started input
// is either running or done, so next_ equals running_ + done_, and printed_ never passes done_.
// The command, the inputs, the runner and the stream are held by reference and must outlive the
// pool.
class ChildPool {
public:
    ChildPool(const Command& command, const std::vector<Arguments>& inputs,
              const InputRunner& runOne, std::ostream& err, bool headed)
        : command_(command), inputs_(inputs), runOne_(runOne), err_(err), headed_(headed),
          runs_(inputs.size()), progress_(err) {}

    int run(std::size_t jobs) {
        // Four inputs per job, but at most maximumPending and never fewer than the jobs: 4 jobs
        // give 16, 100 jobs give 256. With a window of 16, a slow first input lets 15 more start
        // before the pool waits for it.
        const std::size_t window = std::max(jobs, std::min(4 * jobs, maximumPending));
        while (printed_ < inputs_.size()) {
            while (running_ < jobs && next_ < inputs_.size() && next_ < printed_ + window)
                startNext();
            // Printing comes before waiting because an input that could not start is finished
            // already. With no child running, this prints everything started so far, and the next
            // round can start more.
            printFinished();
            if (running_ > 0)
                reapOne();
        }
        progress_.erase();
        if (failed_ > 0)
            err_ << "mxfxml: " << command_.name << ": " << failed_ << " of " << inputs_.size()
                 << " inputs failed\n"
                 << std::flush;
        return highestStatus_;
    }

private:
    void startNext() {
        ChildRun& run = runs_[next_];
        start(inputs_[next_], runOne_, run);
        ++next_;
        if (run.finished)
            ++done_;
        else
            ++running_;
    }

    // Waits for a child to end, redrawing the progress line meanwhile.
    void reapOne() {
        int waitStatus = 0;
        pid_t pid = 0;
        for (;;) {
            // Without a progress line the call blocks until a child ends. With one it returns 0 at
            // once while all are still running, which leaves time to redraw.
            pid = waitpid(-1, &waitStatus, progress_.enabled() ? WNOHANG : 0);
            if (pid > 0)
                break;
            // An interrupted wait is simply repeated; any other error means that no further result
            // can be collected.
            if (pid < 0 && errno != EINTR) {
                abandonRunning();
                return;
            }
            if (pid == 0) {
                progress_.show(progressText());
                std::this_thread::sleep_for(pollInterval);
            }
        }
        for (ChildRun& run : runs_) {
            // The system may give the number of a reaped child to a later one, so finished runs
            // must not match.
            if (run.pid == pid && !run.finished) {
                finish(run, waitStatus);
                --running_;
                ++done_;
                return;
            }
        }
    }

    // Marks the children this process can no longer wait for as failed.
    void abandonRunning() {
        const std::string reason = systemErrorMessage("cannot wait for its process");
        for (ChildRun& run : runs_) {
            // Inputs not started yet have pid -1 and are left alone; the main loop still starts
            // them.
            if (run.pid > 0 && !run.finished) {
                run.finished = true;
                run.failure = reason;
                ++done_;
            }
        }
        running_ = 0;
    }

    void printFinished() {
        // Stops at the first unfinished input: with 0 and 2 done and 1 running, only 0 is printed,
        // and 2 waits for 1.
        while (printed_ < inputs_.size() && runs_[printed_].finished) {
            progress_.erase();
            print(printed_);
            ++printed_;
        }
    }

    void print(std::size_t index) {
        ChildRun& run = runs_[index];
        const Arguments& one = inputs_[index];
        if (headed_)
            std::cout << (index == 0 ? "" : "\n") << "==> " << one.input() << " <==\n";
        // Standard output is copied and flushed first, so an input's heading and output come
        // before its messages.
        copyFile(run.out.get(), std::cout);
        copyFile(run.err.get(), err_);
        int status = run.status;
        if (!run.failure.empty()) {
            err_ << "mxfxml: " << one.input() << ": " << run.failure << '\n' << std::flush;
            status = 1;
        }
        // Closes both files now rather than with the pool, which is what lets the window limit the
        // number of open files.
        run.out.reset();
        run.err.reset();
        reportDone(one, command_.manyInputs.outputOption, status, run.seconds);
        if (status != 0)
            ++failed_;
        highestStatus_ = std::max(highestStatus_, status);
    }

    std::string progressText() const {
        std::string text = "mxfxml: " + command_.name + ": " + std::to_string(done_) + " of " +
                           std::to_string(inputs_.size()) + " inputs done";
        // Failures are counted on printing, so this number can lag behind the inputs done.
        if (failed_ > 0)
            text += ", " + std::to_string(failed_) + " failed";
        return text + ", " + elapsedText(progress_.elapsedSeconds());
    }

    const Command& command_;
    const std::vector<Arguments>& inputs_;
    const InputRunner& runOne_;
    std::ostream& err_;
    bool headed_;
    std::vector<ChildRun> runs_;
    ProgressLine progress_;
    std::size_t next_ = 0;
    std::size_t running_ = 0;
    std::size_t done_ = 0;
    std::size_t printed_ = 0;
    std::size_t failed_ = 0;
    int highestStatus_ = 0;
};

} // namespace

std::vector<OptionSpec> manyInputsOptions(const ManyInputs& many) {
    std::vector<OptionSpec> options{{jobsOption,
                                     'j',
                                     "N",
                                     "work on N inputs at a time, each in a process of its own",
                                     false,
                                     {}}};
    // planInputs() asks for the folder under this same condition, because looking up an undeclared
    // option is an assertion failure.
    if (!many.outputOption.empty())
        options.push_back({outputDirectoryOption,
                           'O',
                           "DIR",
                           "write the output of each input to DIR/NAME" + many.outputExtension +
                               ", NAME being the input's file name without its extension "
                               "(needed with several inputs)",
                           false,
                           {}});
    return options;
}

int runInputs(const Command& command, const Arguments& arguments, const InputRunner& runOne,
              std::ostream& err) {
    if (!command.manyInputs.accepted)
        return runInThisProcess(command, arguments, runOne, err);
    // Read before planning, so that a bad --jobs is reported before the output folder is created.
    const std::size_t jobs = jobsOf(arguments);
    const std::vector<Arguments> inputs = planInputs(command, arguments);
    // One input needs no child process, whatever --jobs says, and its output appears without
    // passing through a temporary file.
    if (inputs.size() == 1)
        return runInThisProcess(command, inputs.front(), runOne, err);
    return ChildPool(command, inputs, runOne, err, headed(command, arguments)).run(jobs);
}

} // namespace mxfxml
