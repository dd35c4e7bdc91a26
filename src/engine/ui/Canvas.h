#pragma once
// The root of an interface: an object with a Canvas (and usually a CanvasScaler)
// whose rectangle covers the screen. Canvases draw over the 3D cameras, in order of
// sortingOrder (higher on top; equal ones in scene order), and take pointers in
// the reverse order. Canvas space: one unit is scaleFactor screen pixels; the root
// sits at the screen's centre, so world x and y of anything on a canvas are screen
// pixels (origin bottom-left), which is what the interface camera shows.
//
// A Canvas below another canvas is part of the one above (it does not sort apart).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
    DG_COMPONENT("Canvas")
public:
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("sortingOrder", sortingOrder);
    }

    void Awake() override;

    // No Canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit, from the scaler (1 without one).
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vec2 size() const;

    // Sizes and places the root for the screen, then runs the layout pass.
    void UpdateLayout();

    // The drawable size in pixels: the renderer's, else the input system's, else the
    // default window's 540 x 960.
    static Vec2 ScreenSize();
    // Lays out every active root canvas now.
    static void ForceUpdateCanvases();
    // Active, enabled root canvases, lowest sortingOrder first (equal: scene order).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

}  // namespace engine
