/*
 * Builds the tab group's tabs from a difficulty mask and turns a selected tab index back into a
 * difficulty for the callback. Init creates the tabs, hands them to the group and selects one;
 * selections return through the group's OnSelect hook, installed in Awake. Set the callback before
 * Init, so that the first selection can reach it.
 */
#include "screens/selection/DifficultyPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "screens/selection/DifficultyTabButton.h"

DG_REGISTER_COMPONENT(DifficultyPanel)

void DifficultyPanel::Awake() {
    // The hook is stored in the group, so it holds a Ref and looks the panel up at each call
    // instead of keeping a bare pointer.
    engine::Ref<DifficultyPanel> self(this);
    if (TabGroup* g = tabGroup.Get())
        g->OnSelect = [self](int id) {
            if (DifficultyPanel* p = self.Get()) p->OnSelect(id);
        };
}

void DifficultyPanel::OnDestroy() {
    if (TabGroup* g = tabGroup.Get()) g->OnSelect = nullptr;
}

void DifficultyPanel::Init(int mask, BeatmapDifficulty defaultDifficulty) {
    TabGroup* g = tabGroup.Get();
    engine::World* world = engine::World::Get();
    if (!g || !world) return;
    g->Reset();
    if (!tabButtonTemplate) {
        engine::Log::Error("[DifficultyPanel] no tab template: the difficulties cannot be shown");
        return;
    }
    std::vector<engine::Ref<TabButton>> tabs;
    int selected = -1;
    for (int d = 0; d < static_cast<int>(BeatmapDifficulty::COUNT); d++) {
        if (!(mask & (1 << d))) continue;
        engine::Object* o = world->Instantiate(*tabButtonTemplate, &g->gameObject()->transform());
        auto* tab = o ? o->GetComponent<DifficultyTabButton>() : nullptr;
        if (!tab) {
            engine::Log::Error("[DifficultyPanel] the tab template holds no DifficultyTabButton");
            if (o) engine::Object::Destroy(o);
            continue;
        }
        tab->tabGroup = engine::Ref<TabGroup>(g);
        tab->SetDifficulty(static_cast<BeatmapDifficulty>(d));
        tab->SetVisible(false);
        // This is an index into tabs, not a difficulty number, because skipped difficulties leave
        // no gap. With mask 10 (bits 1 and 3) and default 3, difficulty 1 gets index 0 and
        // selected becomes 1.
        if (static_cast<BeatmapDifficulty>(d) == defaultDifficulty) selected = static_cast<int>(tabs.size());
        tabs.emplace_back(tab);
    }
    // The group needs the new list before SelectTab, since OnSelect looks the index up in it.
    g->tabButtons = std::move(tabs);
    if (g->tabButtons.empty()) return;
    g->SelectTab(selected >= 0 ? selected : 0);
}

void DifficultyPanel::OnSelect(int id) {
    TabGroup* g = tabGroup.Get();
    if (!callback || !g || id < 0 || static_cast<size_t>(id) >= g->tabButtons.size()) return;
    if (auto* tab = dynamic_cast<DifficultyTabButton*>(g->tabButtons[static_cast<size_t>(id)].Get()))
        callback->SelectDifficulty(tab->GetDifficulty());
}

std::vector<DifficultyTabButton*> DifficultyPanel::GetTabs() const {
    std::vector<DifficultyTabButton*> out;
    if (TabGroup* g = tabGroup.Get())
        for (const auto& t : g->tabButtons)
            if (auto* d = dynamic_cast<DifficultyTabButton*>(t.Get())) out.push_back(d);
    return out;
}
