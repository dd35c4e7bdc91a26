/*
 * Converts SDL events and injected touches into queued records, then replays them once a frame
 * into touch, mouse, key and text state. ProcessEvent and InjectTouch translate coordinates and
 * append to queue_; BeginFrame clears the one-frame state, runs Apply on each record in arrival
 * order, derives deltas and phases, and finally builds and dispatches pointer events. Touch
 * records carry over between frames and are matched by source key while live. The order inside
 * BeginFrame matters, since each stage reads what the one before it left.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/World.h"

namespace engine {

// ProcessEvent casts SDL key symbols straight to KeyCode without a table, so the two numberings
// must agree. These checks sample the ranges at compile time.
static_assert(static_cast<int32_t>(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(KeyCode::Return) == SDLK_RETURN);
static_assert(static_cast<int32_t>(KeyCode::Space) == SDLK_SPACE);
static_assert(static_cast<int32_t>(KeyCode::Alpha9) == SDLK_9);
static_assert(static_cast<int32_t>(KeyCode::Z) == SDLK_z);
static_assert(static_cast<int32_t>(KeyCode::BackQuote) == SDLK_BACKQUOTE);
static_assert(static_cast<int32_t>(KeyCode::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(KeyCode::Home) == SDLK_HOME);
static_assert(static_cast<int32_t>(KeyCode::PageDown) == SDLK_PAGEDOWN);
static_assert(static_cast<int32_t>(KeyCode::UpArrow) == SDLK_UP);
static_assert(static_cast<int32_t>(KeyCode::LeftArrow) == SDLK_LEFT);
static_assert(static_cast<int32_t>(KeyCode::LeftShift) == SDLK_LSHIFT);
static_assert(static_cast<int32_t>(KeyCode::RightAlt) == SDLK_RALT);

// Saves the instance that was current, so the destructor can put it back.
InputSystem::InputSystem() : previous_(current_) { current_ = this; }

InputSystem::~InputSystem() {
    // The hook's lambda captures this, so it has to be removed before the object goes away.
    Detach();
    if (current_ == this) current_ = previous_;
}

void InputSystem::Attach(World& world) {
    Detach();
    world_ = &world;
    pollToken_ = world.onPollInput.Add([this] { BeginFrame(); });
}

void InputSystem::Detach() {
    // A world that is gone took its hook with it.
    if (world_ && World::Get() == world_) world_->onPollInput.Remove(pollToken_);
    // With no world recorded, a second Detach does nothing, which lets Attach and the destructor
    // call it freely.
    world_ = nullptr;
    pollToken_ = 0;
}

void InputSystem::SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    // The window sizes fall back to these values and are divisors in FromWindow, so neither may be
    // zero. SetScreenSize(0, 0) gives a 1 x 1 screen and window.
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
    windowWidth_ = windowWidth > 0 ? windowWidth : pixelWidth_;
    windowHeight_ = windowHeight > 0 ? windowHeight : pixelHeight_;
}

// Scales first, then flips y in pixels. With a 1080 x 1920 drawable in a 540 x 960 window, (100,
// 100) becomes (200, 1720).
Vec2 InputSystem::FromWindow(int x, int y) const {
    float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {static_cast<float>(x) * sx, static_cast<float>(pixelHeight_) - static_cast<float>(y) * sy};
}

// SDL finger positions run from 0 to 1 with y downwards. On a 540 x 960 drawable, (0.5, 0.25)
// becomes (270, 720).
Vec2 InputSystem::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

namespace {
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Other buttons have no slot in the per-button arrays; ProcessEvent drops them, so
            // Apply can index without a range check.
            return -1;
    }
}
}  // namespace

// Positions are converted here, not in Apply, so an event keeps the scale that held when it
// arrived. Cases that return queue nothing.
void InputSystem::ProcessEvent(const SDL_Event& e) {
    using K = Queued::Kind;
    Queued q{};
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            q.kind = K::MouseMove;
            q.position = FromWindow(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            q.kind = K::MouseButton;
            q.button = ButtonIndex(e.button.button);
            if (q.button < 0) return;
            q.down = e.type == SDL_MOUSEBUTTONDOWN;
            q.position = FromWindow(e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 brings
            // them back to the normal direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            q.kind = K::Scroll;
            q.delta = {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            q.kind = e.type == SDL_FINGERDOWN ? K::Down : (e.type == SDL_FINGERUP ? K::Up : K::Move);
            // The key holds the device as well as the finger, so equal finger ids on two touch
            // devices stay separate touches.
            q.source = {Source::Finger, static_cast<int64_t>(e.tfinger.touchId),
                        static_cast<int64_t>(e.tfinger.fingerId)};
            q.position = FromNormalised(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            q.kind = K::Key;
            q.key = static_cast<KeyCode>(e.key.keysym.sym);
            q.down = e.type == SDL_KEYDOWN;
            break;
        case SDL_TEXTINPUT:
            q.kind = K::Text;
            // The length is bounded by the array size, so the read stays inside the event's buffer
            // even without a terminator.
            q.text.assign(e.text.text, strnlen(e.text.text, sizeof(e.text.text)));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Window units; the drawable size comes from SetScreenSize.
                if (e.window.data1 > 0) windowWidth_ = e.window.data1;
                // Non-positive sizes are ignored to keep FromWindow's divisors valid. The change
                // applies at once, to events processed after this one.
                if (e.window.data2 > 0) windowHeight_ = e.window.data2;
                return;
            }
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            q.kind = K::FocusLost;
            break;
        default:
            return;
    }
    queue_.push_back(q);
}

void InputSystem::InjectTouch(int id, TouchPhase phase, Vec2 position) {
    using K = Queued::Kind;
    Queued q{};
    switch (phase) {
        case TouchPhase::Began:
            q.kind = K::Down;
            break;
        case TouchPhase::Moved:
            q.kind = K::Move;
            break;
        case TouchPhase::Ended:
            q.kind = K::Up;
            break;
        case TouchPhase::Canceled:
            q.kind = K::Cancel;
            break;
        case TouchPhase::Stationary:
            return;
    }
    // The Injected source keeps a synthetic finger from matching a real one with the same id.
    q.source = {Source::Injected, 0, id};
    q.position = position;
    queue_.push_back(q);
}

// The range test comes first, so an unknown button number reads as false instead of indexing
// outside the array.
bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && held_[b]; }
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && down_[b]; }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && up_[b]; }

// An ended touch stays in records_ for a while, so source alone is not enough to match. The
// returned pointer is good until records_ is next added to or erased from.
InputSystem::TouchRecord* InputSystem::FindLive(const SourceKey& s) {
    for (auto& r : records_)
        if (r.live && r.source == s) return &r;
    return nullptr;
}

void InputSystem::PointerDown(const SourceKey& s, Vec2 p) {
    if (FindLive(s)) {
        PointerMove(s, p);  // a second down without an up: the finger is still the same one
        return;
    }
    int id = 0;
    // Ended touches still in the list count as taken too. With ids 0 and 2 listed, the new touch
    // gets 1.
    while (std::any_of(records_.begin(), records_.end(), [&](auto& r) { return r.touch.fingerId == id; }))
        id++;
    TouchRecord r;
    r.touch.fingerId = id;
    r.touch.position = p;
    r.touch.phase = TouchPhase::Began;
    r.touch.type = s.source == Source::Mouse ? TouchType::Mouse : TouchType::Direct;
    r.source = s;
    r.frameStart = p;
    r.pressPosition = p;
    records_.push_back(r);
}

void InputSystem::PointerMove(const SourceKey& s, Vec2 p) {
    // A move for a source that is not down is ignored. The phase stays as it is, because
    // BeginFrame works out Moved from the net movement.
    if (TouchRecord* r = FindLive(s)) r->touch.position = p;
}

void InputSystem::PointerEnd(const SourceKey& s, Vec2 p, TouchPhase phase, bool keepPosition) {
    TouchRecord* r = FindLive(s);
    if (!r) return;
    // From here the source no longer matches this record, so a new press in the same frame starts
    // a separate touch and a second end does nothing.
    r->live = false;
    if (!keepPosition) r->touch.position = p;
    if (r->touch.phase == TouchPhase::Began) {
        // Began this frame: it ends in the next, so the frame that saw it go down
        // still sees it down.
        r->endPending = true;
        r->pendingPhase = phase;
    } else {
        r->touch.phase = phase;
    }
}

void InputSystem::MoveMouse(Vec2 p) {
    // Movements add up over the frame: from x 10 to 15 to 12 gives 5 - 3 = 2.
    if (mouseSeen_) mouseDelta_ += p - mousePosition_;
    mouseSeen_ = true;
    mousePosition_ = p;
}

void InputSystem::Apply(const Queued& q) {
    using K = Queued::Kind;
    const SourceKey mouse{Source::Mouse, 0, 0};
    switch (q.kind) {
        case K::Down:
            PointerDown(q.source, q.position);
            break;
        case K::Move:
            PointerMove(q.source, q.position);
            break;
        case K::Up:
            PointerEnd(q.source, q.position, TouchPhase::Ended, false);
            break;
        case K::Cancel:
            PointerEnd(q.source, q.position, TouchPhase::Canceled, true);
            break;
        case K::MouseMove:
            MoveMouse(q.position);
            if (held_[0]) PointerMove(mouse, q.position);
            break;
        case K::MouseButton: {
            int b = q.button;
            MoveMouse(q.position);
            // Only a change of state counts. A release that arrives after focus loss already
            // cleared held_ is therefore not reported again.
            if (q.down && !held_[b]) {
                held_[b] = down_[b] = true;
                pressPosition_[b] = q.position;
                if (b == 0) PointerDown(mouse, q.position);
            } else if (!q.down && held_[b]) {
                held_[b] = false;
                up_[b] = true;
                if (b == 0) PointerEnd(mouse, q.position, TouchPhase::Ended, false);
            }
            break;
        }
        case K::Scroll:
            scroll_ += q.delta;
            break;
        case K::Key:
            // A key tapped within one frame ends up in both keysDown_ and keysUp_ but not in
            // keysHeld_.
            if (q.down && !keysHeld_.count(q.key)) {
                keysHeld_.insert(q.key);
                keysDown_.insert(q.key);
            } else if (!q.down && keysHeld_.erase(q.key)) {
                keysUp_.insert(q.key);
            }
            break;
        case K::Text:
            inputString_ += q.text;
            break;
        case K::FocusLost:
            // PointerEnd changes records in place without adding or erasing, so this loop's
            // iterators stay valid.
            for (auto& r : records_)
                if (r.live) PointerEnd(r.source, r.touch.position, TouchPhase::Canceled, true);
            // Held keys are copied to keysUp_ before the set is cleared, or their release would be
            // lost.
            for (KeyCode k : keysHeld_) keysUp_.insert(k);
            keysHeld_.clear();
            for (int b = 0; b < kMouseButtons; b++) {
                if (held_[b]) up_[b] = true;
                held_[b] = false;
            }
            break;
    }
}

void InputSystem::BeginFrame() {
    // Last frame's ends leave; the rest start the frame standing still.
    std::erase_if(records_, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    // Runs after the erase, so an end held over from the last frame gets its final phase now and
    // stays listed for this whole frame.
    for (auto& r : records_) {
        r.frameStart = r.touch.position;
        if (r.endPending) {
            r.touch.phase = r.pendingPhase;
            r.endPending = false;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }
    // Only one-frame state is reset; held_ and keysHeld_ carry over until a release or focus loss.
    down_.fill(false);
    up_.fill(false);
    keysDown_.clear();
    keysUp_.clear();
    mouseDelta_ = {};
    scroll_ = {};
    inputString_.clear();

    // The queue is taken out before it is replayed, and clear() gives the moved-from vector a
    // known empty state. Touches injected by handlers during Dispatch land there for the next
    // frame.
    std::vector<Queued> queue = std::move(queue_);
    queue_.clear();
    for (const Queued& q : queue) Apply(q);

    touchList_.clear();
    for (auto& r : records_) {
        if (r.touch.phase == TouchPhase::Began) {
            r.touch.deltaPosition = {};
        } else {
            r.touch.deltaPosition = r.touch.position - r.frameStart;
            // A finger that moved and came back to its starting point within the frame has a zero
            // delta and stays Stationary.
            if (r.touch.phase == TouchPhase::Stationary && !(r.touch.deltaPosition == Vec2{}))
                r.touch.phase = TouchPhase::Moved;
        }
        touchList_.push_back(r.touch);
    }
    BuildPointerEvents();
    // Dispatch comes last, so handlers that query this object see the finished state of the frame.
    router_.Dispatch(frameEvents_);
}

void InputSystem::BuildPointerEvents() {
    using T = PointerEvents::Type;
    frameEvents_.clear();
    for (auto& r : records_) {
        if (r.touch.type == TouchType::Mouse) continue;
        PointerEventData d;
        d.pointerId = r.touch.fingerId;
        d.position = r.touch.position;
        d.delta = r.touch.deltaPosition;
        d.pressPosition = r.pressPosition;
        switch (r.touch.phase) {
            case TouchPhase::Began:
                frameEvents_.push_back({T::Down, d});
                break;
            case TouchPhase::Moved:
                frameEvents_.push_back({T::Drag, d});
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                frameEvents_.push_back({T::Up, d});
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    for (int b = 0; b < kMouseButtons; b++) {
        PointerEventData d;
        // Gives -1, -2 and -3 for buttons 0, 1 and 2, which cannot clash with finger ids, as those
        // start at 0.
        d.pointerId = -1 - b;
        d.button = static_cast<PointerEventData::InputButton>(b);
        d.position = mousePosition_;
        d.delta = mouseDelta_;
        d.pressPosition = pressPosition_[b];
        if (down_[b]) {
            PointerEventData dd = d;
            // The mouse may have moved on since the press, so Down reports the press point while
            // Drag and Up use the latest position.
            dd.position = pressPosition_[b];
            frameEvents_.push_back({T::Down, dd});
        }
        // The frame of the press gives no Drag, even if the mouse moved after it; that movement is
        // still in mouseDelta_.
        if (held_[b] && !down_[b] && !(mouseDelta_ == Vec2{})) frameEvents_.push_back({T::Drag, d});
        if (up_[b]) frameEvents_.push_back({T::Up, d});
    }
}

}  // namespace engine
