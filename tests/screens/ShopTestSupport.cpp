/*
 * Builds the stage the shop's tests play on and gives them short ways to act on it and look at it.
 * SetUp lays a backdrop and a store area on the host page, and OpenShop then puts the panel into
 * that area, so it needs SetUp to have run. The remaining helpers work on the same game singletons
 * the screens use: they set balances, the clock and tables, or read back sounds, tips,
 * achievements and the save file. Set-up values belong before the screen that reads them is
 * opened.
 */
#include "tests/screens/ShopTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerSave.h"
#include "game/services/NetworkClock.h"
#include "platform/audio/AudioCtrl.h"
#include "platform/audio/AudioSourcePlayer.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/tips/UINormalTips.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <cmath>
#include <filesystem>

namespace screentest {

using namespace Tarnwood;
using Foundation::Long2;

namespace {

// The fixed point SetClock counts from, in UTC so that results don't depend on the machine's time
// zone.
const engine::DateTime kStart(2024, 6, 11, 10, 0, 0, engine::DateTimeKind::Utc);

} // namespace

void ShopTest::SetUp()
{
    // Has to come first: runtime_ and page_, used below, belong to the base fixture.
    ScreenTest::SetUp();
    // An output that is never pulled: a sound, once started, plays on for the rest of the test, so that the tests
    // can count the sounds started, however long their frames take.
    if (engine::AudioSystem::Find() == nullptr) {
        runtime_->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    }
    // Also catches an audio system that was there already with another backend. A fatal failure in
    // SetUp makes GoogleTest skip the test's body.
    ASSERT_NE(dynamic_cast<engine::NullAudioBackend*>(&engine::AudioSystem::Find()->Backend()), nullptr)
        << "no sound may play before the shop's set-up";
    engine::GameObject* backdrop = engine::GameObject::CreateWithRectTransform("Backdrop", page_->GetTransform());
    auto* image = backdrop->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load<engine::Sprite>("Textures/UI/common/lobby_bg"));
    engine::RectTransform* rect = backdrop->GetRectTransform();
    // Anchored to both corners with no extra size, the backdrop fills the page whatever its size.
    // It is made before the store area, so the store comes after it among the page's children.
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    // The main page keeps its top bar (currencies) and its bottom toggles around the store area.
    engine::GameObject* store = engine::GameObject::CreateWithRectTransform("Store", page_->GetTransform());
    store_ = store->GetRectTransform();
    store_->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    store_->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    // Leaves 240 units free at the bottom and 200 at the top: on a page 1920 high the store is
    // 1920 - 440 = 1480 high.
    store_->SetOffsetMin(engine::Vector2(0.0f, 240.0f));
    store_->SetOffsetMax(engine::Vector2(0.0f, -200.0f));
    Frame();
}

// Returns null, with the test marked as failed, if the template can't be loaded or lacks the shop
// component. Each call makes another panel, so a test should keep the pointer.
UIShopWindow* ShopTest::OpenShop()
{
    auto prefab = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_ShopWindow.str());
    EXPECT_NE(prefab, nullptr);
    if (!prefab) {
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab, store_);
    go->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    auto* shop = go->GetComponent<UIShopWindow>();
    EXPECT_NE(shop, nullptr);
    if (shop != nullptr) {
        shop->Show();
        shop->Init(std::any());
    }
    return shop;
}

// Goes through the plain setters, so open screens are not told; use AddCoin or CutCoin where a
// test needs the event. A currency not listed fails the test and changes nothing.
void ShopTest::SetCoin(CoinType type, int amount)
{
    PlayerMgr& p = PlayerMgr::Instance();
    const Long2 value(amount);
    switch (type) {
    case CoinType::money:
        p.SetMoney(value);
        break;
    case CoinType::gold:
        p.SetGold(value);
        break;
    case CoinType::gear:
        p.SetGear(value);
        break;
    case CoinType::key:
        p.SetKey(value);
        break;
    case CoinType::keyAg:
        p.SetKeyAg(value);
        break;
    default:
        ADD_FAILURE() << "no setter for that currency";
    }
}

double ShopTest::Coin(CoinType type)
{
    PlayerMgr& p = PlayerMgr::Instance();
    // Any type other than the first four falls through to KeyAg, so pass only the five currencies
    // SetCoin knows.
    const Long2 v = type == CoinType::money  ? p.Money()
                    : type == CoinType::gold ? p.Gold()
                    : type == CoinType::gear ? p.Gear()
                    : type == CoinType::key  ? p.Key()
                                             : p.KeyAg();
    // A Long2 is x times ten to the power y: x = 3 with y = 3 gives 3000.
    return static_cast<double>(v.x) * std::pow(10.0, static_cast<double>(v.y));
}

