#pragma once
// Finds what a script step names, and where it is on the screen.
//
// Views are named by their template ("HUD" for "UI/Views/HUD", or the whole path); a view
// made without the view manager goes by its object's name without "(Clone)". Object paths
// are "VIEW/CHILD/...": the topmost view of that name on the view manager's layers (overlay
// first, each layer's top first), then object names below it. Where no view has the name, a
// panel on a canvas of its own outside the view manager (the sign-in dialog) goes by its root
// object's name, as a view would.
//
// Screen rectangles are laid out first (Canvas::ForceUpdateCanvases) and are in screen
// pixels from the bottom-left corner, as the input system reads pointers: a canvas maps
// world x and y to screen pixels, so a RectTransform's world rectangle is its screen one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

class UIView;
namespace engine {
class Button;
class Text;
}  // namespace engine

namespace GameScript {

class ScriptTargets {
public:
    static std::string ViewName(const UIView& view);
    // Every view of the view manager, topmost first (none without a manager).
    static std::vector<UIView*> ViewsTopFirst();
    // The view named `name` when it is the top of its layer and active, else null.
    static UIView* TopViewNamed(std::string_view name);
    // The active root object of that name holding a canvas of its own, topmost first; null
    // when there is none.
    static engine::Object* PanelNamed(std::string_view name);
    // The names of the views on top of their layers, for messages ("HUD, Splash").
    static std::string TopViewNames();

    // The object at a script path, or null with the reason.
    static engine::Object* Find(std::string_view path, std::string& error);
    // The path a script names the object by (its view's name and the path below it), else
    // its scene path.
    static std::string Describe(const engine::Object* o);

    // The object's rectangle on the screen; false with the reason (inactive, no rectangle,
    // on no canvas, empty, off the screen).
    static bool ScreenRect(engine::Object* o, engine::Rect& rect, std::string& error);
    // Whether a press at p goes to o: the topmost interface graphic there is o, below it, or
    // above it; false with what is there instead.
    static bool Reaches(engine::Object* o, engine::Vec2 p, std::string& error);

    // The text a label shows: rich-text tags taken out, inline sprites left out.
    static std::string Shown(const engine::Text& text);
    // The label reads `expected`: as shown, or as written.
    static bool Reads(const engine::Text& text, std::string_view expected);
    // The Text on o, or the first active one below it; null when there is none.
    static engine::Text* TextOf(engine::Object* o);
    // Active buttons with an active label below them that reads `text`, in scene order.
    static std::vector<engine::Button*> ButtonsLabelled(std::string_view text);
    // The labels of the active buttons, for messages ('Play', 'Back').
    static std::string ButtonLabels();
};

}  // namespace GameScript
