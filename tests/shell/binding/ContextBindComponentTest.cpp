// The binders over interface elements: full context paths, dynamic and one-shot
// rendering, inactive objects, optional binds of image fills and toggles.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "shell/binding/Context.h"
#include "shell/binding/ContextImageFill.h"
#include "shell/binding/ContextPathComponent.h"
#include "shell/binding/ContextPathLinkComponent.h"
#include "shell/binding/ContextTextMeshProUGUI.h"
#include "shell/binding/ContextToggle.h"

namespace {

using engine::Object;

class BinderTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Context::Init();
        // The tree is process-wide, so keys from an earlier test would otherwise resolve in this
        // one.
        Clear();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        Clear();
        UITest::TearDown();
    }
    static void Clear() {
        for (const std::string& key : Context::Root->Keys())
            if (key != "scratch") Context::Root->ClearData(key);
    }
    Object* Make(Object* parent, const std::string& name) {
        return MakeRect(parent, name, {0, 0}, {100, 20})->gameObject();
    }
    ContextTextMeshProUGUI* Label(Object* parent, const std::string& tmpl, bool dynamic) {
        Object* o = Make(parent, "Label");
        // The text element goes on before the binder, which then holds it in its text field.
        o->AddComponent<engine::Text>();
        auto* b = o->AddComponent<ContextTextMeshProUGUI>();
        b->dynamicBind = dynamic;
        b->sourceText = tmpl;
        // Needed last: the template and the dynamic flag were set after AddComponent, and this
        // makes the binder take them up.
        b->UpdateBindString();
        return b;
    }
    static std::string Shown(ContextTextMeshProUGUI* b) { return b->text->text(); }
    Object* canvas = nullptr;
};

TEST_F(BinderTest, ADynamicTextFollowsItsLeavesInTheSameFrameAndAOneShotDoesNot) {
    Context::Root->SetData("/s.TITLE", "Title");
    Context::Root->SetData("/game.coin", 5);
    auto* dynamic = Label(canvas, "[/s.TITLE] [/game.coin:,]", true);
    auto* once = Label(canvas, "[/s.TITLE]", false);
    EXPECT_EQ(Shown(dynamic), "");  // idle until its first frame
    Tick();
    EXPECT_EQ(Shown(dynamic), "Title 5");
    EXPECT_EQ(Shown(once), "Title");
    // One subscription for each leaf the template reads, so two here. The one-shot label rendered
    // in the same frame but holds none, which is why later writes pass it by.
    EXPECT_EQ(dynamic->NumActiveBinds(), 2u);
    EXPECT_EQ(once->NumActiveBinds(), 0u);

    Context::Root->SetData("/s.TITLE", "Titre");
    // No Tick since the write: SetData re-renders the subscribed label before it returns.
    EXPECT_EQ(Shown(dynamic), "Titre 5");
    EXPECT_EQ(Shown(once), "Title");
    Context::Root->SetData("/game.coin", 1200);
    // The ":," in the marker groups thousands, so 1200 reads "1,200", while the earlier 5 was too
    // short to show it.
    EXPECT_EQ(Shown(dynamic), "Titre 1,200");
    once->RecreateBinds();
    EXPECT_EQ(Shown(once), "Titre");

    dynamic->SetText("[/game.coin]");  // rebinds to what the new template reads
    EXPECT_EQ(Shown(dynamic), "1200");
    EXPECT_EQ(dynamic->NumActiveBinds(), 1u);
    // The new template no longer reads this leaf, so the old subscription must be gone and the
    // label keeps "1200".
    Context::Root->SetData("/s.TITLE", "Again");
    EXPECT_EQ(Shown(dynamic), "1200");
}

