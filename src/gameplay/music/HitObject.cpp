/*
 * Small accessors of a note; the parameter search is case-sensitive, and an empty text always
 * matches.
 */
#include "gameplay/music/HitObject.h"

namespace Music {

void HitObject::SetActive(bool active) { isActive = active; }

bool HitObject::IsActive() const { return isActive; }

bool HitObject::HasParameter(std::string_view text) const {
    return std::string_view(Parameters).find(text) != std::string_view::npos;
}

}  // namespace Music
