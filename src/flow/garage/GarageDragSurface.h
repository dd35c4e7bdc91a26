#pragma once
// A full-screen drag surface: hands the pointer events that reach it to the garage (the
// one set, else the loaded scene's), which turns the view.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIPointerEventData.h"
#include "flow/garage/Garage.h"

namespace DriveGame {

class GarageDragSurface : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IDragHandler {
    DG_COMPONENT("DriveGame.GarageDragSurface")
public:
    engine::Ref<Garage> garage;

    template <class V>
    void Fields(V& v) {
        v("garage", garage);
    }

    void OnPointerDown(engine::UIPointerEventData& e) override {
        if (Garage* g = Target()) g->OnPointerDown(e);
    }
    void OnPointerUp(engine::UIPointerEventData& e) override {
        if (Garage* g = Target()) g->OnPointerUp(e);
    }
    void OnDrag(engine::UIPointerEventData& e) override {
        if (Garage* g = Target()) g->OnDrag(e);
    }

private:
    // A surface on the garage screen finds the scene's garage once it has loaded.
    Garage* Target() const { return garage.Get() ? garage.Get() : Garage::Instance(); }
};

}  // namespace DriveGame