// Counts from kStart, not from the last setting: SetClock(60) followed by SetClock(30) leaves the
// clock at 10:00:30. The clock then stands still until the next call.
void ShopTest::SetClock(double seconds)
{
    NetworkClock::Install(*runtime_, std::make_unique<FixedClock>(kStart.AddSeconds(seconds)));
}

engine::GameObject* ShopTest::Find(engine::GameObject* root, const std::string& path)
{
    engine::GameObject* go = Child(root, path);
    EXPECT_NE(go, nullptr) << "no object at " << path;
    return go;
}

// Calls the listeners directly, with no touch or hit test, so a hidden button would answer too. On
// a null button the assertion ends only this helper; the calling test runs on.
void ShopTest::Press(MyButton* button)
{
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
}

std::string ShopTest::TextAt(engine::GameObject* root, const std::string& path)
{
    MyTMP* label = At<MyTMP>(root, path);
    // The marker keeps a missing label apart from one whose text is empty.
    return label != nullptr ? label->GetText() : std::string("<none>");
}

int ShopTest::Playing(const std::string& path)
{
    AudioCtrl& audio = AudioCtrl::Instance();
    const auto clip = audio.ExtractIdleAudioClip(path);
    int count = 0;
    for (const auto& player : audio.MultiplePlayers()) {
        engine::AudioSource* source = player->audioSource.Get();
        // A pooled player may still hold the clip after it stops, so it must also be playing. Two
        // players on the same clip count as two, and an unknown clip gives 0.
        if (clip && source != nullptr && source->IsPlaying() && player->isSameClip(clip)) {
            ++count;
        }
    }
    return count;
}

std::vector<std::string> ShopTest::Tips()
{
    std::vector<std::string> texts;
    for (UINormalTips* tip :
         UIController::Instance()->FxRoot()->GetGameObject()->GetComponentsInChildren<UINormalTips>()) {
        if (MyTMP* label = tip->_tipsText.Get()) {
            texts.push_back(label->GetText());
        }
    }
    return texts;
}

// Call it before the manager reads the table; a manager that has already read it keeps its old
// rows until it is released and initialised again. The fixture shares ownership of the table in
// tables_.
void ShopTest::ServeTable(const std::string& path, const std::string& json)
{
    auto table = std::make_shared<engine::TextAsset>(json);
    engine::Resources::Add(path, typeid(engine::TextAsset), table);
    tables_.push_back(table);
}

void ShopTest::EmptyBoxTables(const std::string& itemStem)
{
    // Box items have one table per chapter, named stem_1, stem_2 and so on; the fallback chapter
    // is included, so that it can't supply items either.
    for (int chapter = 1; chapter <= TreasureBoxMgr::kFallbackChapter; ++chapter) {
        ServeTable("JsonData/" + itemStem + "_" + std::to_string(chapter), "[]");
    }
}

// Opens the file through a PlayerSave of its own, so the result shows what is on disk and not what
// PlayerMgr holds. If opening or loading fails, the test is marked failed and the record still
// comes back.
Player ShopTest::SavedRecord()
{
    PlayerSave save(PlayerSave::DefaultFile());
    Player record;
    EXPECT_TRUE(save.Open());
    EXPECT_TRUE(save.Load(record));
    return record;
}

int ShopTest::AchievementProgress(QuestType type)
{
    for (const auto& task : PlayerMgr::Instance().AchievementTaskList()) {
        const auto row = QuestConfigTaskMgr::Instance().GetAchConfigById(task->taskConfigId);
        // Tasks name only a config id, so the quest type comes from the row. Tasks without a row
        // are passed over and the first match wins.
        if (row && row->questType == static_cast<int>(type)) {
            return task->curNum;
        }
    }
    ADD_FAILURE() << "no achievement of that quest type";
    return -1;
}

// If the capture gives no texture, no file is written and the test goes on.
void ShopPixelsTest::Picture(const std::string& name)
{
    if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
        engine::ScreenCapture::SaveTexture(*texture,
                                           std::filesystem::path(TARNWOOD_BINARY_DIR) / ("shop_" + name + ".png"));
    }
}

} // namespace screentest
