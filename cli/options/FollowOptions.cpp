/*
 * Takes the options of a follow and decides whether they make sense together. The option functions
 * judge their own value alone and store it in options.follow; ChooseFollow judges the combination,
 * so it must run once the options and logs are all known. It also passes each log to
 * GpsdAddressOf, and an address found there turns the follow on without --follow.
 */
#include "cli/options/OptionGroups.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/options/OptionValues.h"
#include "platform/kernel/LiveLog.h"

namespace cli {

namespace {

// In seconds. The same limit is written out in the help and in the error message of --refresh,
// which must change with it.
constexpr double kLongestRefresh = 86400;

}  // namespace

std::vector<OptionRecord> FollowOptions(Options& options) {
    return {
        {"follow", 'f', "",
         "keep reading LOG as it grows (a file, as tail -F does; a\n"
         "serial device; a gpsd://HOST[:PORT]) and write the\n"
         "whole document again as new fixes come, until Ctrl+C",
         Flag(options.follow.follow)},
        {"refresh", 0, "SECONDS",
         "with --follow, how often the document is written again\n"
         "at most: 0.2 to 86400 (a day), default 2",
         [&options](const std::string& value) -> std::optional<std::string> {
             // The "s" is added so that TakeMeasure can read a bare number: "2.5" is passed as
             // "2.5s", with a factor of 1.
             const std::optional<double> seconds = TakeMeasure(value + "s", {{"s", 1}});
             if (!seconds || *seconds < 0.2 || *seconds > kLongestRefresh) {
                 return "invalid --refresh '" + Shown(value) +
                        "': a number of seconds from 0.2 to 86400 (a day)";
             }
             options.follow.refreshSeconds = seconds;
             return std::nullopt;
         }},
        {"network-link", 0, "FILE",
         "with --follow, also write FILE: a KML document whose\n"
         "network link a viewer refreshes every --refresh seconds",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return std::string("--network-link needs the name of a KML file");
             }
             options.follow.networkLink = value;
             return std::nullopt;
         }},
        {"fly-to", 0, "", "with --network-link, the viewer flies to the track at each refresh",
         Flag(options.follow.flyTo)},
        {"baud", 0, "RATE",
         "with --follow of a serial device, its line speed:\n"
         "4800, 9600, 38400, 115200...; default: as it is set",
         [&options](const std::string& value) -> std::optional<std::string> {
             std::uint32_t baud = 0;
             // A whole number is not enough: it must also be a speed that IsLineSpeed accepts.
             if (!TakeWholeNumber(value, baud) || !kernel::IsLineSpeed(baud)) {
                 return "invalid --baud '" + Shown(value) +
                        "': a line speed such as 4800, 9600, 38400 or 115200";
             }
             options.follow.baud = baud;
             return std::nullopt;
         }},
    };
}

// A follow takes one log into one named file; its own options need it.
std::optional<std::string> ChooseFollow(Options& options) {
    FollowChoice& follow = options.follow;
    for (const std::string& log : options.logs) {
        std::string error;
        if (std::optional<GpsdAddress> gpsd = GpsdAddressOf(log, error)) {
            follow.gpsd = std::move(gpsd);
            follow.follow = true;
        } else if (!error.empty()) {
            return error;
        }
    }
    // This holds without --follow too. The default output is the log's name with an extension
    // added, which for a device would be a file beside the device itself.
    if (!options.output) {
        for (const std::string& log : options.logs) {
            if (log != kStandardStream && !follow.gpsd &&
                kernel::KindOfLog(log.c_str()) == kernel::LiveKind::Serial) {
                return "the log '" + Shown(log) + "' is a device: give --output, the file to write";
            }
        }
    }
    if (!follow.follow) {
        const char* const given = follow.refreshSeconds ? "--refresh"
                                  : follow.networkLink  ? "--network-link"
                                  : follow.flyTo        ? "--fly-to"
                                  : follow.baud         ? "--baud"
                                                        : nullptr;
        if (given != nullptr) {
            return std::string(given) + " is for --follow, which is not given";
        }
        return std::nullopt;
    }
    // This comes before the checks that use logs.front(), so that the front log is the only one
    // they need to judge.
    if (options.logs.size() > 1) {
        return std::string("--follow takes one LOG only");
    }
    // A spike is known only by the fix after it, which a follow writes before it comes.
    if (options.document.filter.maxSpeed) {
        return std::string("--max-speed is for a whole log, not for --follow");
    }
    if (!options.output && (follow.gpsd || options.logs.front() == kStandardStream)) {
        return std::string("--follow of ") + (follow.gpsd ? "gpsd" : "standard input") +
               " needs --output, the file to write";
    }
    if (options.output && *options.output == kStandardStream) {
        return std::string("--follow writes a file again and again, not standard output");
    }
    if (follow.flyTo && !follow.networkLink) {
        return std::string("--fly-to is for --network-link, which is not given");
    }
    // Gpsd and standard input are ruled out first, so KindOfLog is asked only about a path.
    if (follow.baud &&
        (follow.gpsd || options.logs.front() == kStandardStream ||
         kernel::KindOfLog(options.logs.front().c_str()) != kernel::LiveKind::Serial)) {
        return "--baud is for a serial device, which '" + Shown(options.logs.front()) + "' is not";
    }
    return std::nullopt;
}

std::optional<GpsdAddress> GpsdAddressOf(const std::string& log, std::string& error) {
    constexpr std::string_view kScheme = "gpsd://";
    // Only the log's letters are lowered, so kScheme must stay in small letters.
    if (log.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), log.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        return std::nullopt;
    }
    std::string rest = log.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    GpsdAddress address;
    // An IPv6 address is written in brackets, as in a URL.
    std::size_t hostEnd = rest.size();
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos || (close + 1 < rest.size() && rest[close + 1] != ':')) {
            error = "invalid gpsd address '" + Shown(log) + "': gpsd://HOST[:PORT]";
            return std::nullopt;
        }
        address.host = rest.substr(1, close - 1);
        hostEnd = close + 1;
    } else {
        // Without a colon, rfind gives npos and min turns it into the full length, so the whole
        // rest is the host. "::1" splits at its last colon and leaves ":", which the next test
        // refuses.
        hostEnd = std::min(rest.rfind(':'), rest.size());
        address.host = rest.substr(0, hostEnd);
        if (address.host.find(':') != std::string::npos) {
            error = "invalid gpsd address '" + Shown(log) +
                    "': an IPv6 address goes in brackets, as in gpsd://[::1]:2947";
            return std::nullopt;
        }
    }
    if (address.host.empty()) {
        address.host = "localhost";
    }
    // What follows the host is nothing, or ":" and the port.
    const bool hasPort = hostEnd < rest.size();
    const std::string port = hasPort ? rest.substr(hostEnd + 1) : "";
    unsigned number = 0;
    if (hasPort) {
        if (!TakeWholeNumber(port, number) || number == 0 || number > 65535) {
            error =
                "invalid gpsd address '" + Shown(log) + "': the port is a number from 1 to 65535";
            return std::nullopt;
        }
        // Without a port in the log, address.port keeps the value GpsdAddress starts with.
        address.port = std::to_string(number);
    }
    if (address.host.find_first_of("/?#@ ") != std::string::npos) {
        error = "invalid gpsd address '" + Shown(log) + "': gpsd://HOST[:PORT]";
        return std::nullopt;
    }
    return address;
}

}  // namespace cli
