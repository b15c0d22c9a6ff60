/*
 * Picks the source that a follow reads: gpsd if chosen, then standard input, then whatever kind
 * the log's name turns out to be. A folder, or a log that is also the output document, is refused
 * before anything is opened. Where gpsd or a named log gives no source, the caller is told here,
 * so a null result needs no second message.
 */
#include "convert/runs/follow/FollowLog.h"

#include <optional>

#include "convert/runs/FileNames.h"
#include "convert/runs/RunParts.h"
#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/FileApi.h"

namespace convert {

std::unique_ptr<kernel::LiveLog> OpenLog(const RunRequest& request, const std::string& kml,
                                         const std::string& name, RunCaller& caller,
                                         std::string& gpsdWhy, bool& serial) {
    const FollowChoice& follow = request.follow;
    // There must be at least one log in the request, even for gpsd.
    const std::string& log = request.logs.front();
    if (follow.gpsd) {
        // The connection fills in gpsdWhy when it ends, so that string must outlive it.
        std::unique_ptr<kernel::LiveLog> connection =
            kernel::ConnectGpsd(follow.gpsd->host, follow.gpsd->port, gpsdWhy);
        if (!connection) {
            caller.Say(Failure(name, "cannot connect to gpsd at " + follow.gpsd->host + ":" +
                                         follow.gpsd->port + ": " + gpsdWhy));
        }
        return connection;
    }
    if (log == kStandardStream) {
        return kernel::StandardInputStream();
    }
    if (kernel::IsFolder(log.c_str())) {
        caller.Say(Failure(name, kFolderNotLog));
        return nullptr;
    }
    std::unique_ptr<kernel::LiveLog> source;
    const std::optional<kernel::LiveKind> kind = kernel::KindOfLog(log.c_str());
    if (kind == kernel::LiveKind::File) {
        // The document would replace the very log it follows.
        kernel::FileIdentity logIdentity;
        kernel::FileIdentity kmlIdentity;
        // Compares the files themselves, so two different names for one file are caught too. If
        // either identity cannot be had, the follow goes on.
        if (kernel::IdentityOfPath(log.c_str(), logIdentity) &&
            kernel::IdentityOfPath(kml.c_str(), kmlIdentity) &&
            kernel::SameFile(logIdentity, kmlIdentity)) {
            caller.Say(Failure(
                name,
                "Output file same as input file!\nPlease select a different output filename."));
            return nullptr;
        }
        source = kernel::FollowFile(log.c_str());
    } else if (kind) {
        serial = *kind == kernel::LiveKind::Serial;
        source = kernel::OpenStream(log.c_str(), serial, follow.baud.value_or(0));
    }
    // Also reached when the log's kind could not be told, since source is then still null.
    if (!source) {
        caller.Say(SystemFailure(name, GetLastError()));
    }
    return source;
}

}  // namespace convert
