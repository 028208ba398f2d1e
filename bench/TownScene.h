#pragma once
// A crowded town as a player sees it, at 1,024 x 768: the busy scene's 200
// figures walking and fighting with their damage digits (BusyScene.h), their
// hats (keyframe animations) and level auras through the program's effect
// host, skill effects of 50 kinds started by skill-use notices through the
// game mode's handlers (50 at the start, one more every other frame), and 20
// windows a player keeps open, among them a chat window holding 200 lines.
// One frame is one logic tick and one drawn frame, on the busy scene's clock.
#include "BusyScene.h"
#include "SampleData.h"
#include "SampleInterface.h"
#include "StrWriter.h"
#include "StreamSockets.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/TalEffectHost.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SkillUseRows.h"
#include "network/CConnection.h"
#include "network/SkillUsePackets.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIWhisperWnd.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/shortcut/ShortcutWindows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tal::bench {

inline constexpr int kTownWidth = 1024;
inline constexpr int kTownHeight = 768;
inline constexpr int kTownSkillKinds = 50;
inline constexpr int kTownChatLines = 200;
// Keyframe ids whose file names take no random number: the hats.
inline constexpr int kTownHatEffects[] = {13, 23, 29, 30, 40};
inline constexpr int kTownStrFrames = 60;
inline constexpr int kFirstHatIndex = 1934;

// A looping hat: two layers of turning squares.
inline tal::tools::StrFile HatStrFile() {
    tal::tools::StrFile str;
    str.frameCount = kTownStrFrames;
    str.layers.resize(2);
    for (int l = 0; l < 2; ++l) {
        tal::tools::StrLayerFile& layer = str.layers[static_cast<size_t>(l)];
        layer.textures = {"alpha_down.tga"};
        tal::tools::StrKey start = tal::tools::SquareKey(0, 0);
        start.x = 300.0f + static_cast<float>(l) * 16.0f;
        tal::tools::StrKey turn = tal::tools::SquareKey(1, 1);
        turn.rotation = 4.0f;
        layer.keys = {start, turn, tal::tools::SquareKey(kTownStrFrames - 1, 0)};
    }
    return str;
}

// One skill of each of 50 rows that show an effect.
inline std::vector<uint16_t> TownSkills() {
    std::vector<uint16_t> withEffects;
    for (const tal::skilluse::Row& row : tal::skilluse::AllRows()) {
        if (row.skills.empty()) continue;
        for (const tal::skilluse::Step& step : row.steps)
            if (step.op == tal::skilluse::Op::Effect) {
                withEffects.push_back(row.skills.front());
                break;
            }
    }
    std::vector<uint16_t> chosen;
    for (int i = 0; i < kTownSkillKinds && !withEffects.empty(); ++i)
        chosen.push_back(withEffects[static_cast<size_t>(i) * withEffects.size() / kTownSkillKinds]);
    return chosen;
}

class TownScene {
public:
    bool Open(std::string& error) {
        if (!scene_.Open(error)) return false;
        WriteFiles();
        if (!CEffectMemoryMgr::CreateInstance() || !CEffectMgr::CreateInstance()) {
            error = "the effect managers were not made";
            return false;
        }
        host_ = std::make_unique<TalEffectHost>(*CEffectMgr::GetInstance());
        tal::SetEffectHost(host_.get());
        // The game mode, made once the map is in, serves the world as it
        // serves the client's.
        mode_ = std::make_unique<CGameMode>(connection_);
        mode_->world = &scene_.World();
        skills_ = TownSkills();
        DressFigures();
        OpenWindows();
        for (int i = 0; i < kTownSkillKinds; ++i) UseSkill();
        return true;
    }

