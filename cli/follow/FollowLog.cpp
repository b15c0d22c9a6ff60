/*
 * Opens the source that a follow reads, trying gpsd first, then standard input, then the log's
 * path by its kind. The caller owns what is returned.
 */
#include "cli/follow/FollowLog.h"

#include <optional>

#include "cli/EscapedName.h"
#include "cli/follow/FollowMessages.h"
#include "platform/kernel/DocumentFile.h"

namespace cli {

std::unique_ptr<kernel::LiveLog> OpenLog(const Options& options, const std::string& kml,
                                         const std::string& prefix, std::string& gpsdWhy,
                                         bool& serial) {
    const FollowChoice& follow = options.follow;
    const std::string& log = options.logs.front();
    if (follow.gpsd) {
        std::unique_ptr<kernel::LiveLog> connection =
            kernel::ConnectGpsd(follow.gpsd->host, follow.gpsd->port, gpsdWhy);
        if (!connection) {
            Print(prefix, "cannot connect to gpsd at " + follow.gpsd->host + ":" +
                              follow.gpsd->port + ": " + gpsdWhy);
        }
        return connection;
    }
    if (log == kStandardStream) {
        return kernel::StandardInputStream();
    }
    // Tested before the kind is asked for, so that a folder gets its own message instead of the
    // system's error text.
    if (kernel::IsFolder(log.c_str())) {
        Print(prefix, kFolderNotLog);
        return nullptr;
    }
    std::unique_ptr<kernel::LiveLog> source;
    const std::optional<kernel::LiveKind> kind = kernel::KindOfLog(log.c_str());
    if (kind == kernel::LiveKind::File) {
        // The document would replace the very log it follows.
        kernel::FileIdentity logIdentity;
        // Identities are compared, not paths, so two spellings of one file are caught. If either
        // lookup fails, the check is passed over and the log is opened.
        kernel::FileIdentity kmlIdentity;
        if (kernel::IdentityOfPath(log.c_str(), logIdentity) &&
            kernel::IdentityOfPath(kml.c_str(), kmlIdentity) &&
            kernel::SameFile(logIdentity, kmlIdentity)) {
            Print(prefix, "Output file same as input file!");
            Print(prefix, "Please select a different output filename.");
            return nullptr;
        }
        source = kernel::FollowFile(log.c_str());
    } else if (kind) {
        // The other routes leave `serial` untouched, so the caller has to give it a value
        // beforehand.
        serial = *kind == kernel::LiveKind::Serial;
        source = kernel::OpenStream(log.c_str(), serial, follow.baud.value_or(0));
    }
    // A path with no kind arrives here too, with the source still null. The message reads the last
    // error, so no call that may change it can be put between the failure and this point.
    if (!source) {
        Print(prefix, SystemText(GetLastError()));
    }
    return source;
}

}  // namespace cli
