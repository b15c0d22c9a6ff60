/*
 * Builds NMEA sentences from text fields: Body joins the fields with commas, WithChecksum frames
 * the body, and Line adds the line end. No field is checked, so malformed values pass through as
 * given.
 */
#include "tests/support/Sentences.h"

#include <cstdio>

namespace testing_support {

std::string Body(const GgaFields& f) {
    return f.talker + "GGA," + f.time + "," + f.latitude + "," + f.longitude + "," + f.quality +
           "," + f.satellites + "," + f.hdop + "," + f.altitude + ",M,46.9,M,,";
}

std::string Body(const RmcFields& f) {
    return f.talker + "RMC," + f.time + "," + f.status + "," + f.latitude + "," + f.longitude +
           "," + f.speed + "," + f.course + "," + f.date + ",,";
}

std::string WithChecksum(const std::string& body, bool lowerCase) {
    // The XOR of bytes stays within 0 to 255, so two digits and the terminator fill `digits`.
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char digits[3];
    std::snprintf(digits, sizeof digits, lowerCase ? "%02x" : "%02X", sum);
    return "$" + body + "*" + digits;
}

std::string Line(const std::string& body) {
    return WithChecksum(body) + "\r\n";
}

std::string LineWithoutChecksum(const std::string& body) {
    return "$" + body + "\r\n";
}

}  // namespace testing_support
