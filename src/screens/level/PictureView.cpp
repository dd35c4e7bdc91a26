/*
 * Shows a texture handed over by Init and writes it out as a PNG on request. The view and its
 * RawImage both hold the texture until OnUnloaded releases them, and the ad banner is hidden from
 * load to unload.
 */
#include "screens/level/PictureView.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/store/Folders.h"
#include "screens/common/ScreenLinks.h"
#include "services/ads/MopubMediation.h"

DG_REGISTER_COMPONENT(PictureView)

void PictureView::Awake() {
    UIView::Awake();
    screens::OnClick(shareButton, this, &PictureView::OnShareClick);
    screens::OnClick(closeButton, this, &PictureView::Close);
}

void PictureView::OnLoaded() {
    if (MopubMediation* ads = MopubMediation::Instance()) ads->HideBanner();
}

void PictureView::Init(std::shared_ptr<engine::Texture> t, std::string name) {
    texture = std::move(t);
    imageName = std::move(name);
    if (engine::RawImage* img = rawImage.Get()) img->SetTexture(texture);
}

std::string PictureView::Share() {
    if (!texture) return "";
    screens::SendEvent("share", imageName);
    const int w = texture->Width(), h = texture->Height();
    const std::vector<uint8_t>& pixels = texture->Pixels();
    // Four bytes a pixel: a picture of 100 by 50 has rows of 400 bytes and needs at least 20000 in
    // all.
    const size_t row = static_cast<size_t>(w) * 4;
    // Guards the copy below, which would read past the end of a pixel store smaller than the
    // stated size.
    if (w <= 0 || h <= 0 || pixels.size() < row * static_cast<size_t>(h)) {
        engine::Log::Error("[PictureView] the picture \"" + imageName + "\" has no pixels to share");
        return "";
    }
    // The texture's rows go bottom first; the file's top first.
    engine::Image image(w, h);
    // With a height of 3, file row 0 is copied from texture row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < h; y++)
        std::memcpy(image.Pixels().data() + static_cast<size_t>(y) * row,
                    pixels.data() + static_cast<size_t>(h - 1 - y) * row, row);
    const std::string path = engine::Folders::TemporaryCache() + "/" + SHARED_FILE_NAME;
    if (!image.SavePng(path)) return "";
    engine::Log::Info("[PictureView] \"" + imageName + "\" shared as " + path);
    return path;
}

void PictureView::Close() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    OnClose();
}

void PictureView::OnUnloaded() {
    if (MopubMediation* ads = MopubMediation::Instance()) ads->ShowBanner();
    // Both references go before the unload call, so that this view no longer keeps the texture in
    // use.
    texture.reset();
    if (engine::RawImage* img = rawImage.Get()) {
        img->SetTexture(nullptr);
        img->SetEnabled(false);
    }
    engine::Resources::UnloadUnusedAssets();
}
