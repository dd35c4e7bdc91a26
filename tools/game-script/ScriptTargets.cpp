/*
 * Turns the names and paths written in a script into live interface objects, and decides whether a
 * pointer at a screen point would get to them. View lookups read the layers of UIManager from the
 * front one back; a path starts at a view, or at a panel with a canvas of its own, and goes down
 * by child name. Find, ScreenRect and Reaches explain a null or false in their error text. Nothing
 * is kept between calls: each reads the scene as it stands.
 */
#include "ScriptTargets.h"

#include <algorithm>

#include "engine/core/Numbers.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycaster.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

namespace GameScript {

namespace {

constexpr UILayer kLayersTopFirst[] = {UILayer::OVERLAY, UILayer::FOREGROUND, UILayer::BACKGROUND};

std::string BaseName(const engine::Object* o) {
    std::string n = o->name();
    const std::string clone = "(Clone)";
    // Hud(Clone) is cut to Hud; an object called just (Clone) keeps its name, since the length
    // must exceed the suffix's 7.
    if (n.size() > clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.resize(n.size() - clone.size());
    return n;
}

// For a template ui/Shop, both Shop and ui/Shop match.
bool Named(const UIView& v, std::string_view name) {
    return ScriptTargets::ViewName(v) == name ||
           (!v.GetTemplatePath().empty() && v.GetTemplatePath() == name);
}

// a is b or one of b's ancestors.
bool AtOrAbove(const engine::Object* a, const engine::Object* b) {
    for (; b; b = b->parent())
        if (a == b) return true;
    return false;
}

std::string ChildNames(const engine::Object* o) {
    std::string out;
    for (const auto& c : o->children())
        if (!c->destroyed()) out += (out.empty() ? "" : ", ") + c->name();
    return out.empty() ? "none" : out;
}

std::string Point(engine::Vec2 p) {
    return "(" + engine::Numbers::Format(p.x) + ", " + engine::Numbers::Format(p.y) + ")";
}

}  // namespace

std::string ScriptTargets::ViewName(const UIView& view) {
    const std::string& path = view.GetTemplatePath();
    if (path.empty()) return BaseName(view.gameObject());
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<UIView*> ScriptTargets::ViewsTopFirst() {
    std::vector<UIView*> out;
    UIManager* m = UIManager::Instance();
    if (!m) return out;
    for (UILayer layer : kLayersTopFirst) {
        std::vector<UIView*> views = m->GetViews(layer);
        // Each layer's list runs from the bottom view to the top one, so it is appended in
        // reverse. Inactive views stay in.
        out.insert(out.end(), views.rbegin(), views.rend());
    }
    return out;
}

UIView* ScriptTargets::TopViewNamed(std::string_view name) {
    UIManager* m = UIManager::Instance();
    if (!m) return nullptr;
    for (UILayer layer : kLayersTopFirst) {
        std::vector<UIView*> views = m->GetViews(layer);
        if (views.empty()) continue;
        // Only the last view of a layer counts: if it is inactive, the one below is not tried in
        // its place.
        UIView* top = views.back();
        if (Named(*top, name) && top->gameObject()->activeInHierarchy()) return top;
    }
    return nullptr;
}

// Inactive views are listed too, so a wait-view message can name the very view it waited for: on
// top, but not active.
std::string ScriptTargets::TopViewNames() {
    UIManager* m = UIManager::Instance();
    if (!m) return "no view manager";
    std::string out;
    for (UILayer layer : kLayersTopFirst) {
        std::vector<UIView*> views = m->GetViews(layer);
        if (!views.empty()) out += (out.empty() ? "" : ", ") + ViewName(*views.back());
    }
    return out.empty() ? "no view" : out;
}

engine::Object* ScriptTargets::PanelNamed(std::string_view name) {
    std::vector<engine::Canvas*> canvases = engine::Canvas::RootCanvasesInDrawOrder();
    // Walks the draw order backwards, so of two panels with one name the one drawn in front is
    // found.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        engine::Object* o = (*it)->gameObject();
        if (!o->parent() && o->activeInHierarchy() && BaseName(o) == name) return o;
    }
    return nullptr;
}

engine::Object* ScriptTargets::Find(std::string_view path, std::string& error) {
    size_t slash = path.find('/');
    std::string_view viewName = path.substr(0, slash);
    UIView* view = nullptr;
    std::string names;
    for (UIView* v : ViewsTopFirst()) {
        names += (names.empty() ? "" : ", ") + ViewName(*v);
        if (!view && Named(*v, viewName)) view = v;
    }
    // A view wins over a panel of the same name. A missing manager is reported only when no panel
    // fits either, since panels do not need one.
    engine::Object* o = view ? view->gameObject() : PanelNamed(viewName);
    if (!o && !UIManager::Instance()) {
        error = "there is no view manager";
        return nullptr;
    }
    if (!o) {
        error = "no view '" + std::string(viewName) +
                "' on any layer (views: " + (names.empty() ? "none" : names) + ")";
        return nullptr;
    }
    std::string walked(viewName);
    // For Shop/List/Buy slash is 4 on entry: the first pass takes List from 5 and moves slash to
    // 9, the second takes Buy from 10 and leaves slash at npos, which ends the loop. As a length,
    // npos means the rest of the path.
    while (slash != std::string_view::npos) {
        size_t start = slash + 1;
        slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        engine::Object* next = nullptr;
        // Names must match exactly here, clone suffix included, and the first of several equal
        // names is taken. Inactive children are found too; ScreenRect is what turns them away.
        for (const auto& c : o->children())
            if (!c->destroyed() && c->name() == part) {
                next = c.get();
                break;
            }
        if (!next) {
            error = "no object '" + std::string(part) + "' under " + walked +
                    " (its children: " + ChildNames(o) + ")";
            return nullptr;
        }
        o = next;
        walked += "/" + std::string(part);
    }
    return o;
}

std::string ScriptTargets::Describe(const engine::Object* o) {
    if (!o) return "nothing";
    std::string below;
    // Climbs to the nearest view, o itself included, building the path on the way, so the result
    // has the form Find takes, such as Shop/List/Buy.
    for (const engine::Object* p = o; p; p = p->parent()) {
        if (const UIView* v = p->GetComponent<UIView>()) return ViewName(*v) + below;
        below = "/" + p->name() + below;
    }
    return o->Path();
}

bool ScriptTargets::ScreenRect(engine::Object* o, engine::Rect& rect, std::string& error) {
    const std::string name = Describe(o);
    if (!o->activeInHierarchy()) {
        error = name + " is not active";
        return false;
    }
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) {
        error = name + " has no RectTransform: it is not an interface object";
        return false;
    }
    engine::Canvas* canvas = o->GetComponentInParent<engine::Canvas>();
    if (!canvas || !canvas->rootCanvas() || !canvas->rootCanvas()->isActiveAndEnabled()) {
        error = name + " is on no active canvas";
        return false;
    }
    // Layout changed earlier in this frame has to be applied before the rectangle is read, or a
    // tap could aim at the old place.
    engine::Canvas::ForceUpdateCanvases();
    rect = rt->WorldRect();
    if (rect.width <= 0 || rect.height <= 0) {
        error = name + " has an empty rectangle";
        return false;
    }
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    const engine::Rect whole{0, 0, screen.x, screen.y};
    // Only the centre has to be on the screen, as that is the point a tap presses: on a screen
    // 1920 wide, a button 100 wide centred at x = 1900 passes although it sticks out.
    if (!whole.Contains(rect.center())) {
        error = name + "'s centre " + Point(rect.center()) + " is off the screen (" +
                engine::Numbers::Format(screen.x) + " x " + engine::Numbers::Format(screen.y) + ")";
        return false;
    }
    return true;
}

bool ScriptTargets::Reaches(engine::Object* o, engine::Vec2 p, std::string& error) {
    engine::Canvas::ForceUpdateCanvases();
    std::vector<engine::RaycastResult> hits = engine::UIRaycaster::RaycastAll(p);
    engine::Object* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (!top) {
        error = "nothing at " + Point(p) + " takes pointers: " + Describe(o) + " has no raycast target there";
        return false;
    }
    // A hit on a child counts, such as the label within a button, and so does a hit on a parent,
    // such as the button when the path names its label. A sibling in front does not.
    if (AtOrAbove(o, top) || AtOrAbove(top, o)) return true;
    error = Describe(o) + " is covered at " + Point(p) + " by " + Describe(top);
    return false;
}

std::string ScriptTargets::Shown(const engine::Text& text) {
    std::string out;
    // Markup is parsed away when the label has rich text on, and the placeholders for inline
    // objects are dropped.
    for (const engine::RichTextItem& item : engine::RichText::Parse(text.text(), text.richText()))
        if (item.codepoint != engine::RichText::kObjectReplacement) engine::Utf8::Append(out, item.codepoint);
    return out;
}

// The raw text is accepted too, so a script may quote a label with its markup.
bool ScriptTargets::Reads(const engine::Text& text, std::string_view expected) {
    return Shown(text) == expected || text.text() == expected;
}

engine::Text* ScriptTargets::TextOf(engine::Object* o) {
    if (auto* t = o->GetComponent<engine::Text>()) return t;
    return o->GetComponentInChildren<engine::Text>();
}

std::vector<engine::Button*> ScriptTargets::ButtonsLabelled(std::string_view text) {
    std::vector<engine::Button*> out;
    for (engine::Button* b : engine::World::Get()->FindObjectsOfType<engine::Button>()) {
        auto labels = b->gameObject()->GetComponentsInChildren<engine::Text>();
        // A button is added once even if several of its labels match, so tap-text does not take it
        // for two candidates.
        if (std::any_of(labels.begin(), labels.end(), [&](engine::Text* t) { return Reads(*t, text); }))
            out.push_back(b);
    }
    return out;
}

std::string ScriptTargets::ButtonLabels() {
    std::string out;
    // Gives one entry for each label, so a button with two labels appears as two.
    for (engine::Button* b : engine::World::Get()->FindObjectsOfType<engine::Button>())
        for (engine::Text* t : b->gameObject()->GetComponentsInChildren<engine::Text>())
            out += (out.empty() ? "'" : ", '") + Shown(*t) + "'";
    return out.empty() ? "no labelled button" : out;
}

}  // namespace GameScript
