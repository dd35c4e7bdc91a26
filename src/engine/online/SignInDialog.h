#pragma once
// The local sign-in providers' screen: a panel on its own canvas (the template
// "Online/SignInDialog") listing the provider's accounts on this device, with a field and a
// button for a new account, and a cancel button. It only reports what the player chose;
// LocalSignInProvider does the rest.
//
// Each account row has a friend toggle ("Friend: no" / "Friend: yes"): the marked accounts
// become the friends of the account then chosen or made, the unmarked listed ones stop being
// its friends; a dialog whose toggles were never touched leaves friend lists as they are.
//
// Game scripts reach it as "SignInDialog/Panel/...": the accounts as Accounts/Account0,
// Account1, ... (labelled with their names; the toggle is AccountN/Friend), NewAccount/Name
// (the field), NewAccount/Create and Cancel.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/online/ProviderAccount.h"

namespace engine {
class Button;
class InputField;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace engine::online {

class SignInDialog : public Component {
    DG_COMPONENT("SignInDialog")
public:
    static constexpr const char* kTemplate = "Online/SignInDialog";
    static constexpr int kMaxListed = 6;  // the newest ones past that are not shown
    static constexpr float kRowStep = 130;

    Ref<Text> title;
    Ref<RectTransform> accountList;
    Ref<Object> accountTemplate;  // an inactive row, copied for each account
    Ref<InputField> nameField;
    Ref<Button> createButton;
    Ref<Button> cancelButton;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("accountList", accountList);
        v("accountTemplate", accountTemplate);
        v("nameField", nameField);
        v("createButton", createButton);
        v("cancelButton", cancelButton);
    }

    // Exactly one of these is called, once: a choice, a new name, or a cancel (also when the
    // dialog goes away unanswered).
    std::function<void(const ProviderAccount&)> onChoose;
    std::function<void(const std::string& displayName)> onCreate;
    std::function<void()> onCancel;

    void Awake() override;
    void OnDestroy() override;
    void Show(const std::string& heading, const std::vector<ProviderAccount>& accounts);
    bool answered() const { return answered_; }
    // The friend marks of the listed accounts, once a toggle was touched: (identity, marked).
    const std::vector<std::pair<std::string, bool>>* EditedFriends() const {
        return friendsEdited_ ? &friendMarks_ : nullptr;
    }

private:
    bool Answer();
    void ToggleFriend(size_t i, Object* row);
    bool answered_ = false;
    bool friendsEdited_ = false;
    std::vector<ProviderAccount> accounts_;
    std::vector<std::pair<std::string, bool>> friendMarks_;
};

}  // namespace engine::online
