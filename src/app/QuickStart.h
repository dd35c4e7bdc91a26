#pragma once
// Until the start-up sequence exists: initialises the application object, reads the
// catalogues and starts the campaign's first song through the flow controller, then fades
// out the overlay the load faded in. GameStart puts one into the Game scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class QuickStart : public engine::Component {
    DG_COMPONENT("QuickStart")
public:
    void Start() override;

private:
    engine::Routine Run();
};
