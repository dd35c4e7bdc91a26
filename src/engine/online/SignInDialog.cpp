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

void SignInDialog::Show(const std::string& heading, const std::vector<ProviderAccount>& accounts) {
    if (title) title->SetText(heading);
    accounts_ = accounts;
    if (!accountList || !accountTemplate || !World::Get()) return;
    accountTemplate->SetActive(false);
    const size_t listed = std::min(accounts_.size(), size_t(kMaxListed));
    for (size_t i = 0; i < listed; i++) {
        Object* row =
            World::Get()->Instantiate(*accountTemplate.Get(), &accountList->gameObject()->transform());
        if (!row) continue;
        row->SetName("Account" + std::to_string(i));
        if (auto* rt = row->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, -float(i) * kRowStep});
        if (auto* label = row->GetComponentInChildren<Text>(true)) label->SetText(accounts_[i].displayName);
        row->SetActive(true);
        if (auto* button = row->GetComponent<Button>())
            button->onClick.Add([this, i] {
                if (Answer() && onChoose) onChoose(accounts_[i]);
            });
    }
}

}  // namespace engine::online
