#pragma once
// An authoring tool for a development machine: captures what the main camera sees,
// with a fully transparent background, into a PNG under the working folder.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
}

class Screenshot : public engine::Component {
    DG_COMPONENT("Screenshot")
public:
    static constexpr const char* FOLDER = "Assets/Screenshots";

    int width = 1080;
    int height = 1920;

    template <class V>
    void Fields(V& v) {
        v("width", width);
        v("height", height);
    }

    // Captures the main camera into FOLDER/capture_<local time>.png, making the folder
    // when it is missing. False (logged) when nothing could be captured or written.
    bool TakeScreenshot();

    // "Assets/Screenshots/capture_yyyy-MM-dd_HH-mm-ss-fff.png" for a moment, in local time.
    static std::string CapturePath(std::chrono::system_clock::time_point when);

    // Renders the camera once into a width x height image cleared to transparent black,
    // and writes it as PNG to savePath (through a temporary file, so a half-written
    // picture never replaces a good one). The camera's own target, clear mode and
    // background are put back afterwards. False, with a log line, without a camera, a
    // renderer that draws pixels, a positive size, or when the file cannot be written.
    static bool TakeTransparentScreenshot(engine::Camera* cam, int width, int height,
                                          const std::string& savePath);
};
