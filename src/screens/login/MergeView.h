#pragma once
// The merge screen ("UI/Views/Merge"): a sign-in met both a changed guest record on the
// device and the account's own record in the cloud; it shows the two coin balances and the
// player keeps one of them. There is no way out without a choice. Choosing runs once: the
// account manager takes the choice, the user data is set up again, then the end callback runs
// with the view (without one, the view closes itself).
//
// A cloud record that is not held (nothing was pulled) shows a balance of "0".
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "flow/MergeScreen.h"
#include "shell/views/UIView.h"

class MergeView : public UIView, public MergeScreen {
    DG_COMPONENT("MergeView")
public:
    using EndCallback = std::function<void(MergeView*)>;

    engine::Ref<engine::Text> coinLocalText;
    engine::Ref<engine::Text> coinRemoteText;
    engine::Ref<engine::Object> localButton;
    engine::Ref<engine::Object> remoteButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("coinLocalText", coinLocalText);
        v("coinRemoteText", coinRemoteText);
        v("localButton", localButton);
        v("remoteButton", remoteButton);
    }

    void Awake() override;

    // Fills the two balances and keeps the callback.
    void Init(EndCallback callback);
    void InitWithEndCallback(std::function<void(UIView*)> callback) override;
    // Keeps the device's record.
    void SelectLocal();
    // Takes the cloud record.
    void SelectRemove();

    bool HasEnded() const { return ended; }

private:
    void Select(bool local);

    EndCallback endCallback;
    bool ended = false;
};
