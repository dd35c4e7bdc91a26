#pragma once
// The local sign-in providers' screen: a panel on its own canvas (the template
// "Online/SignInDialog") listing the provider's accounts on this device, with a field and a
// button for a new account, and a cancel button. It only reports what the player chose;
// LocalSignInProvider does the rest.
//
// Game scripts reach it as "SignInDialog/Panel/...": the accounts as Accounts/Account0,
// Account1, ... (labelled with their names), NewAccount/Name (the field), NewAccount/Create
// and Cancel.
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

private:
    bool Answer();
    bool answered_ = false;
    std::vector<ProviderAccount> accounts_;
};

}  // namespace engine::online
