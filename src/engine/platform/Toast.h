#pragma once
// A phone's toast on the desktop: a short message in a dark bar near the bottom of the
// screen, above everything else, for SHOW_SECONDS of real time. One toast object (the
// template "Platform/Toast", kept across scene loads) is reused: a new message replaces the
// one shown and starts its time again.
//
// Game scripts read it as "Toast/Panel/Message".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Object;
class Text;

class Toast : public Component {
    DG_COMPONENT("Toast")
public:
    static constexpr const char* kTemplate = "Platform/Toast";
    static constexpr double SHOW_SECONDS = 2.0;

    Ref<Object> panel;
    Ref<Text> message;

    template <class V>
    void Fields(V& v) {
        v("panel", panel);
        v("message", message);
    }

    // Shows the message on the world's toast, made on first use; without a world (a tool, a
    // test of its own) or a template, the message is only logged. Main thread only.
    static void Show(const std::string& text);
    // The message on screen; empty when none is.
    static std::string Current();

    void Update() override;

private:
    void Display(const std::string& text);
    double hideAt = 0;
};

}  // namespace engine
