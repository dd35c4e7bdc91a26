/*
 * Builds the support address in steps: Address has Subject and Body make plain text, then escapes
 * each on its own, so the "?", "=" and "&" that part the fields stay unescaped.
 */
#include "screens/settings/SupportMail.h"

std::string SupportMail::Subject(const std::string& productName) {
    return "[Orvane Customer Support] " + productName;
}

std::string SupportMail::Body(const Facts& f) {
    return "Diagnostic information\r\nVersion: " + f.version + "\r\nOrvane ID: " + f.makerUserId +
           "\r\nPlatform: " + f.platform + "\r\nDevice Model: " + f.deviceModel +
           "\r\nOperation System: " + f.os +
           "\r\n\r\nIssue\r\nProvide a detailed description of the issue\r\n\r\n";
}

std::string SupportMail::Escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // The unsigned value keeps bytes above 127 from turning negative where char is signed,
        // which would index hex out of range. Byte 0xC3 gives c >> 4 = 12 and c & 15 = 3, so
        // "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SupportMail::Address(const std::string& supportAddress, const Facts& facts) {
    return "mailto:" + supportAddress + "?subject=" + Escape(Subject(facts.productName)) +
           "&body=" + Escape(Body(facts));
}
