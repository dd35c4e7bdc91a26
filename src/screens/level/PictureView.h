#pragma once
// A picture viewer with sharing ("UI/Views/Picture"; no flow of the game opens it). Share
// writes the picture as "SharedPicture.png" in the temporary-cache folder, which is what
// this platform's share sheet stands in with: the file is there for the player to pass on.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "shell/views/UIView.h"

class PictureView : public UIView {
    DG_COMPONENT("PictureView")
public:
    static constexpr const char* SHARED_FILE_NAME = "SharedPicture.png";

    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Object> shareButton;
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("rawImage", rawImage);
        v("shareButton", shareButton);
        v("closeButton", closeButton);
    }

    void Awake() override;
    // The banner ad goes while the picture shows, and comes back after.
    void OnLoaded() override;
    void OnUnloaded() override;

    void Init(std::shared_ptr<engine::Texture> texture, std::string imageName);
    // The file written (empty without a picture, or when it could not be written).
    std::string Share();
    void OnShareClick() { Share(); }
    void Close();

private:
    std::shared_ptr<engine::Texture> texture;
    std::string imageName;
};
