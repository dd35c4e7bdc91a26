#pragma once
// The base of every screen: a component on an interface object made from a view template
// ("UI/Views/" + name) and kept on one layer's stack by the view manager.
#include "engine/core/Component.h"
#include "shell/views/UILayer.h"

class UIView : public engine::Component {
public:
    UILayer GetLayer() const { return layer; }
    void SetLayer(UILayer l) { layer = l; }

protected:
    UILayer layer = UILayer::FOREGROUND;
};
