#include "convert/documents/NetworkLinkDocument.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace convert {

namespace {

// A path's characters as a URL carries them: unreserved ones and the separators as they are,
// every other byte of its UTF-8 as %XX.
std::string PercentEncoded(const std::string& path) {
    std::string url;
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':') {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

// The program's paths are UTF-8 on both systems: a path made from them, and its text, say so,
// where the narrow forms would go through Windows' code page.
std::filesystem::path PathOf(const std::string& text) {
    std::string_view path = text;
    // A URL has no room for Windows' prefixes of long paths and devices.
    if (path.starts_with("\\\\?\\UNC\\")) {
        return PathOf("\\\\" + std::string(path.substr(8)));
    }
    if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) {
        path.remove_prefix(4);
    }
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string LinkTo(const std::string& linkFile, const std::string& document) {
    namespace fs = std::filesystem;
    const fs::path link = fs::weakly_canonical(fs::absolute(PathOf(linkFile)));
    const fs::path target = fs::weakly_canonical(fs::absolute(PathOf(document)));
    if (link.parent_path() == target.parent_path()) {
        // A name that begins like a URL's scheme ("a:b.kml") is kept a relative path by "./".
        const std::string name = TextOf(target.filename());
        const std::string encoded = PercentEncoded(name);
        return encoded.find(':') != std::string::npos ? "./" + encoded : encoded;
    }
    std::string absolute = TextOf(target);
    // file:///C:/folder/track.kml on Windows, file:///home/... elsewhere.
    if (!absolute.starts_with('/')) {
        absolute = "/" + absolute;
    }
    return "file://" + PercentEncoded(absolute);
}

}  // namespace

std::string NetworkLinkDocument(const std::string& linkFile, const std::string& document,
                                double refreshSeconds, bool flyTo) {
    char interval[32];
    *std::to_chars(interval, interval + sizeof interval - 1, refreshSeconds).ptr = '\0';
    // The URL holds no "<" or "&": every such byte is percent-encoded.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
           "<NetworkLink>\r\n"
           "\t<name>Live track</name>\r\n" +
           std::string(flyTo ? "\t<flyToView>1</flyToView>\r\n" : "") +
           "\t<Link>\r\n"
           "\t\t<href>" +
           LinkTo(linkFile, document) +
           "</href>\r\n"
           "\t\t<refreshMode>onInterval</refreshMode>\r\n"
           "\t\t<refreshInterval>" +
           interval +
           "</refreshInterval>\r\n"
           "\t</Link>\r\n"
           "</NetworkLink>\r\n"
           "</kml>\r\n";
}

}  // namespace convert