    // A frame in its steps: the logic tick (a skill used every other
    // frame), the scene and windows queued, the queue drawn.
    void Step() {
        if (++frames_ % 2 == 0) UseSkill();
        scene_.Tick();
        // The windows that ended go, as the game mode's frame drops them.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
    void Queue() { scene_.Queue(true); }
    void Flush() { scene_.Flush(); }
    void Frame() {
        Step();
        Queue();
        Flush();
    }

    CRenderer& Renderer() { return scene_.Renderer(); }
    uint64_t Draws() { return scene_.Renderer().frameDrawStats.draws; }
    size_t Windows() const { return UIWindowMgr::GetInstance().Windows().size(); }
    size_t Objects() { return scene_.World().objects.size(); }
    std::string Error() const { return scene_.Error(); }

    ~TownScene() {
        if (mode_) mode_->world = nullptr;
        mode_.reset();
        if (&tal::GetEffectHost() == host_.get()) tal::SetEffectHost(nullptr);
        CEffectMgr::DestroyInstance();
        host_.reset();
        CEffectMemoryMgr::DestroyInstance();
        // The figures before the windows: each takes its own balloon and
        // name windows out of the window manager as it goes.
        scene_.World().ClearObjects();
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
    }

private:
    // The sample data's pictures, sprites and sounds beside the scene's map
    // and characters, the interface pictures and the hats' animations.
    void WriteFiles() {
        const tal::test::TempDir& dir = scene_.Folder();
        auto writeNew = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
            if (!std::filesystem::exists(dir.Path() + "/" + name)) dir.Write(name, bytes);
        };
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) writeNew(name, bytes);
        std::map<std::string, std::vector<uint8_t>> interface;
        tal::tools::AddSampleInterface(interface);
        for (const auto& [name, bytes] : interface) writeNew(name, bytes);
        const std::vector<uint8_t> hat = tal::tools::BuildStr(HatStrFile());
        for (int id : kTownHatEffects) dir.Write("data/texture/effect/" + tal::TalEffectStrFile(id, false).name, hat);
        // The sprites the town's skill effects play that the sample data has
        // none of; a figure's 104 actions cover every action they pick.
        const tal::tools::CharacterPart figure = tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Body, 3);
        for (const char* base : {"sprite/이팩트/magma_flow", "sprite/이팩트/mashofa", "sprite/이팩트/wink",
                                 "sprite/몬스터/워그", "sprite/몬스터/miyabi_ningyo"})
            scene_.WriteSprite(base, figure);
        // Their textures, and the item icons one of them scatters.
        auto strength = [](int x, int y) {
            return static_cast<uint32_t>(std::max(0, 255 - (std::abs(x - 16) + std::abs(y - 16)) * 16));
        };
        const std::vector<uint8_t> tga =
            tal::tools::EncodeTga32(32, 32, [&](int x, int y) { return strength(x, y) << 24 | 0xFFE8B0u; });
        const std::vector<uint8_t> bmp =
            tal::tools::EncodeBmp24(32, 32, [&](int x, int y) { return strength(x, y) * 0x010101u; });
        for (const std::string name : {"a01.bmp", "ac_center2.tga", "fashasha.tga", "guardK.tga", "guardK2.tga",
                                       "magic_blue.tga", "성체강복.tga"})
            writeNew("data/texture/effect/" + name, name.ends_with(".bmp") ? bmp : tga);
        for (const std::string name : {"갈색반지", "금반지", "금방울", "꽃반지", "낡은펜던트", "눈구슬반지", "상자", "수제초콜렛"})
            writeNew("data/texture/유저인터페이스/item/" + name + ".bmp", bmp);
        tal::ui::PurgeUiBitmaps();
    }

    // Every other character wears a hat; every fourth carries a level aura.
    void DressFigures() {
        std::string lua = "function GetHatEffectID(i) return ({";
        for (int id : kTownHatEffects) lua += std::to_string(id) + ",";
        lua += "})[i % " + std::to_string(std::size(kTownHatEffects)) + " + 1] end";
        luaL_dostring(GetGameState().m_luaMgr->GetState(), lua.c_str());
        const std::vector<CGameActor*>& actors = scene_.Actors();
        for (size_t i = 0; i < actors.size() && i < static_cast<size_t>(kBusyCharacters); ++i) {
            if (i % 2 == 0) actors[i]->ApplyHatEffect(kFirstHatIndex + static_cast<int>(i / 2), true);
            if (i % 4 == 1) actors[i]->SendMsg(actors[i], 125);
        }
    }

    // Twenty windows of a player's screen.
    void OpenWindows() {
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kTownWidth, kTownHeight);
        tal::ui::InstallControlKit();
        RegisterChatWindows();
        RegisterShortcutWindows();
        RegisterNavigationWindows();
        RegisterItemFamilyWindows();
        RegisterGuildPartyMailWindows();
        RegisterProgressWindows();
        RegisterCommonWindows();
        // Basic information, menu bar, status, equipment, shortcut bar, mini
        // map, chat, inventory, party, guild, quest list, skill list,
        // emotions, a shop.
        for (int id : {0, 307, 11, 10, 36, 273, 1, 8, 34, 60, 321, 37, 87, 22}) mgr.MakeWindow(id);
        if (auto* chat = dynamic_cast<UINewChatWnd*>(mgr.GetWindow(UINewChatWnd::kWindowId))) {
            const char* speakers[] = {"Mirelda", "Orrin", "Tamsin Vell", "Corvath"};
            for (int i = 0; i < kTownChatLines; ++i) {
                const std::string line = std::string(speakers[i % 4]) + " : meet at the east gate, line " +
                                         std::to_string(i);
                chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>(line.c_str()),
                              0xFFFFFF, i % 5);
            }
        }
        // Whisper windows to the rest of twenty.
        const char* friends[] = {"Elsbeth Morrow", "Kaidan", "Wren Aldous", "Petrel", "Ossian Fairweather", "Lumi"};
        for (size_t i = 0; i < std::size(friends) && mgr.Windows().size() < 20; ++i) {
            auto* window = new UIWhisperWnd;
            window->Create(280, 120);
            mgr.AddWindow(window);
            window->SetPartner(friends[i], friends[i], "");
            window->Move(700, 40 + static_cast<int>(i) * 60);
            const std::string text = std::string(friends[i]) + " : see you at the well";
            window->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(text.c_str()), 0x222222);
        }
        for (int i = 0; i < 3; ++i) {
            mgr.ProcessWindows();
            mgr.DeleteRemovedWindows();
        }
    }

    void UseSkill() {
        if (skills_.empty()) return;
        const std::vector<CGameActor*>& actors = scene_.Actors();
        tal::net::SkillUseNotice n;
        n.skillId = skills_[static_cast<size_t>(skillTurn_) % skills_.size()];
        n.value = 10 + skillTurn_ % 90;
        n.source = actors[static_cast<size_t>(skillTurn_ * 7) % actors.size()]->gid;
        n.target = actors[static_cast<size_t>(skillTurn_ * 13 + 5) % actors.size()]->gid;
        n.result = 1;
        ++skillTurn_;
        const std::vector<uint8_t> p = tal::net::BuildSkillUseNotice(n);
        const uint16_t id = static_cast<uint16_t>(p[0] | p[1] << 8);
        if (const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(id))
            route->handler(*mode_, p.data(), static_cast<int>(p.size()), route->form);
    }

    BusyScene scene_{kTownWidth, kTownHeight};
    const std::vector<uint8_t> noBytes_{};
    tal::bench::StreamSockets sockets_{noBytes_};
    CTalConnection connection_{sockets_};
    std::unique_ptr<CGameMode> mode_;
    std::unique_ptr<TalEffectHost> host_;
    std::vector<uint16_t> skills_;
    int skillTurn_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace tal::bench
