/*
 * Starts the real converter with posix_spawn, feeds and collects its standard streams, and turns
 * its exit into values a test can compare. Both runners queue the child's descriptor changes,
 * spawn, close the parent's copies of the child's ends, drain any output pipe or terminal, and
 * then wait. That order matters: the end of a pipe shows only once no copy of its writing end is
 * open, and a program blocked on a full buffer never exits. The helpers at the end filter captured
 * error text.
 */
#include "tests/support/ConvertProcess.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string_view>

extern char** environ;

namespace testing_support {

namespace {

// write() may accept only part of the bytes, so `done` advances by what was taken and the rest is
// offered again.
void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) {
            return;  // the program stopped reading; what it read is its input
        }
        done += static_cast<std::size_t>(put);
    }
}

std::vector<std::string> CommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> all = {OSTREL_CONVERT};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// The pointers borrow the strings' own buffers, so `all` must outlive the result and stay
// unchanged while it is in use. The closing null is how exec finds the end of the list.
std::vector<char*> Arguments(std::vector<std::string>& all) {
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

Outcome RunConvert(const TempDir& workDir, const std::vector<std::string>& args,
                   const Streams& streams) {
    std::vector<std::string> all = CommandLine(args);
    if (!streams.shellLimits.empty()) {
        // With limits "ulimit -n 64" the shell runs `ulimit -n 64 && exec "$0" "$@"`, where $0 is
        // the converter's path and $@ its arguments, so they need no quoting. exec replaces the
        // shell, which makes the exit status the converter's own. The insertion has to come before
        // Arguments takes its pointers.
        all.insert(all.begin(), {"/bin/sh", "-c", streams.shellLimits + " && exec \"$0\" \"$@\""});
    }
    const std::vector<char*> argv = Arguments(all);
    const std::string outPath = workDir.File(".stdout");
    const std::string errPath = workDir.File(".stderr");
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, so the directory change comes
    // before the opens below and leaves the test's own directory alone.
    posix_spawn_file_actions_addchdir_np(&actions, workDir.Path().c_str());
    if (streams.piped) {
        // O_CLOEXEC keeps the original descriptors out of the program; the dup2 copy on descriptor
        // 0 does not inherit the flag. Otherwise the program would hold the writing end of its own
        // input and never see its end.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return {};
        }
        if (streams.nonBlocking) {
            // The flag belongs to the open pipe end, so the child's copy on descriptor 0 has it
            // too. The writing end stays blocking, as WriteAll needs.
            fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    } else {
        const std::string input =
            streams.inputFile.empty() ? "/dev/null" : workDir.File(streams.inputFile);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    }
    int outputPipe[2] = {-1, -1};
    if (streams.outputClosed) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else if (streams.outputPiped) {
        if (pipe2(outputPipe, O_CLOEXEC) != 0) {
            return {};
        }
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    } else if (streams.outputPipeClosed) {
        if (pipe2(outputPipe, O_CLOEXEC) != 0) {
            return {};
        }
        // The reader goes before the program starts, so even its first write finds a broken pipe.
        close(outputPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    } else if (streams.appendOutputTo.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, workDir.File(streams.appendOutputTo).c_str(),
                                         O_WRONLY | O_APPEND, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    Outcome outcome;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (streams.outputPipeClosed || streams.outputPiped) {
        // While the parent still held this end, the read loop below would never get 0.
        close(outputPipe[1]);
    }
    std::string piped;
    if (streams.outputPiped) {
        char block[65536];
        // Zero is the end of the output; an interrupted read is tried again, and another error
        // ends the loop with what has arrived so far.
        for (ssize_t got = 0; (got = read(outputPipe[0], block, sizeof block)) != 0;) {
            if (got > 0) {
                piped.append(block, static_cast<std::size_t>(got));
            } else if (errno != EINTR) {
                break;
            }
        }
        close(outputPipe[0]);
    }
    if (streams.piped) {
        // Without the parent's copy of the reading end, a write fails once the program has gone,
        // instead of blocking on a full pipe.
        close(pipeEnds[0]);
        // A program that stops reading early must not kill the test with SIGPIPE.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        if (started) {
            WriteAll(pipeEnds[1], *streams.piped);
        }
        // Closing the writing end is what gives the program its end of input.
        close(pipeEnds[1]);
        std::signal(SIGPIPE, previous);
    }
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A program that calls exit(2) gives 2; one ended by a signal gives -1, the same value as
        // one that never started.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    outcome.out = streams.outputPiped ? piped : ReadBytes(outPath);
    outcome.err = ReadBytes(errPath);
    // Not every choice of streams creates this file; remove() returns false for a missing one
    // rather than throwing.
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return outcome;
}

TerminalRun RunConvertOnTerminal(const TempDir& dir, const std::vector<std::string>& args) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    TerminalRun run;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        return run;
    }
    std::vector<std::string> all = CommandLine(args);
    const std::vector<char*> argv = Arguments(all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    // openpty does not mark its descriptors close-on-exec, so the child must drop the master
    // explicitly.
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Left open here, the slave would keep the terminal alive after the program's exit and the
    // loop below would wait forever. This also ends the loop when the spawn failed.
    close(slave);
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got > 0) {
            run.terminal.append(chunk, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed its side
        }
    }
    close(master);
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

namespace {

// `err` without the lines that hold one of `notes`.
std::string WithoutNotes(const std::string& err, std::initializer_list<std::string_view> notes) {
    std::string kept;
    for (std::size_t from = 0; from < err.size();) {
        // `end` is one past the newline, or the text's length when the last line has none: for
        // "a\nbc" the pieces are [0, 2) and [2, 4). The loop does not run on empty text, so size()
        // - 1 cannot wrap around.
        const std::size_t end = std::min(err.find('\n', from), err.size() - 1) + 1;
        const std::string line = err.substr(from, end - from);
        if (std::none_of(notes.begin(), notes.end(), [&line](std::string_view note) {
                return line.find(note) != std::string::npos;
            })) {
            kept += line;
        }
        from = end;
    }
    return kept;
}

}  // namespace

std::string WithoutTrackNotes(const std::string& err) {
    return WithoutNotes(err, {": the fixes carry ", ": the track: "});
}

std::string WithoutStatisticsNote(const std::string& err) {
    return WithoutNotes(err, {": the track: "});
}

}  // namespace testing_support
