#pragma once
// What the flow controller asks of the in-level overlay it pushes from "UI/Views/HUD". The
// overlay's own type lives with the screens, above the flow.
class Game;
namespace engine {
class Object;
class Template;
}  // namespace engine

class GameHud {
public:
    virtual ~GameHud() = default;
    virtual void Init(Game* game) = 0;
    // Plays the win or lose icon; the overlay calls Game::NotifyEndResult when it has played.
    virtual void ShowResultIcon(bool isWin) = 0;
    virtual void ShowDebugButton() = 0;
    virtual void ClearProgress() = 0;
    // The reward-video availability changed.
    virtual void CheckSkipButton() = 0;
    // A copy of the template under the overlay's attachment root, linked to the overlay.
    virtual engine::Object* AddAttachmentObject(const engine::Template& t) = 0;
};
