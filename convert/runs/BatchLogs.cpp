/*
 * Compares the logs and KML files of a batch by file identity, so that two paths to one file count
 * as the same. Both entry points turn paths into identities, collect them in a FilesByIdentity
 * under their index in the argument list, and use the index that Find returns to name the other
 * file in the message. BatchRefusals collects all logs and all KML files before it judges one,
 * since a conflict may lie later in the batch. RepeatedLog needs one pass and stops at its first
 * match.
 */
#include "convert/runs/BatchLogs.h"

#include <map>
#include <optional>
#include <utility>

#include "convert/runs/FileNames.h"
#include "convert/runs/RunRequest.h"
#include "platform/kernel/DocumentFile.h"

namespace convert {

namespace {

// `stream` matters only for the path "-", which has no file name to look up. A file that cannot be
// identified gives nullopt, and the callers then leave it out of the comparison.
std::optional<kernel::FileIdentity> IdentityOf(const std::string& path, DWORD stream) {
    kernel::FileIdentity identity;
    const bool known = path == kStandardStream ? kernel::IdentityOfStandardStream(stream, identity)
                                               : kernel::IdentityOfPath(path.c_str(), identity);
    return known ? std::optional(identity) : std::nullopt;
}

// The files of a batch by their index, each with where it stands in the batch.
class FilesByIdentity {
public:
    void Add(const kernel::FileIdentity& identity, std::size_t place) {
        // The index pair only narrows the search: files that share it sit in one list, and
        // SameFile decides between them.
        m_files[{identity.indexHigh, identity.indexLow}].emplace_back(identity, place);
    }
    // The first place other than `notAt` that holds the same file, before `before`.
    std::optional<std::size_t> Find(const kernel::FileIdentity& identity, std::size_t notAt,
                                    std::size_t before = SIZE_MAX) const {
        const auto found = m_files.find({identity.indexHigh, identity.indexLow});
        if (found == m_files.end()) {
            return std::nullopt;
        }
        // Places were added in ascending order, so the first match is also the lowest place.
        for (const auto& [other, place] : found->second) {
            if (place != notAt && place < before && kernel::SameFile(identity, other)) {
                return place;
            }
        }
        return std::nullopt;
    }

private:
    std::map<std::pair<std::uint64_t, std::uint64_t>,
             std::vector<std::pair<kernel::FileIdentity, std::size_t>>>
        m_files;
};

std::string LogName(const std::string& log) {
    return log == kStandardStream ? kStandardInputName : EscapedName(log);
}

std::string KmlName(const std::string& kml) {
    return kml == kStandardStream ? kStandardOutputName : EscapedName(kml);
}

}  // namespace

std::vector<std::string> BatchRefusals(const std::vector<std::string>& logs,
                                       const std::vector<std::string>& kmlFiles) {
    std::vector<std::string> refusals(kmlFiles.size());
    // With fewer than two logs there is no other log to collide with, so every refusal stays empty
    // and no file is looked up.
    if (logs.size() < 2) {
        return refusals;
    }
    FilesByIdentity logFiles;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        if (const auto identity = IdentityOf(logs[i], STD_INPUT_HANDLE)) {
            logFiles.Add(*identity, i);
        }
    }
    FilesByIdentity documents;
    std::vector<std::optional<kernel::FileIdentity>> kmlIdentities;
    for (std::size_t i = 0; i < kmlFiles.size(); ++i) {
        // An unidentified file is pushed too, as nullopt, so that kmlIdentities keeps the indexes
        // of kmlFiles.
        kmlIdentities.push_back(IdentityOf(kmlFiles[i], STD_OUTPUT_HANDLE));
        if (kmlIdentities.back()) {
            documents.Add(*kmlIdentities.back(), i);
        }
    }
    for (std::size_t i = 0; i < kmlFiles.size(); ++i) {
        if (!kmlIdentities[i]) {
            continue;
        }
        const std::string kml = KmlName(kmlFiles[i]);
        // Place i is passed over, as it is this document's own log. For logs a and b with KML
        // files b and c, i = 0 finds log 1, and a is refused because converting it would write
        // over b.
        if (const auto log = logFiles.Find(*kmlIdentities[i], i)) {
            // The other log's name once, where the KML file's own name is that very text.
            const std::string other = LogName(logs[*log]);
            refusals[i] = other == kml ? "not converted: its KML file " + kml +
                                             " is another log of this batch"
                                       : "not converted: its KML file " + kml + " is " + other +
                                             ", another log of this batch";
            continue;
        }
        // Searching only below i refuses the later of two documents and lets the earlier one keep
        // the file.
        const auto earlier = documents.Find(*kmlIdentities[i], i, i);
        if (earlier && (kmlFiles[i] == kStandardStream || kmlFiles[*earlier] == kStandardStream)) {
            refusals[i] = "not converted: its KML file " + kml + " is " +
                          KmlName(kmlFiles[*earlier]) + ", the KML file of " +
                          LogName(logs[*earlier]) + " before it in this batch";
        }
    }
    return refusals;
}

std::optional<std::string> RepeatedLog(const std::vector<std::string>& logs) {
    FilesByIdentity files;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const auto identity = IdentityOf(logs[i], STD_INPUT_HANDLE);
        if (!identity) {
            continue;
        }
        // The search comes before the Add, so a log never meets itself: for a, b, a the third
        // finds place 0.
        if (const auto earlier = files.Find(*identity, i)) {
            const std::string first = LogName(logs[*earlier]);
            const std::string second = LogName(logs[i]);
            return "--merge reads each log once: " +
                   (first == second ? first + " is given twice"
                                    : first + " and " + second + " are the same log");
        }
        files.Add(*identity, i);
    }
    return std::nullopt;
}

}  // namespace convert
