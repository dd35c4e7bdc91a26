#include "engine/online/SignInDialog.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::online {

DG_REGISTER_COMPONENT(SignInDialog)

void SignInDialog::Awake() {
    if (createButton)
        createButton->onClick.Add([this] {
            std::string name = nameField ? nameField->text() : std::string();
            // Surrounding spaces are typing noise; a name of nothing is no account.
            size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
            name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
            if (name.empty() || answered_) return;
            if (Answer() && onCreate) onCreate(name);
        });
    if (cancelButton)
        cancelButton->onClick.Add([this] {
            if (Answer() && onCancel) onCancel();
        });
}

void SignInDialog::OnDestroy() {
    if (Answer() && onCancel) onCancel();
}

bool SignInDialog::Answer() {
    if (answered_) return false;
    answered_ = true;
    return true;
}

void SignInDialog::ToggleFriend(size_t i, Object* toggle) {
    if (answered_ || i >= friendMarks_.size()) return;
    friendsEdited_ = true;
    friendMarks_[i].second = !friendMarks_[i].second;
    if (auto* label = toggle->GetComponentInChildren<Text>(true))
        label->SetText(friendMarks_[i].second ? "Friend: yes" : "Friend: no");
}

void SignInDialog::Show(const std::string& heading, const std::vector<ProviderAccount>& accounts) {
    if (title) title->SetText(heading);
    accounts_ = accounts;
    friendMarks_.clear();
    for (size_t i = 0; i < std::min(accounts_.size(), size_t(kMaxListed)); i++)
        friendMarks_.emplace_back(accounts_[i].identity, false);
    if (!accountList || !accountTemplate || !World::Get()) return;
    accountTemplate->SetActive(false);
    const size_t listed = std::min(accounts_.size(), size_t(kMaxListed));
    for (size_t i = 0; i < listed; i++) {
        Object* row =
            World::Get()->Instantiate(*accountTemplate.Get(), &accountList->gameObject()->transform());
        if (!row) continue;
        row->SetName("Account" + std::to_string(i));
        if (auto* rt = row->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, -float(i) * kRowStep});
        if (Transform* label = row->transform().Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<Text>())
                text->SetText(accounts_[i].displayName);
        row->SetActive(true);
        if (Transform* t = row->transform().Find("Friend"))
            if (Object* friendToggle = t->gameObject(); auto* toggle = friendToggle->GetComponent<Button>())
                toggle->onClick.Add([this, i, friendToggle] { ToggleFriend(i, friendToggle); });
        if (auto* button = row->GetComponent<Button>())
            button->onClick.Add([this, i] {
                if (Answer() && onChoose) onChoose(accounts_[i]);
            });
    }
}

}  // namespace engine::online
