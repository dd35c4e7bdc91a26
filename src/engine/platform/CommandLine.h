#pragma once
// A program's arguments read one at a time: an option, then the values it takes. A number must
// be the whole of its argument ("12x" is not 12), so a mistyped option fails the start instead
// of running with half of what was meant.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Numbers.h"

namespace engine {

class CommandLine {
public:
    CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // The next argument; false past the last.
    bool Next(std::string_view& arg) {
        if (index_ + 1 >= argc_) return false;
        arg = argv_[++index_];
        return true;
    }
    // The argument after an option; false when there is none.
    bool Text(std::string& out) {
        std::string_view v;
        if (!Next(v)) return false;
        out = v;
        return true;
    }
    // A whole number after an option, within [min, max].
    template <class Int>
    bool Whole(Int& out, long long min = 0, long long max = std::numeric_limits<Int>::max()) {
        std::string_view v;
        if (!Next(v)) return false;
        const std::optional<long long> n = Numbers::ParseInt64(v);
        if (!n || *n < min || *n > max) return false;
        out = static_cast<Int>(*n);
        return true;
    }
    // A finite number after an option, within [min, max].
    bool Number(double& out, double min, double max) {
        std::string_view v;
        if (!Next(v)) return false;
        const std::optional<double> n = Numbers::ParseDouble(v);
        if (!n || !std::isfinite(*n) || *n < min || *n > max) return false;
        out = *n;
        return true;
    }

private:
    int argc_;
    char** argv_;
    int index_ = 0;
};

}  // namespace engine