TEST_F(BinderTest, AChangeWhileInactiveIsRenderedOnceOnEnable) {
    Context::Root->SetData("/v", "a");
    auto* b = Label(canvas, "[/v]", true);
    Tick();
    b->gameObject()->SetActive(false);
    Context::Root->SetData("/v", "b");
    // The write reaches the inactive binder only as a note that it is out of date. The text
    // changes inside SetActive(true), which also clears the note.
    EXPECT_TRUE(b->NeedsRefreshOnEnable());
    EXPECT_EQ(Shown(b), "a");
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(b), "b");
    EXPECT_FALSE(b->NeedsRefreshOnEnable());

    // One-shot on an inactive object: refreshed when enabled.
    auto* once = Label(canvas, "[/v]", false);
    // Switched off before its first frame, so it has not rendered yet and the text is still empty.
    once->gameObject()->SetActive(false);
    once->RecreateBinds();
    EXPECT_EQ(Shown(once), "");
    once->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(once), "b");
}

TEST_F(BinderTest, FullContextPaths) {
    Context::Root->SetData("/game.shop.name", "Wheel");
    Context::Root->SetData("/items.name", "Hat");
    Object* outer = Make(canvas, "Outer");
    auto* outerPath = outer->AddComponent<ContextPathComponent>();
    outerPath->SetPath("/game");
    Object* inner = Make(outer, "Inner");
    auto* innerPath = inner->AddComponent<ContextPathComponent>();
    // Without a leading slash the path extends the one above it: "/game" and "shop" give
    // "/game.shop", so [name] reads /game.shop.name.
    innerPath->SetPath("shop");
    auto* b = Label(inner, "[name]", true);
    Tick();
    EXPECT_EQ(b->FullContextPath(), "/game.shop");
    EXPECT_EQ(Shown(b), "Wheel");

    // A leading slash starts again from the root and ignores the outer path.
    innerPath->SetPath("/items");  // the change reaches the binder below at once
    EXPECT_EQ(b->FullContextPath(), "/items");
    EXPECT_EQ(Shown(b), "Hat");
    // An empty path adds nothing, so the label sees the outer "/game" unchanged.
    innerPath->SetPath("");
    EXPECT_EQ(b->FullContextPath(), "/game");
    // The inner component is still empty here, so a change two levels above the label has to pass
    // through it.
    outerPath->SetPath("/game.shop");
    EXPECT_EQ(Shown(b), "Wheel");

    // A path that names no container leaves the element as it was.
    innerPath->SetPath("/nowhere");
    EXPECT_EQ(Shown(b), "Wheel");
    EXPECT_FALSE(b->BoundContext());
}

TEST_F(BinderTest, LinkedPathsExtendTheirLinkAndACycleEnds) {
    Context::Root->SetData("/a.b.v", "linked");
    Object* left = Make(canvas, "Left");
    auto* target = left->AddComponent<ContextPathComponent>();
    target->SetPath("/a");
    Object* right = Make(canvas, "Right");
    auto* link = right->AddComponent<ContextPathLinkComponent>();
    // The link takes the place of the parent: Right is not under Left, yet its path is Left's "/a"
    // plus "b".
    link->link = engine::Ref<ContextPathComponent>(target);
    link->SetPath("b");
    auto* b = Label(right, "[v]", true);
    Tick();
    EXPECT_EQ(b->FullContextPath(), "/a.b");
    EXPECT_EQ(Shown(b), "linked");

    // Two links naming each other: the paths stop growing and nothing hangs.
    Object* other = Make(canvas, "Other");
    auto* back = other->AddComponent<ContextPathLinkComponent>();
    back->link = engine::Ref<ContextPathComponent>(link);
    link->link = engine::Ref<ContextPathComponent>(back);
    link->SetPath("x");
    // The path that a cycle ends on is not compared; getting back from SetPath is the whole check.
    SUCCEED();
}

TEST_F(BinderTest, RemoveAfterBindRendersOnceAndGoes) {
    Context::Root->SetData("/v", "once");
    auto* b = Label(canvas, "[/v]", true);
    b->removeAfterBind = true;
    // Kept because the binder removes itself; the checks after that have to go through the object
    // and not through b.
    Object* o = b->gameObject();
    Tick();
    EXPECT_EQ(o->GetComponent<engine::Text>()->text(), "once");
    Tick();
    EXPECT_EQ(o->GetComponent<ContextTextMeshProUGUI>(), nullptr);
    Context::Root->SetData("/v", "twice");
    EXPECT_EQ(o->GetComponent<engine::Text>()->text(), "once");
}

