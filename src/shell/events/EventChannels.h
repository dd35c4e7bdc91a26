/*
 * Ties a set of registered names to a payload type for each event member, and gives the resulting
 * template instances short aliases. A raise runs from a dispatcher, or any code holding the
 * channel, through the channel to its enabled listeners, and from each of them to the callbacks in
 * its Response. The names struct is a template argument throughout, so a listener or dispatcher
 * accepts only the channel of its own member, even where two payloads would match.
 */
#pragma once
// The nine event channel members, one per payload. Each member is a channel asset
// (loaded by resource path from a file such as {"type": "BoolEvent"}, or held as
// a component field {"asset": "..."}), a listener component and its response
// type; four members also have a dispatcher component.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Multicast.h"
#include "shell/events/EventChannel.h"
#include "shell/events/EventDispatcher.h"
#include "shell/events/EventListener.h"
#include "engine/core/Rect.h"

namespace engine {
// Declarations are enough here, because the payloads hold these types by shared_ptr.
class Texture;
class AudioClip;
}  // namespace engine

// The member without a payload: Raise, OnTriggerEvent and the Response callbacks take no
// arguments, and no response alias is declared for it.
struct BasicEventNames {
    // Must equal the "type" in the channel's file; after a change here, files with the old name no
    // longer load.
    static constexpr const char* channel = "BasicEvent";
    static constexpr const char* listener = "BasicEventListener";
    static constexpr const char* dispatcher = "BasicEventDispatcher";
};
using BasicEvent = EventChannel<BasicEventNames>;
using BasicEventListener = EventListener<BasicEventNames>;
using BasicEventDispatcher = EventDispatcher<BasicEventNames>;

// Raising the same value twice calls the listeners twice, since the channel does not compare
// payloads.
struct BoolEventNames {
    static constexpr const char* channel = "BoolEvent";
    static constexpr const char* listener = "BoolEventListener";
    static constexpr const char* dispatcher = "BoolEventDispatcher";
};
using BoolEvent = EventChannel<BoolEventNames, bool>;
using BoolResponse = engine::Multicast<bool>;
using BoolEventListener = EventListener<BoolEventNames, bool>;
using BoolEventDispatcher = EventDispatcher<BoolEventNames, bool>;

// The channel keeps no last value, so a listener enabled after a raise learns nothing until the
// next one.
struct FloatEventNames {
    static constexpr const char* channel = "FloatEvent";
    static constexpr const char* listener = "FloatEventListener";
    static constexpr const char* dispatcher = "FloatEventDispatcher";
};
using FloatEvent = EventChannel<FloatEventNames, float>;
using FloatResponse = engine::Multicast<float>;
using FloatEventListener = EventListener<FloatEventNames, float>;
using FloatEventDispatcher = EventDispatcher<FloatEventNames, float>;

// Has no dispatcher name, so EventDispatcher cannot be used with it; code raises the channel
// itself.
struct IntEventNames {
    static constexpr const char* channel = "IntEvent";
    static constexpr const char* listener = "IntEventListener";
};
using IntEvent = EventChannel<IntEventNames, int>;
using IntResponse = engine::Multicast<int>;
using IntEventListener = EventListener<IntEventNames, int>;

// The text travels by const reference from Raise to the listener's Response.
struct StringEventNames {
    static constexpr const char* channel = "StringEvent";
    static constexpr const char* listener = "StringEventListener";
};
using StringEvent = EventChannel<StringEventNames, std::string>;
using StringResponse = engine::Multicast<std::string>;
using StringEventListener = EventListener<StringEventNames, std::string>;

// The whole array is one payload: one raise calls a listener once, not once per string.
struct StringArrayEventNames {
    static constexpr const char* channel = "StringArrayEvent";
    static constexpr const char* listener = "StringArrayEventListener";
};
using StringArrayEvent = EventChannel<StringArrayEventNames, std::vector<std::string>>;
using StringArrayResponse = engine::Multicast<std::vector<std::string>>;
using StringArrayEventListener = EventListener<StringArrayEventNames, std::vector<std::string>>;

// The pointer is passed on unchecked, so a callback must be ready for null if a raiser may send
// it.
struct TextureEventNames {
    static constexpr const char* channel = "TextureEvent";
    static constexpr const char* listener = "TextureEventListener";
};
using TextureEvent = EventChannel<TextureEventNames, std::shared_ptr<engine::Texture>>;
using TextureResponse = engine::Multicast<std::shared_ptr<engine::Texture>>;
using TextureEventListener = EventListener<TextureEventNames, std::shared_ptr<engine::Texture>>;

// The rectangle is handed over by const reference and is not kept by the channel after the raise.
struct RectEventNames {
    static constexpr const char* channel = "RectEvent";
    static constexpr const char* listener = "RectEventListener";
};
using RectEvent = EventChannel<RectEventNames, engine::Rect>;
using RectResponse = engine::Multicast<engine::Rect>;
using RectEventListener = EventListener<RectEventNames, engine::Rect>;

// Clips never change once made, so they are shared as const.
struct AudioClipEventNames {
    static constexpr const char* channel = "AudioClipEvent";
    static constexpr const char* listener = "AudioClipEventListener";
    // Used as the component's registered type name.
    static constexpr const char* dispatcher = "AudioClipEventDispatcher";
};
using AudioClipEvent = EventChannel<AudioClipEventNames, std::shared_ptr<const engine::AudioClip>>;
using AudioClipResponse = engine::Multicast<std::shared_ptr<const engine::AudioClip>>;
using AudioClipEventListener = EventListener<AudioClipEventNames, std::shared_ptr<const engine::AudioClip>>;
using AudioClipEventDispatcher =
    EventDispatcher<AudioClipEventNames, std::shared_ptr<const engine::AudioClip>>;
