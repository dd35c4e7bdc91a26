#pragma once
// What the cross-promotion asks of a promotion tile on a screen: show the promotion at an
// index (-1: the default one that ships with the game), or hide itself when there is none.
// The tile reads what it shows (texture, name, frame grid) back from CrossPromo.
namespace Orvane {

class CrossPromoTile {
public:
    virtual ~CrossPromoTile() = default;
    virtual void SetContent(int index) = 0;
    virtual void Hide() = 0;
};

}  // namespace Orvane
