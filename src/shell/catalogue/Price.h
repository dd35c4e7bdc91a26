#pragma once
#include <string>
#include <variant>

#include "shell/catalogue/PriceType.h"

// A price as the catalogue gives it: its kind and a value that depends on the kind
// (a whole number of coins for COIN, a text for CASH when one is given, none otherwise).
struct Price {
    PriceType type = PriceType::EMPTY;
    std::variant<std::monostate, int, std::string> value;

    // The coins of a COIN price; 0 for any other.
    int Coins() const {
        const int* c = std::get_if<int>(&value);
        return c ? *c : 0;
    }
    bool operator==(const Price&) const = default;
};
