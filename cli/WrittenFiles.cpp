#include "cli/WrittenFiles.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "cli/ArgumentParser.h"
#include "convert/runs/DocumentFiles.h"
#include "platform/kernel/DocumentFile.h"

namespace cli {

namespace {

enum class Role { Log, Document, NetworkLink };

struct RunFile {
    std::string path;
    Role role;
    std::string named;  // as a message names it
    kernel::TargetIdentity identity;
};

std::string Quoted(const std::string& path) {
    std::string quoted = Shown(path);
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    return quoted;
}

// What tells files apart quickly; SameTarget decides among those that share it.
using Key = std::tuple<bool, std::uint64_t, std::uint64_t, std::string>;

Key KeyOf(const kernel::TargetIdentity& identity) {
    return {identity.exists, identity.file.indexHigh, identity.file.indexLow, identity.name};
}

}  // namespace

std::optional<std::string> FilesInTheWay(const Options& options) {
    std::vector<RunFile> files;
    const bool batch = options.logs.size() > 1;
    for (const std::string& log : options.logs) {
        if (log != kStandardStream && !options.follow.gpsd) {
            files.push_back({log, Role::Log, "the log " + Quoted(log), {}});
        }
    }
    // A merge writes one document of every log.
    const std::size_t documents =
        options.merge ? std::min<std::size_t>(1, options.logs.size()) : options.logs.size();
    for (std::size_t i = 0; i < documents; ++i) {
        const std::string& log = options.logs[i];
        const std::string kml = convert::DocumentFileOf(options, log);
        if (kml != kStandardStream && !options.document.discard) {
            files.push_back({kml,
                             Role::Document,
                             "the document " + Quoted(kml) +
                                 (batch && !options.merge ? " of " + Quoted(log) : ""),
                             {}});
        }
    }
    if (options.follow.networkLink) {
        const std::string& link = *options.follow.networkLink;
        files.push_back({link, Role::NetworkLink, "the network link " + Quoted(link), {}});
    }
    // The files by identity, each looked at against those before it: n log n for a batch.
    std::map<Key, std::vector<std::size_t>> seen;
    for (std::size_t i = 0; i < files.size(); ++i) {
        RunFile& file = files[i];
        if (file.role != Role::Log && kernel::IsReservedDeviceName(file.path)) {
            return file.named +
                   " is the name of a device, which the system opens in place of "
                   "a file: give a file's name";
        }
        if (!kernel::IdentityOfTarget(file.path.c_str(), file.identity)) {
            continue;
        }
        std::vector<std::size_t>& same = seen[KeyOf(file.identity)];
        for (const std::size_t before : same) {
            const RunFile& other = files[before];
            // Two logs that are one file are only read twice; a document named as its one log
            // is the Convert command's to refuse.
            const bool bothRead = file.role == Role::Log;
            const bool commandSays = !batch && !options.merge && file.role == Role::Document &&
                                     other.role == Role::Log && file.path == other.path;
            if (!bothRead && !commandSays && kernel::SameTarget(file.identity, other.identity)) {
                return file.named + " is " + other.named + ": give each file a name of its own";
            }
        }
        same.push_back(i);
    }
    return std::nullopt;
}

}  // namespace cli
