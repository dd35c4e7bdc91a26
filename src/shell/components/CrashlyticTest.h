#pragma once
// Throws on purpose, so that a crash-report service has something to record: on its first
// frame and then on every 61st. It belongs in no scene of the game; a developer adds it
// by hand to check that reports arrive. The engine catches and logs what it throws.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CrashlyticTest : public engine::Component {
    DG_COMPONENT("CrashlyticTest")
public:
    static constexpr const char* MESSAGE = "test exception please ignore";
    static constexpr int UPDATES_BETWEEN = 60;

    int updatesBeforeException = 0;

    template <class V>
    void Fields(V& v) {
        v("updatesBeforeException", updatesBeforeException);
    }

    void Start() override { updatesBeforeException = 0; }
    void Update() override;
};
