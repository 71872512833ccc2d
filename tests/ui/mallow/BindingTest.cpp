// Automatic binding of marked fields by child name, and the sample login and loading views over their templates.

#include "tests/ui/mallow/MallowUiTestSupport.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "ui/mallow/binding/AutoInject.h"
#include "ui/mallow/binding/UILoading.h"
#include "ui/mallow/binding/UILogin.h"
#include "ui/mallow/views/UIMgr.h"

#include <gmock/gmock.h>

using namespace MallowFramework;
using engine::GameObject;
using engine::LogLevel;

namespace {

/// Marks of every kind: twice, on the root, on a missing component, on a transform, on a plain value.
class Marked
{
public:
    // Carries two marks, "first" and then "second". Both children have a Button, so either would
    // bind, and only the order of the marks decides which one stays.
    engine::Ref<engine::Button> button;
    engine::Ref<GameObject> root;
    engine::Ref<engine::Image> missing;
    engine::Ref<engine::Transform> shared;
    // Starts at a value other than zero, so a binding that cleared it would show up as well as one
    // that overwrote it.
    int plain = 7;

    // The order of the pairs matters. The scan keeps the later of the two button marks, so "first"
    // is left with the fields missing and plain, while "second" holds button.
    AUTO_INJECT((button, "first"), (button, "second"), (root, ""), (missing, "first"), (shared, "twin"),
                (plain, "first"))
};

/// Adds one mark to those of its base.
class MarkedMore : public Marked
{
public:
    engine::Ref<GameObject> extra;
    // Naming the base makes its marks part of the scan too: one Inject on this type fills extra
    // and also the inherited root.
    AUTO_INJECT_DERIVED(Marked, (extra, "second"))
};

/// Marks nothing.
class Unmarked
{
public:
    // Has the same name as a child of the panel but no mark, so it would be filled if binding went
    // by field names alone.
    engine::Ref<GameObject> second;
};

// Builds the small tree that the binding tests search. The names are chosen to collide: two
// objects are called "twin", and one child is called "root" although the empty mark means the
// panel. The login and loading tests use the same fixture but open their own panels through a
// manager.
class Binding : public mallowui::MallowUiTest
{
protected:
    // panel / first (button, image) / twin ; panel / second (button) ; panel / root ; panel / inactive / twin
    void SetUp() override
    {
        MallowUiTest::SetUp();
        panel_ = GameObject::CreateWithRectTransform("panel");
        first_ = GameObject::CreateWithRectTransform("first", panel_->GetTransform());
        first_->AddComponent<engine::Button>();
        twinA_ = GameObject::CreateWithRectTransform("twin", first_->GetTransform());
        second_ = GameObject::CreateWithRectTransform("second", panel_->GetTransform());
        second_->AddComponent<engine::Button>();
        // Bait for the empty mark: a search for a child named after the field would find this
        // object instead of the panel.
        GameObject::CreateWithRectTransform("root", panel_->GetTransform());
        GameObject* inactive = GameObject::CreateWithRectTransform("inactive", panel_->GetTransform());
        // The second twin goes under a switched-off parent, so it is found only if the search also
        // enters inactive objects.
        inactive->SetActive(false);
        twinB_ = GameObject::CreateWithRectTransform("twin", inactive->GetTransform());
    }
    GameObject* panel_ = nullptr;
    GameObject* first_ = nullptr;
    GameObject* second_ = nullptr;
    GameObject* twinA_ = nullptr;
    GameObject* twinB_ = nullptr;
};

} // namespace

TEST_F(Binding, MarkedFieldsBindByChildNameInVisitingOrder)
{
    Marked marked;
    // Must exist before Inject, because the warning about the double mark is raised during that
    // call.
    engine::LogCapture log;
    AutoInject::Inject(panel_, &marked);
    EXPECT_EQ(marked.button.Get(), second_->GetComponent<engine::Button>()) << "the last mark counts";
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"自动注入只能标记一次，重复的会取最后一次"}));
    EXPECT_EQ(marked.root.Get(), panel_) << "an empty mark is the panel itself, not the child named root";
    EXPECT_EQ(marked.missing.Get(), nullptr) << "a child without the component";
    EXPECT_EQ(marked.shared.Get(), twinB_->GetTransform()) << "the last of two same-named objects (inactive too)";
    EXPECT_EQ(marked.plain, 7);

    MarkedMore more;
    AutoInject::Inject(panel_, &more);
    EXPECT_EQ(more.extra.Get(), second_);
    EXPECT_EQ(more.root.Get(), panel_);

    Unmarked unmarked;
    EXPECT_EQ(AutoInject::ScanObject(&unmarked), nullptr);
    AutoInject::Inject(panel_, &unmarked);
    EXPECT_EQ(unmarked.second.Get(), nullptr);
    // A missing panel and a missing target both have to be accepted quietly. There is no result to
    // compare; getting past these two calls is the check.
    AutoInject::Inject(nullptr, &marked);
    AutoInject::Inject(panel_, static_cast<Marked*>(nullptr));

    // Scanning needs no panel: it only lists which fields wait for which name. ElementsAre also
    // compares the order, and "second" comes first because button is the first field and its last
    // mark counts.
    std::unique_ptr<AutoInjectTable> table = AutoInject::ScanObject(&marked);
    ASSERT_NE(table, nullptr);
    EXPECT_THAT(table->Keys(), ::testing::ElementsAre("second", "", "first", "twin"));
    EXPECT_EQ(table->At("first").size(), 2u) << "several fields may share a key";
}

