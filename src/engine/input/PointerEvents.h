#pragma once
// A plain pointer-event router: every pointer event of a frame goes to every
// registered handler, in registration order. No raycasts: the interface toolkit
// brings those; until then the driving level registers itself here to steer.
//
// Events come from the input system once a frame (InputSystem::BeginFrame): for
// each finger (mouse-made touches excluded), Began gives OnPointerDown, Moved
// gives OnDrag and Ended or Canceled gives OnPointerUp; for each mouse button,
// pressed this frame gives OnPointerDown, held while the mouse moved gives
// OnDrag and released this frame gives OnPointerUp (a click inside one frame
// gives both). The mouse's left button is not reported a second time through
// its stand-in touch.
//
// Handlers are kept as Refs: a destroyed one is skipped and dropped, a disabled or
// inactive one is skipped. A dispatch calls the handlers registered when it began
// that are still registered when their turn comes. An exception thrown by a
// handler is logged with its name and the dispatch goes on.
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/IPointerHandler.h"

namespace engine {

class PointerEvents {
public:
    enum class Type { Down, Drag, Up };
    struct Event {
        Type type;
        PointerEventData data;
    };

    // T is a component that implements IPointerHandler. Adding twice does nothing.
    template <class T>
    void Add(T* handler) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IPointerHandler, T>,
                      "a pointer handler is a component implementing IPointerHandler");
        AddEntry(handler, handler);
    }
    void Remove(const Component* handler);
    // Live registered handlers.
    size_t Count() const;

    void Dispatch(const std::vector<Event>& events);

private:
    struct Entry {
        Ref<Component> component;
        IPointerHandler* handler;
        bool removed = false;
    };
    void AddEntry(Component* c, IPointerHandler* h);
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
