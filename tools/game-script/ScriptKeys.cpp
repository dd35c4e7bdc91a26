/*
 * Finds a key's SDL key code and scan code by its exact, upper-case name, from a table for the
 * named keys and by counting on from the first of a run for letters and digits.
 */
#include "ScriptKeys.h"

#include <SDL.h>

namespace GameScript {

namespace {

struct Named {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scan;
};

constexpr Named kKeys[] = {
    {"GRAVE", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
    {"RETURN", SDLK_RETURN, SDL_SCANCODE_RETURN},
    {"ESCAPE", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {"BACKSPACE", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {"TAB", SDLK_TAB, SDL_SCANCODE_TAB},
    {"SPACE", SDLK_SPACE, SDL_SCANCODE_SPACE},
    {"UP", SDLK_UP, SDL_SCANCODE_UP},
    {"DOWN", SDLK_DOWN, SDL_SCANCODE_DOWN},
    {"LEFT", SDLK_LEFT, SDL_SCANCODE_LEFT},
    {"RIGHT", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
};

}  // namespace

std::optional<ScriptKey> ScriptKeys::ByName(std::string_view name) {
    for (const Named& k : kKeys)
        if (name == k.name) return ScriptKey{k.key, k.scan};
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        const int i = name[0] - 'A';
        // SDL numbers the letters consecutively in both code sets: 'D' gives i = 3, so SDLK_d and
        // SDL_SCANCODE_D.
        return ScriptKey{SDLK_a + i, SDL_SCANCODE_A + i};
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // SDL's scan codes run 1..9 then 0.
        const int i = name[0] - '0';
        // '7' gives SDL_SCANCODE_1 + 7 - 1, which is SDL_SCANCODE_7; '0' needs the branch of its
        // own.
        return ScriptKey{SDLK_0 + i, i == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + i - 1};
    }
    return std::nullopt;
}

std::string ScriptKeys::Names() {
    std::string out;
    for (const Named& k : kKeys) out += std::string(out.empty() ? "" : ", ") + k.name;
    return out + ", A..Z, 0..9";
}

}  // namespace GameScript
