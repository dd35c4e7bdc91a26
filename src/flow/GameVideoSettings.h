#pragma once

// The video settings record. It has no fields yet; it is stored as the JSON object "{}".
struct GameVideoSettings {
    template <class V>
    void Fields(V&) {}
};
