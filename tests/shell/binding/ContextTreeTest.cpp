/*
 * Checks how a tree of named nodes is written, read, searched and pruned by path. The tests write
 * values through a node, then read them back as a plain value, a leaf or a container, and compare
 * pointers where it matters that the node is the same one. The list tests also bind a Recorder to
 * a template and count how often a change asks it to bind again. Steps within a test build on the
 * state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "BindingTest.h"
#include "shell/binding/ContextAny.h"
#include "shell/binding/ContextBoundInt.h"
#include "shell/binding/ContextFloat.h"
#include "shell/binding/ContextInt.h"
#include "shell/binding/ContextList.h"
#include "shell/binding/ContextMap.h"
#include "shell/binding/ContextString.h"

namespace {

using bindingtest::Recorder;
using bindingtest::TreeTest;

// Init is called while a root already exists, so it has to leave both the pointer and the stored
// value alone. The pointer check by itself would miss an Init that emptied the tree in place.
TEST_F(TreeTest, InitRunsOnceAndKeepsScratchUnderRoot) {
    auto rootBefore = Context::Root;
    Context::Root->SetData("kept", 1);
    Context::Init();
    EXPECT_EQ(Context::Root, rootBefore);
    EXPECT_EQ(Context::Root->GetData("kept"), ContextObject(1));
    // The path and the static pointer have to lead to one node, or a write through one would not
    // be seen through the other.
    EXPECT_EQ(Context::Root->Exists("scratch"), Context::Scratch);
}

TEST_F(TreeTest, WriteCreatesMapsThenUpdatesTheSameLeaf) {
    root()->SetData("/game.coin", 5);
    auto game = root()->Exists("game");
    ASSERT_TRUE(game);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextMap>(game));
    auto leaf = root()->GetDataNode("/game.coin");
    ASSERT_TRUE(std::dynamic_pointer_cast<ContextInt>(leaf));

    root()->SetData("/game.coin", 7);
    // Pointer equality shows that the second write changed the leaf in place. Code still holding
    // the old leaf would otherwise go on reading 5.
    EXPECT_EQ(root()->GetDataNode("/game.coin"), leaf);
    EXPECT_EQ(root()->GetData("/game.coin"), ContextObject(7));
}

TEST_F(TreeTest, LeafKindFollowsTheFirstValueWritten) {
    root()->SetData("i", 1);
    root()->SetData("f", 1.5f);
    root()->SetData("s", "text");
    root()->SetData("b", true);
    // A double does not share the float's leaf kind: 2.5f above makes a ContextFloat, while 2.5
    // lands in a ContextAny.
    root()->SetData("d", 2.5);
    // A null value still creates a leaf, so the node can be found although its value is null.
    root()->SetData("none", ContextObject());
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextInt>(root()->GetDataNode("i")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextFloat>(root()->GetDataNode("f")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextString>(root()->GetDataNode("s")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextAny>(root()->GetDataNode("b")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextAny>(root()->GetDataNode("d")));
    auto none = std::dynamic_pointer_cast<ContextAny>(root()->GetDataNode("none"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->GetValue().IsNull());

    // Another kind written over a typed leaf is not converted.
    root()->SetData("f", 3);
    // The int 3 is dropped even though a float could hold it, so the leaf still reads 1.5.
    EXPECT_EQ(root()->GetData("f"), ContextObject(1.5f));
    root()->SetData("i", "7");
    // The text "7" is not parsed on a write. Only typed reads convert between text and numbers.
    EXPECT_EQ(root()->GetData("i"), ContextObject(1));
    // An "any" leaf takes whatever comes.
    root()->SetData("b", "now text");
    EXPECT_EQ(root()->GetData("b"), ContextObject("now text"));
}

TEST_F(TreeTest, PathForms) {
    root()->SetData("/game.coin", 5);
    auto game = root()->Exists("game");

    EXPECT_EQ(game->GetData("coin"), ContextObject(5));          // relative
    EXPECT_EQ(game->GetData("/game.coin"), ContextObject(5));    // rooted from anywhere
    EXPECT_EQ(game->GetData("///game.coin"), ContextObject(5));  // many "/" count as one
    EXPECT_EQ(root()->GetData("game.coin"), ContextObject(5));   // "." joins
    EXPECT_EQ(root()->GetData("").AsNode(), root());             // the empty path is the node itself
    // A lone "/" has no keys after it, so it gives the root itself, whichever node is asked.
    EXPECT_EQ(game->GetData("/").AsNode(), root());
    EXPECT_TRUE(root()->GetData("game").IsNull());  // a container has no value
    EXPECT_TRUE(root()->GetData("game.nothing.deeper").IsNull());

    game->SetData("/lvl_id", 3);  // a rooted write from a child
    EXPECT_EQ(root()->GetData("lvl_id"), ContextObject(3));
    EXPECT_FALSE(game->Exists("lvl_id"));
}

TEST_F(TreeTest, NothingPassesThroughALeaf) {
    root()->SetData("a.b", "leaf");
    EXPECT_TRUE(root()->GetData("a.b.c").IsNull());
    EXPECT_FALSE(root()->GetDataNode("a.b.c"));
    std::string s;
    EXPECT_FALSE(root()->TryGetValue("a.b.c", s));

    root()->SetData("a.b.c", 1);  // a write through a leaf does nothing
    EXPECT_EQ(root()->GetData("a.b"), ContextObject("leaf"));
    // Get normally creates the containers it lacks, but here "b" is a leaf and cannot hold a
    // child, so the result is null and the leaf survives.
    EXPECT_FALSE(root()->Get("a.b.c"));
    EXPECT_FALSE(root()->Exists("a.b"));
}

TEST_F(TreeTest, ExistsGivesContainersOnly) {
    root()->Get("s")->SetData("TITLE", "Title");
    root()->SetData("lang", "EN");
    EXPECT_EQ(root()->Exists("/s"), root()->Get("s"));
    EXPECT_FALSE(root()->Exists("/lang"));
    EXPECT_FALSE(root()->Exists("/missing"));
    EXPECT_EQ(root()->Exists(""), root());
    EXPECT_EQ(root()->Get("s")->Exists("/"), root());
    // This call is made for its side effect: it creates the three nested containers that the next
    // two lookups find.
    root()->Get("a.b.c");
    EXPECT_TRUE(root()->Exists("a.b.c"));
    EXPECT_TRUE(root()->Exists(std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(root()->Exists("a.x.c"));
}

// Each path is read as float, int and text. Ints drop the decimals toward zero, so -2.75 gives -2
// and "12.9" gives 12. Spaces around a number do not stop it from parsing, yet they stay in the
// text read.
TEST_F(TreeTest, TypedReadsConvertByLeafKind) {
    root()->SetData("i", 12);
    root()->SetData("f", -2.75f);
    root()->SetData("sNum", "12.9");
    root()->SetData("sNeg", " -3.5 ");
    root()->SetData("sText", "abc");
    root()->SetData("any", true);
    struct Case {
        const char* path;
        bool ok;
        float f;
        int i;
        const char* s;  // the text read
    };
    const Case cases[] = {
        {"i", true, 12.0f, 12, "12"},      {"f", true, -2.75f, -2, "-2.75"},
        {"sNum", true, 12.9f, 12, "12.9"}, {"sNeg", true, -3.5f, -3, " -3.5 "},
        {"sText", false, 0, 0, "abc"},     {"any", false, 0, 0, ""},
        {"missing", false, 0, 0, ""},      {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // No row expects 99, and none expects "junk" below, so a failed read must reset its output
        // to 0 or empty text rather than leave it untouched.
        float f = 99;
        int i = 99;
        EXPECT_EQ(root()->TryGetValue(c.path, f), c.ok);
        EXPECT_FLOAT_EQ(f, c.f);
        EXPECT_EQ(root()->TryGetValue(c.path, i), c.ok);
        EXPECT_EQ(i, c.i);
        std::string s = "junk";
        bool textOk = root()->TryGetValue(c.path, s);
        EXPECT_EQ(s, c.s);
        // Text needs its own condition because "sText" fails as a number but reads well as text.
        // For the empty path *c.path is the terminating zero, so false is expected: that path
        // names the root, which has no text.
        EXPECT_EQ(textOk, std::string(c.path) != "any" && std::string(c.path) != "missing" && *c.path);
    }
    // The type of the fallback picks the read: an int fallback asks for an int, "abc" does not
    // parse, and 4 comes back.
    EXPECT_EQ(root()->GetValueOrElse("sText", 4), 4);
    EXPECT_EQ(root()->GetValueOrElse("i", 4), 12);
    EXPECT_EQ(root()->GetValueOrElse("missing", "else"), "else");
    root()->SetData("empty", "");
    // The leaf exists and holds a text, but this method treats an empty text like a missing one.
    EXPECT_EQ(root()->GetNonEmptyStringOrElse("empty", "else"), "else");
    EXPECT_EQ(root()->GetNonEmptyStringOrElse("sText", "else"), "abc");
}

TEST_F(TreeTest, ListKeys) {
    // The factory has to make the list before the first write, since SetData creates maps for the
    // steps it lacks. It also makes the static cast valid, because the node at this path is then a
    // ContextList.
    auto list = std::static_pointer_cast<ContextList>(
        root()->Get("items", [] { return std::make_shared<ContextList>(); }));
    ASSERT_TRUE(list);
    for (const char* v : {"a", "b", "c"}) root()->SetData("items.new", v);
    ASSERT_EQ(list->ListCount(), 3);

    // With three elements the indexes in use are 0 to 2, so 3 equals the count and appends. Index
    // 7 below lies past the count of 4 and is dropped, with no gap filled.
    root()->SetData("items.3", "appended at count");
    EXPECT_EQ(list->ListCount(), 4);
    root()->SetData("items.7", "beyond");
    EXPECT_EQ(list->ListCount(), 4);
    root()->SetData("items.-1", "negative appends");
    EXPECT_EQ(list->ListCount(), 5);
    root()->SetData("items.word", "ignored");
    EXPECT_EQ(list->ListCount(), 5);
    root()->SetData("items.1", "B");  // an index inside updates that element
    EXPECT_EQ(root()->GetData("items.1"), ContextObject("B"));
    root()->SetData("items", "ignored");  // the list is the child here: a container ignores a value
    EXPECT_EQ(list->ListCount(), 5);
    list->SetData("", "pushed");  // a write with no key left appends
    EXPECT_EQ(list->ListCount(), 6);

    int count = 0;
    // "count" is answered by the list itself and is not an element, which is why Keys below holds
    // indexes only.
    EXPECT_TRUE(root()->TryGetValue("items.count", count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(root()->GetRawValue("items.count"), ContextObject(6));
    EXPECT_EQ(list->Keys(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));

    root()->ClearData("items.0");
    // Removal closes the gap: "B" stood at index 1 and now answers at 0, so an index kept from
    // before a removal may name another element.
    EXPECT_EQ(root()->GetData("items.0"), ContextObject("B"));
    root()->ClearData("items.clear");
    EXPECT_EQ(list->ListCount(), 0);
}

// Plain "new" would accept duplicates. With "new_distinct" the second "x" is refused, while 1 and
// "1" both stay because the comparison includes the kind of value.
TEST_F(TreeTest, ListAddsDistinctValuesOnlyWithNewDistinct) {
    auto list = std::make_shared<ContextList>();
    root()->AddNodeValue("tags", list);
    for (const char* v : {"x", "y", "x"}) list->SetData("new_distinct", v);
    list->SetData("new_distinct", 1);  // an int 1 is not the text "1"
    list->SetData("new_distinct", "1");
    EXPECT_EQ(list->GetValueIterator(), (std::vector<ContextObject>{ContextObject("x"), ContextObject("y"),
                                                                    ContextObject(1), ContextObject("1")}));
    auto child = std::make_shared<ContextMap>();
    list->AddNodeValue("new_distinct", child);
    list->AddNodeValue("new_distinct", child);
    // Four values plus one child: adding the same node a second time leaves the count alone.
    EXPECT_EQ(list->ListCount(), 5);
}

TEST_F(TreeTest, ListReorderingAndRemovalAskSubscribersToRebind) {
    auto list = std::make_shared<ContextList>();
    root()->AddNodeValue("items", list);
    for (int v : {3, 1, 2}) list->SetData("new", v);
    Recorder r;
    r.Bind("[items]");
    ASSERT_EQ(r.binds.size(), 1u);

    list->SetData("new", 4);  // appending does not
    EXPECT_EQ(r.rebinds, 0);

    // The comparator returns a negative, zero or positive int, as the difference of two elements.
    // Every element here is a small int, so AsInt has a value to dereference and the subtraction
    // cannot overflow.
    list->Sort([](const ContextObject& a, const ContextObject& b) { return *a.AsInt() - *b.AsInt(); });
    EXPECT_EQ(list->GetValueIterator(), (std::vector<ContextObject>{ContextObject(1), ContextObject(2),
                                                                    ContextObject(3), ContextObject(4)}));
    EXPECT_EQ(r.rebinds, 1);

    // The re-bind detached the subscriber: it must bind again to hear more.
    list->RemoveValue(ContextObject(2));
    EXPECT_EQ(r.rebinds, 1);
    r.Bind("[items]");
    // The 2 went in the earlier call, which left 1, 3 and 4. A removal that finds no match must
    // not disturb the subscriber bound just above.
    list->RemoveValue(ContextObject(2));  // nothing removed, nothing asked
    EXPECT_EQ(r.rebinds, 1);
    list->RemoveValue(ContextObject(3));
    EXPECT_EQ(r.rebinds, 2);
    EXPECT_EQ(list->ListCount(), 2);
}

TEST_F(TreeTest, ReplacingAListElementRebindsTheReplacedOne) {
    auto list = std::make_shared<ContextList>();
    root()->AddNodeValue("items", list);
    list->SetData("new", 10);
    Recorder r;
    r.Bind("[0]", list);
    auto bound = std::dynamic_pointer_cast<ContextBoundInt>(list->GetDataNode("0"));
    ASSERT_TRUE(bound);  // binding put the bound twin in the list

    list->AddNodeValue("0", bound);  // the node already there: nothing
    EXPECT_EQ(r.rebinds, 0);
    // A different node at the same index takes the place of the bound one. The subscriber hangs on
    // the old node, so it has to be told to bind again or it would never hear of 20.
    list->AddNodeValue("0", std::make_shared<ContextInt>(20));
    EXPECT_EQ(r.rebinds, 1);
    EXPECT_EQ(list->GetData("0"), ContextObject(20));
}

TEST_F(TreeTest, RawValuesAndRemoval) {
    root()->SetData("a.b", 2.5f);
    auto a = root()->Exists("a");
    // A raw read of a container gives the node itself, where GetData gives null.
    EXPECT_EQ(root()->GetRawValue("a").AsNode(), a);
    EXPECT_EQ(root()->GetRawValue("a.b"), ContextObject(2.5f));
    EXPECT_EQ(a->GetRawValue("/a.b"), ContextObject(2.5f));
    EXPECT_TRUE(root()->GetRawValue("a.missing").IsNull());
    EXPECT_TRUE(root()->GetRawValue("x.y").IsNull());

    root()->ClearData("x.y.z");  // missing steps: silently nothing
    root()->ClearData("a.b.c");  // through a leaf: nothing
    EXPECT_EQ(root()->GetData("a.b"), ContextObject(2.5f));
    a->ClearData("/a.b");
    EXPECT_FALSE(root()->GetDataNode("a.b"));
    // Clearing the last child leaves its parent in place as an empty map. The parent goes only
    // when its own path is cleared, as below.
    EXPECT_EQ(std::static_pointer_cast<ContextMap>(a)->Count(), 0u);
    root()->ClearData("a");
    EXPECT_FALSE(root()->Exists("a"));
}

// The factory builds only the last step, "z", while "x" and "y" become maps. The counter proves it
// ran once over two calls with the same path.
TEST_F(TreeTest, GetCreatesMissingContainersWithTheFactoryForTheLast) {
    int made = 0;
    auto factory = [&] {
        made++;
        return std::make_shared<ContextList>();
    };
    auto c = root()->Get("/x.y.z", factory);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextList>(c));
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextMap>(root()->Exists("x.y")));
    EXPECT_EQ(root()->Get("x.y.z", factory), c);  // existing: the factory is not asked
    EXPECT_EQ(made, 1);
    EXPECT_EQ(root()->Get(std::vector<std::string>{"x", "y"}), root()->Exists("x.y"));
    // The path leads to an existing list, but a container has no value, so the result equals a
    // default ContextObject, just as for a missing path.
    EXPECT_EQ(root()->GetData(std::vector<std::string>{"x", "y", "z"}), ContextObject());
}

}  // namespace
