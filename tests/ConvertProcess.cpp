/*
 * Runs the converter as a child process in a test's directory and returns its exit code and
 * output. The standard streams are files rather than pipes, so the child cannot block on a full
 * pipe while the parent waits for it to end.
 */
#include "tests/ConvertProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

extern char** environ;

namespace testing_support {

Outcome RunConvert(const TempDir& workDir, const std::vector<std::string>& args,
                   const std::optional<std::string>& input) {
    std::vector<std::string> all = {OSTREL_CONVERT};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings inside `all`, so it must be complete before this loop and
    // stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string inPath = workDir.File(".stdin");
    const std::string outPath = workDir.File(".stdout");
    const std::string errPath = workDir.File(".stderr");
    WriteBytes(inPath, input.value_or(""));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.Path().c_str());
    // No input means /dev/null, while an empty string means an empty file.
    posix_spawn_file_actions_addopen(&actions, 0, input ? inPath.c_str() : "/dev/null", O_RDONLY,
                                     0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status and is reported as -1.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = ReadBytes(outPath);
    outcome.err = ReadBytes(errPath);
    for (const auto& path : {inPath, outPath, errPath}) {
        std::filesystem::remove(path);
    }
    return outcome;
}

}  // namespace testing_support
