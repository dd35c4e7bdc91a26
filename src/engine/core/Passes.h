#pragma once
// Which of the per-frame calls (FixedUpdate, Update, LateUpdate) a component type has of its
// own. Most components have none or one of them; the frame's passes walk only the components
// whose type has the call, instead of calling the empty one of everything.
//
// Worked out at compile time for each type that is registered or added by type; a type
// never seen that way (or whose call is out of reach here, declared private) counts as
// having all three, so nothing is ever left out.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

enum : uint8_t {
    kFixedUpdatePass = 1,
    kUpdatePass = 2,
    kLateUpdatePass = 4,
    kAllPasses = kFixedUpdatePass | kUpdatePass | kLateUpdatePass,
};

namespace detail {
// &T::Name has the type of the class that last declared it: Component's own when T (and
// every class between) left it alone.
#define DG_OWN_PASS(Name)                                                      \
    template <class T>                                                         \
    constexpr bool Own##Name() {                                               \
        if constexpr (requires { &T::Name; })                                  \
            return !std::is_same_v<decltype(&T::Name), void (Component::*)()>; \
        else                                                                   \
            return true;                                                       \
    }
DG_OWN_PASS(FixedUpdate)
DG_OWN_PASS(Update)
DG_OWN_PASS(LateUpdate)
#undef DG_OWN_PASS
void RecordPasses(const std::type_info& type, uint8_t passes);
}  // namespace detail

template <class T>
constexpr uint8_t PassesOf() {
    return (detail::OwnFixedUpdate<T>() ? kFixedUpdatePass : 0) | (detail::OwnUpdate<T>() ? kUpdatePass : 0) |
           (detail::OwnLateUpdate<T>() ? kLateUpdatePass : 0);
}

// Notes T's passes, once per type.
template <class T>
void RecordPassesOf() {
    static const bool recorded = (detail::RecordPasses(typeid(T), PassesOf<T>()), true);
    (void)recorded;
}

// The passes noted for exactly this dynamic type; all of them for a type not noted.
uint8_t RecordedPasses(const std::type_info& type);

}  // namespace engine
