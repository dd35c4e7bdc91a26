#pragma once
// How the road baker writes JSON: the same value always gives the same bytes, and
// the files stay small and readable in a diff.
//  - every floating-point number is stored as the shortest decimal that reads back to
//    the same single-precision value (the game reads floats), so 0.1f is "0.1";
//  - keys are sorted; a container whose one-line form fits in 100 columns stays on one
//    line, longer ones get one entry a line (a mesh: one vertex a line).
#include <string>

#include "engine/core/Fields.h"

class BakedJson {
public:
    // The value with every float rounded as above. False (value untouched) when a
    // number is not finite, which JSON cannot hold.
    static bool CompactFloats(engine::Json& value);
    // The text, ending in a line feed.
    static std::string Dump(const engine::Json& value);
};