TEST_F(BinderTest, ImageFillsAndTogglesReadOneKeyOrAConstant) {
    Context::Root->SetData("/p.progress", 0.25f);
    Context::Root->SetData("/p.on", 1);
    Object* row = Make(canvas, "Row");
    row->AddComponent<ContextPathComponent>()->SetPath("/p");
    struct FillCase {
        const char* source;
        float fill;
        size_t binds;
    };
    // A number is a constant and needs no subscription. A key, bare or in brackets, is read under
    // "/p" and gives one. An empty or missing source fills to 0 with none.
    const FillCase fills[] = {
        {"0.5", 0.5f, 0}, {"", 0, 0}, {"progress", 0.25f, 1}, {"[progress]", 0.25f, 1}, {"missing", 0, 0}};
    // Runs parallel to fills, and the checks at the end pick entries by index: 0 is the constant,
    // 2 the bare key and 3 the bracketed key. A new row goes at the end of the table, or those
    // indices shift.
    std::vector<ContextImageFill*> fillers;
    for (const FillCase& c : fills) {
        Object* o = Make(row, c.source);
        o->AddComponent<engine::UIImage>();
        auto* f = o->AddComponent<ContextImageFill>();
        f->sourceContext = c.source;
        f->dynamicBind = true;
        f->Awake();  // set-up again with the source it was given
        fillers.push_back(f);
    }
    struct ToggleCase {
        const char* source;
        bool on;
    };
    // Only 1 counts as on, so the constant "2" is off. The source "on" is not a keyword but the
    // key /p.on, which holds 1.
    const ToggleCase toggles[] = {{"on", true}, {"1", true}, {"0", false}, {"2", false}, {"missing", false}};
    std::vector<ContextToggle*> togglers;
    for (const ToggleCase& c : toggles) {
        Object* o = Make(row, c.source);
        // Starts at the opposite of the expected state, so a binder that never writes to its
        // toggle fails the test.
        o->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(!c.on);
        auto* t = o->AddComponent<ContextToggle>();
        t->sourceContext = c.source;
        t->dynamicBind = true;
        t->Awake();
        togglers.push_back(t);
    }
    Tick();
    for (size_t i = 0; i < fillers.size(); i++) {
        SCOPED_TRACE(fills[i].source);
        EXPECT_FLOAT_EQ(fillers[i]->image->fillAmount(), fills[i].fill);
        EXPECT_EQ(fillers[i]->NumActiveBinds(), fills[i].binds);
    }
    for (size_t i = 0; i < togglers.size(); i++) {
        SCOPED_TRACE(toggles[i].source);
        EXPECT_EQ(togglers[i]->toggle->isOn(), toggles[i].on);
    }
    // Fill amounts stay within 0 to 1, so 7 becomes 1 and the -1 below becomes 0.
    Context::Root->SetData("/p.progress", 7.0f);  // clamped
    EXPECT_FLOAT_EQ(fillers[2]->image->fillAmount(), 1.0f);
    Context::Root->SetData("/p.progress", -1.0f);
    EXPECT_FLOAT_EQ(fillers[3]->image->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(fillers[0]->image->fillAmount(), 0.5f);
    // A stored 2 is off, just like the constant "2" above.
    Context::Root->SetData("/p.on", 2);
    EXPECT_FALSE(togglers[0]->toggle->isOn());
}

// Covers two stretches of time: from the destroy mark to the end of the frame, when the component
// is still in memory but must be skipped, and after the Tick, when a subscription left behind
// would point at freed memory.
TEST_F(BinderTest, ADestroyedBinderIsNotCalled) {
    Context::Root->SetData("/v", "a");
    auto* b = Label(canvas, "[/v]", true);
    Tick();
    Object::Destroy(b->gameObject());
    Context::Root->SetData("/v", "b");  // marked: no call
    Tick();
    Context::Root->SetData("/v", "c");  // gone: no call
    SUCCEED();
}

}  // namespace
