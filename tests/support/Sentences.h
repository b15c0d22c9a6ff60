#pragma once
// The tests' one builder of NMEA sentences: each field named, a plain fix by default.

#include <string>

namespace testing_support {

// The fields of a GGA sentence as it holds them; a position with its letter.
struct GgaFields {
    std::string talker = "GP";
    std::string time = "120000";
    std::string latitude = "4807.038,N";
    std::string longitude = "01131.000,E";
    std::string quality = "1";
    std::string satellites = "08";
    std::string hdop = "0.9";
    std::string altitude = "545.4";
};

// The fields of an RMC sentence as it holds them.
struct RmcFields {
    std::string talker = "GP";
    std::string time = "120000";
    std::string status = "A";
    std::string latitude = "4807.038,N";
    std::string longitude = "01131.000,E";
    std::string speed = "0.0";
    std::string course = "0.0";
    std::string date = "150326";
};

// The sentence between its "$" and its "*": "GPGGA,120000,4807.038,N,...".
std::string Body(const GgaFields& fields);
std::string Body(const RmcFields& fields);

// "$" + body + "*hh", hh its checksum in upper or lower case hexadecimal digits.
std::string WithChecksum(const std::string& body, bool lowerCase = false);

// A line of a log: the sentence, checksummed, ending in CR LF.
std::string Line(const std::string& body);
// The same without a checksum, as many receivers' logs and older tools write them.
std::string LineWithoutChecksum(const std::string& body);

}  // namespace testing_support
