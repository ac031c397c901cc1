/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status and output.
 * Output goes to files in a scratch folder rather than through pipes, so a child that prints much
 * cannot block on a full pipe.
 */
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace mxfxml::testing {

ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& standardInput) {
    const ScratchFolder capture;
    const std::string outPath = capture.path("out");
    const std::string errPath = capture.path("err");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, 0, standardInput.empty() ? "/dev/null" : standardInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Holds pointers into the strings of `words`, which must not change until the spawn is done.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    ToolRun run;
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // Marks the test as failed and returns a status of -1 with empty output.
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    // A child ended by a signal keeps the status -1.
    if (WIFEXITED(waitStatus))
        run.status = WEXITSTATUS(waitStatus);
    // Read while `capture` is still in scope.
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

ToolRun runTool(const std::vector<std::string>& arguments, const std::string& standardInput) {
    return runProgram(MXFXML_EXECUTABLE, arguments, standardInput);
}

} // namespace mxfxml::testing
