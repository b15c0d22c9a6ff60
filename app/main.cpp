// The program's entry: the class library's, which finds theApp and runs it.

#include <csignal>

#include "platform/kernel/ProcessApi.h"
#include "platform/mfc/CWinApp.h"

int main(int argc, char** argv) {
    // No file that the dialog opens can take the place of a stream it was started without.
    kernel::HoldClosedStandardStreams();
#if !defined(_WIN32)
    // A file-size limit (ulimit -f) fails the write that crosses it, shown as an error, instead
    // of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A pipe whose reader has gone fails the write, shown as an error, instead of ending it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return AfxWinMain(argc, argv);
}
