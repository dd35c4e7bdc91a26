#pragma once
// The support e-mail the settings screen opens: a subject naming the product and a body of
// diagnostic lines above room for the player's description, both escaped for a "mailto:"
// address with a space as "%20" (mail programs show a "+" as it is).
#include <string>
#include <string_view>

class SupportMail {
public:
    struct Facts {
        std::string productName;
        std::string version;
        std::string makerUserId;
        std::string platform;
        std::string deviceModel;
        std::string os;
    };

    static std::string Subject(const std::string& productName);
    static std::string Body(const Facts& facts);
    // Percent-encoding of every byte but letters, digits and "-_.~"; a space is "%20".
    static std::string Escape(std::string_view text);
    // "mailto:{address}?subject={subject}&body={body}" with both escaped.
    static std::string Address(const std::string& supportAddress, const Facts& facts);
};