// Opens the login view through the manager, then checks its bindings, its click hook and its input
// fields in turn. The view is held here by a shared pointer, so its fields can still be read after
// it has been closed.
TEST_F(Binding, TheLoginViewBindsItsControlsLogsClicksAndNeverThePassword)
{
    auto mgr = std::make_shared<UIMgr>();
    ASSERT_TRUE(mgr->Open("UILogin"));
    auto login = std::dynamic_pointer_cast<UILogin>(mgr->GetViewByType("UILogin"));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->ResId, 100);
    EXPECT_EQ(login->UILevel, UILevel::Level1);
    // Asserted rather than expected, since the lines below dereference the button.
    ASSERT_NE(login->okBtn.Get(), nullptr);
    EXPECT_EQ(login->okBtn->Name(), "okBtn");
    EXPECT_EQ(login->cancelBtn->Name(), "cancelBtn");
    EXPECT_EQ(login->logo->Name(), "logo");
    EXPECT_EQ(login->userNameText->Name(), "usernameDes");
    EXPECT_EQ(login->centerObj->Name(), "center");
    EXPECT_EQ(login->okBtn->onClick.Count(), 1u) << "one quiet click listener";

    engine::LogCapture log;
    // The hook is called directly with control names, so no touch or hit test takes part. The
    // warnings of all three calls are then compared by their position in one list.
    login->onClick("okBtn");
    login->onClick("bg");
    login->onClick("cancelBtn");
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "点击了OK按钮！");
    // rfind with start 0 can match only at the very beginning, so this is a prefix test and the
    // rest of the address may vary.
    EXPECT_EQ(warnings[1].rfind("-------------->视频网络资源地址https://media.example.com/", 0), 0u) << warnings[1];
    EXPECT_EQ(warnings[2], "点击了bg按钮");

    // Typed texts come through the fields' edit ends: the name is logged, the password is not.
    log.Clear();
    engine::Transform* panel = login->Panel()->GetTransform();
    auto* name = panel->Find("center/usernameInput")->GetGameObject()->GetComponent<engine::InputField>();
    auto* password = panel->Find("center/passwordInput")->GetGameObject()->GetComponent<engine::InputField>();
    EXPECT_EQ(password->ContentType(), engine::InputContentType::Password);
    name->SetText("Ada");
    // SetText alone does not finish an edit here; the test raises the end of the edit itself, with
    // the text the field now holds.
    name->onEndEdit.Invoke(name->GetText());
    password->SetText("hunter2");
    password->onEndEdit.Invoke(password->GetText());
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"输入用户名：Ada"}));
    // The list above covers warnings only. This loop goes through the captured entries of every
    // level, so the password may not appear as a plain message either.
    for (const engine::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("hunter2"), std::string::npos) << entry.text;
    }
    const auto* shown = static_cast<engine::Text*>(password->TextComponent());
    // Seven typed characters give seven stars. The field keeps the real text, and only the label
    // that is drawn is masked.
    EXPECT_EQ(shown->GetText(), "*******");

    // Closing a level-1 view destroys its panel and lets go of the bindings' objects.
    const engine::Ref<GameObject> panelRef(login->Panel());
    mgr->Close("UILogin");
    // The panel is looked at only after a frame has passed, which leaves room for a destruction
    // that is carried out at the end of a step.
    Tick();
    EXPECT_FALSE(panelRef.Get());
    EXPECT_EQ(login->okBtn.Get(), nullptr);
}

TEST_F(Binding, TheLoadingViewFindsItsLabelAndPicture)
{
    auto mgr = std::make_shared<UIMgr>();
    ASSERT_TRUE(mgr->Open("UILoading"));
    auto loading = std::dynamic_pointer_cast<UILoading>(mgr->GetViewByType("UILoading"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->UILevel, UILevel::Common);
    ASSERT_NE(loading->progressText.Get(), nullptr);
    EXPECT_EQ(loading->progressText->Name(), "progress_text");
    ASSERT_NE(loading->background.Get(), nullptr);
    EXPECT_NE(loading->background->GetTexture(), nullptr);
    mgr->Close("UILoading");
    // No frame runs between Close and these checks, so the bindings have to read as empty at once.
    EXPECT_EQ(loading->progressText.Get(), nullptr);
    EXPECT_EQ(loading->background.Get(), nullptr);
}
