#pragma once
// The in-map game mode. Least seam for the game mode: the companion commands
// that the timed jobs send, the current world and the current map name, and
// what the world and its objects ask of the game mode (CGameModeWorld.cpp).
#include "app/CMode.h"
#include "foundation/IntegerKeyMap.h"
#include "contents/namecards/CActorNameCardHolder.h"
#include "gamestate/AchievementState.h"
#include "ui/framework/GameModeWindowFlags.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "ui/windows/common/ChatRoomInfo.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"
#include "world/WorldHost.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CConnection;
class CSkillInfo;
struct PartyMemberInfo;
class CPlayer;
struct PickEntry;
class CGameModeCompanionHost;
class CSoundMgr;
class CView;
class UIWindow;
class CWorld;
namespace tal::net {
struct Appearance;
enum class AppearForm : uint8_t;
}  // namespace tal::net

class CGameMode : public CMode, public tal::WorldHost {
public:
    static constexpr uint16_t kHomunCommandPacket = 0x022D;
    static constexpr uint16_t kPetCommandPacket = 0x01A1;

    // The game mode serves the world and its objects while it exists.
    explicit CGameMode(CConnection& connection);
    ~CGameMode() override;

    // 184: sends the homunculus command with arg1. 150: sends the pet command
    // with arg1, or prints message 591 with the food's name when the pet's
    // food is not in the inventory. Other messages do nothing yet. Answers 0.
    int SendMsg(int message, int arg1, int arg2, int arg3, int arg4);
    // The mode message entry of the windows: the same messages.
    int SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) override;

    // ---- The world and its objects (CGameModeWorld.cpp) ----------------------

    // Map set-up: a new world for mapName, loaded; the pick tree built; the
    // path finder given the grid; the ground cursor made. LeaveWorld clears
    // and deletes the world.
    void EnterWorld();
    void LeaveWorld();
    void MakeGroundCursor();
    // The ground cursor at (x, z), red or white; hidden after ticks (0: at once).
    void ShowGroundCursor(float x, float z, bool red);
    void HideGroundCursor(int ticks);
    bool IsPickupRequested(uint32_t itemId) const override;
    void AddPickupRequest(uint32_t itemId) override;

    CWorld* GetWorld() override { return world; }
    float GetCameraRotation() const override { return cameraRotation; }
    int64_t SendMsg(int64_t msg, int64_t a, int64_t b, int64_t c, int64_t d) override;
    std::string GetMapName() override { return mapName; }
    void SetGroundExtents(int32_t first, int32_t second, int32_t third, int32_t fourth) override;
    bool CellToWorld(int cellX, int cellY, float& x, float& z) override;
    bool WorldToCellSub(float x, float z, int& cellX, int& cellY, int& subX, int& subY) override;
    bool CellSubToWorld(int cellX, int cellY, int subX, int subY, float& x, float& z) override;
    void ResetFollowTimers(int first, int second) override;
    void ClearHeldActorId() override { heldActorId = 0; }
    std::string GetActorName(uint32_t gid) override;
    tal::ActorNameCard GetActorNameCard(uint32_t gid) override;
    // The world deleted the actor: its name, name card and cell go.
    void ForgetActor(uint32_t gid) override;
    // A new actor for a non-player of the job: drawn from character parts
    // for player-character jobs, a skinned model for jobs whose sprite is a
    // model file, else a sprite NPC.
    static CGameActor* CreateNpcActor(int job);
    void MakeEmblemWnd(CGameActor* actor, int32_t guildId, int32_t version) override;
    void UnregisterEmblemWnd(CGameActor* actor) override;
    void AddWorldObject(CGameObject* object) override;
    CGameObject* MakePlayer() override;
    CGameObject* MakeEffectMaker() override;
    void LaunchDummyEffect(const float position[3], int effectId, int duration, int value) override;
    CGameObject* MakeSoundMaker() override;
    CGameObject* AddCorpse(float x, float y, float z, const std::string& actName, const std::string& sprName,
                           int action, int motion, float angle) override;
    void LaunchArrowEffect(const float start[3], uint32_t targetGid, float delay, int job) override;
    void LaunchMandraAttackEffect(uint32_t targetGid, int job, float delay) override;
    // The hit spark at a world point (red or white), and the rising digits
    // of a value (clamped to 0..9999) in a colour.
    void AddBlowEffect(const float at[3], bool red);
    void AddNumberEffect(int value, const float at[3], uint32_t colour);
    // An arrow to a fixed point.
    void LaunchArrowEffect2(const float start[3], const float destination[3], float delay) override;
    void PlayWave(const std::string& name, float dx, float dy, float dz, float maxDistance, float minDistance,
                  float volume) override;
    void ShowLoadProgress(int percent) override;

    // ---- The camera and what the characters ask (CGameModeActors.cpp) ----------
    CView* GetView() override { return view.get(); }
    void OnPlayerMoveStart(int x, int y) override;
    float GetCameraDistance() const override { return cameraDistance; }
    float GetMaxCameraDistance() const override { return kMaxCameraDistance; }
    float GetMinCameraDistance() const override { return kMinCameraDistance; }
    float GetViewDestLongitude() const override;
    int GetPickToggle() const override { return pickToggle; }
    void ResetTargetId() override { targetId = 0; }
    void ResetHoldValue() override { holdValue = 0.0f; }
    bool FindNpcMark(uint32_t gid, int& kind, int& second) override;
    void SendToServer(const uint8_t* bytes, int length) override;
    // Window 84 or 101 made and given the ground skill's record (message 68).
    void OpenSkillCellWindow(int windowId, const int32_t record[4]) override;
    // Zoom input: the camera distance within 230..400.
    void SetCameraDistance(float distance);

    // More actors than any sight range holds: the surplus of a server that
    // sends more is refused, so that neither the world nor the names grow
    // without end.
    static constexpr size_t kMaxActors = 4096;
    static constexpr float kMinCameraDistance = 230.0f;
    static constexpr float kMaxCameraDistance = 400.0f;
    std::unique_ptr<CView> view;
    float cameraDistance = KeptCameraDistance();
    int32_t pickToggle = 0;
    uint32_t targetId = 0;
    float holdValue = 0.0f;
    // NPC marks by actor id (kind, second value), kept by the packet handlers.
    std::map<uint32_t, std::pair<int32_t, int32_t>> npcMarks;

    CWorld* world = nullptr;  // null while no map is loaded
    std::string mapName;      // the world file name, such as "frost.rsw"

    // The world resource's ground extents: its third, fourth, first and second values.
    int32_t groundExtents[4] = {};
    float cameraRotation = 0.0f;
    // Standing cells of actors (messages 12 and 13): every walk's start and
    // end in a crowd goes in and out here, so it is open-addressed.
    tal::IntegerKeyMap<uint32_t, std::pair<int32_t, int32_t>> actorCells;
    uint32_t heldActorId = 0;
    int32_t followTimers[2] = {};
    // Names by actor id as the packet handlers keep them, and name cards.
    // Hashed: every appearance in a crowd writes one, and none is walked in order.
    std::unordered_map<uint32_t, std::string> actorNames;
    CActorNameCardHolder actorNameCards;
    // Actors with an emblem window: guild id and version.
    std::map<const CGameActor*, std::pair<int32_t, int32_t>> emblemWindows;
    std::vector<uint32_t> pickupRequests;
    // The ground cursor in the world's object list, by serial.
    uint64_t groundCursor = 0;

    // ---- Cells (CGameModeCells.cpp) ----------------------------------------------
    // The attribute grid's size in cells; 0 without a world.
    int GetMapWidth() const;
    int GetMapHeight() const;
    bool WorldToCell(float x, float z, int& cellX, int& cellY);
    // The cell under the player's position; false without a player.
    bool GetPlayerCell(int& cellX, int& cellY);
    float GetViewLongitude() const;
    static bool IsWithinCells(int ax, int ay, int bx, int by, int n);
    // The neighbouring cell one step from (fromX, fromY) toward the other.
    static void StepToward(int fromX, int fromY, int towardX, int towardY, int& stepX, int& stepY);
    // AngleToDirection is tal::AngleToDirection (world/CellGeometry.h).
    // Inside the map, neither attribute 1 nor 5, not the player's own cell,
    // and a path from the player's cell reaches it.
    bool IsReachableCell(int x, int y);
    // From (x, y) toward the player, the first reachable cell among the nine
    // around each step replaces (x, y); false when there is none.
    bool FindReachableCellToward(int& x, int& y);

    // ---- The frame and the server (CGameModeFrame.cpp, CGameModePackets.cpp) ----

    static constexpr uint32_t kKeepAliveMs = 12000;
    static constexpr int kChatWindowId = 1;
    static constexpr int kBasicButtonsWindowId = 182;
    static constexpr int kRecruitingWindowId = 164;
    static constexpr int kStoreSearchWindowId = 181;
    static constexpr int kMemorialWindowId = 137;
    // No packet for this long: the server is taken for gone.
    static constexpr uint32_t kSilenceMs = 60000;
    // The map server hears nothing before this long after the connect.
    static constexpr uint32_t kMapLoginDelayMs = 1000;
    static constexpr uint32_t kTickMs = 1000 / 60;

    // name: the map to enter. A first entry connects to the map server of the
    // login session; after a map change the connection stays.
    void Init(const char* name) override;
    int Run() override;
    void Exit() override;
    // One frame of the loop.
    void OnUpdate() override;
    // The steps of a frame, public for the headless runs.
    // Takes the frame's packets from the connection (recording them while a
    // recording runs), or from the replay while one plays.
    void ProcessReceivedPackets();
    void ReceiveReplay();
    void RunScheduledJobs(uint32_t now);
    void ProcessInput();
    // While the player's option says so, a right press on the world uses the
    // shortcut bar's slot (8, 0) as a double click would.
    void UseShortcutByMouse();
    // Tells the server the map is loaded; slot use waits for its answer.
    void ReportMapLoaded();
    // False, back to the login with the map's name, when the map named did
    // not load.
    bool EnteredLoadedMap();
    void RunLogicTicks(uint32_t now);
    void Draw();
    // One received packet; false when it cannot be handled (the stream ends).
    // The handler table goes first (packets/), then the basic world packets.
    bool DispatchPacket(const uint8_t* packet, int length);
    // 0x0091: the named map ("name.gat") entered at the cell on the same
    // connection: this mode ends and the next one loads the map.
    void ChangeMap(const std::string& map, int x, int y);
    // The attribute cell the ray through a screen point meets first on the
    // ground; false when none.
    bool PickCell(int screenX, int screenY, int& cellX, int& cellY);
    // A left press on a picked object: the player's order for it; false
    // when the press goes on to the ground (the player's own figure).
    bool OrderOnPicked(CPlayer& player, const PickEntry& picked);
    // What the last left press went to, until its release.
    enum WorldPress { kNoPress, kObjectPress, kGroundPress };
    WorldPress worldPress = kNoPress;
    // Leaves the map for the login screen, which shows `notice`.
    void ReturnToLogin(const std::string& notice);
    bool IsMapEntered() const { return mapEntered_; }
    uint32_t PacketsHandled() const { return packetsHandled_; }
    uint32_t FramesDrawn() const { return framesDrawn_; }
    // Called after each drawn frame (tests and the start-up bench).
    static void SetFrameHook(void (*hook)(CGameMode& mode));

    // ---- Companion host, actor windows, shop and room requests, zoom --------------
    // (CGameModeCompanionHost.cpp, CGameModeActorWindows.cpp,
    // CGameModeShopRequests.cpp, CGameModeCamera.cpp)
    CConnection& GetConnection() { return connection_; }
    // The battlefield marker window over an actor, opened once per actor.
    void MakeWordDisplayWnd(CGameActor* actor, int32_t guildId);
    void CloseWordDisplayWindows();
    // Both switches are game-state values; the emblem frame's change is
    // announced in the chat window.
    void SetEmblemFrameOption(bool on);
    static void SetOneClickShopOption(bool on);
    // The camera distance lives on across map changes (a new game mode each).
    static float& KeptCameraDistance();
    // One wheel notch moves the camera this far (in or out).
    static constexpr float kZoomStep = 10.0f;
    void ProcessZoomInput(int wheel);
    // The owner picked in the store-search window; -1 when none.
    int32_t pickedStoreOwnerId = -1;
    // Marker windows by actor id.
    std::map<uint32_t, UIWindow*> wordDisplayWindows;
    // ---- Item and skill drags (CGameModeDrag.cpp) -------------------------------
    // The game mode keeps the one drag record; the windows reach it and start
    // drags through tal::ui::GetDragHost() while this mode exists.
    // (drag kind, item, count, source slot or location): hides the item-count
    // window and fills the record afresh; nothing for an item of index 0.
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot);
    void BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot);
    // Message 18: forgets the drag and hides the item-count window.
    void EndDrag();
    // An item that no window may take by drag or Alt + right click, and the
    // notice shown when one is tried. Empty, as it starts, holds nothing back.
    struct SpecialDragItem {
        std::string itemId;
        std::string notice;
    };
    SpecialDragItem specialDragItem;
    // True, with the drag cancelled (message 18) and the notice box opened,
    // when the dragged item is the special item; false otherwise.
    bool CheckDraggedSpecialItem();
    // The left button released at a screen point: a drag under way goes to
    // the window there, or ends when there is none.
    void ReleaseDrag(int x, int y);
    // The picture that follows the pointer while a drag is under way; empty
    // without a drag.
    std::string DragIconPath() const;
    // Queues it centred on the pointer, over the windows and under the cursor.
    void DrawDragIcon();
    // A window record (0x08AE) met in a playing replay; false when nothing took it.
    bool OnReplayWindowRecord(std::span<const uint8_t> record);
    // The navigation's replay parts: snapshot chunk 23 and window record 911.
    void WriteNaviSnapshotChunk();
    void RestoreNaviSnapshotChunk();
    bool PlayNaviResultsRecord(std::span<const uint8_t> record);
    // The navigation's records 910 and 912; false for any other record.
    bool PlayNaviReplayRecord(std::span<const uint8_t> record);
    static std::unique_ptr<tal::ui::DragHost> MakeDragHost(CGameMode& mode);
    UIDragRecord dragRecord;
    // The drag has been let go and, while the count window shows, waits for
    // its count there; a new drag or its end clears it.
    bool dragReleased = false;
    std::unique_ptr<tal::ui::DragHost> dragHost = MakeDragHost(*this);
    // ---- Replays (CGameModeReplay.cpp) ---------------------------------------------
    // 274: a new recording named by the replay file list, opened with the
    // chunks of the game state and the windows; false when none could start
    // (a name already taken shows message 1989). 275: the recording closed.
    bool StartRecording();
    void StopRecording();
    // At the start of a replay that the login mode loaded: the chunks read
    // into the game state and the windows, the file rewound to its records.
    void SetUpReplay();
    // ---- Chat commands and their toggles (CGameModeCommands.cpp, CGameModeToggles.cpp) ----

    // A toggle the scripts have set, kept for the command-list window and for
    // saving the options: the text it was set by, its command id, its variable.
    struct CmdOnOffEntry {
        std::string text;
        int id = 0;
        int32_t* value = nullptr;
    };
    // The chat command's id (3 when the text is no command) and its option
    // variable (null when it has none). The variables outlive any game mode:
    // the options are loaded before the first map and saved after the last.
    static std::pair<int, int32_t*> GetCmdOnOff(const std::string& command);
    // Stores the value and records the toggle in the list; nothing for an
    // empty text or a command without option variable.
    static void SetCmdOnOff(const std::string& command, int value);
    static const std::vector<CmdOnOffEntry>& GetCmdOnOffList();
    // The option variable of a command id, null when it has none.
    static int32_t* GetCmdOnOffVariable(int commandId);
    // Every variable back to its start-up value, the list emptied.
    static void ResetCmdOnOff();
    static bool IsMinEffectOn();
    // Effects are drawn only while "/effect" is exactly 1.
    static bool IsEffectOn();
    static bool IsSpriteMableOn();
    static bool IsTraceAIOn();
    static bool IsMonsterSnapOnNoSkill();

    // Acts on a parsed chat command (0: args[0] is plain chat); 1 when a
    // line went to the server.
    int ProcessCommand(int command, const std::array<std::string, 3>& args);
    // Whispers of the "/hi" greeting not answered yet, 0..40.
    static int GetPendingGreetings();
    static void RaisePendingGreetings();
    static void LowerPendingGreetings();
    // A skill's attack range in cells.
    int GetSkillAttackRange(int skillId, int level) override;
    // The status display, the messenger window and the account's small window.
    void RefreshStatusDisplay();
    // The status display window the game mode keeps, by serial (0: none).
    int statusDisplaySerial = 0;

    // ---- The player's state, the broadcast balloon, the skill display
    //      (CGameModeStatusEffect.cpp, CGameModeBalloons.cpp, CGameModeSkillDisplay.cpp) ----
    // A status of the player changed: its kept effect redraws (effect
    // message 44 with 1), unless the interface is hidden.
    void RefreshPlayerStatusEffect(uint32_t accountId);
    // The status whose icon in the player's status row lies under the screen
    // point, or -1 (none, or no renderer).
    int32_t StatusIconAt(int x, int y) const;
    // A ground item left the map: it is no longer among those asked for.
    void RemoveIdFromList(uint32_t id);
    // True while the player character lies dead.
    bool IsPlayerDead();
    // True when the inventory holds one of the items that revive in place.
    static bool HasRevivalItem();
    // What the escape menu reads of the player's life, installed while the mode exists.
    static std::unique_ptr<tal::ui::PlayerLifeHost> MakePlayerLifeHost(CGameMode& mode);
    std::unique_ptr<tal::ui::PlayerLifeHost> playerLifeHost = MakePlayerLifeHost(*this);
    // Message 5, the player's death: the rebirth window offers the ways back.
    void OnPlayerDied();
    static constexpr uint32_t kBroadcastBalloonMs = 20000;
    // How name plates stand: 2 and 3 upright, every other value lying.
    int namePlateStyle = 0;
    // The frame's step after the actors registered for picking: the name plate
    // of the actor under the pointer, under its feet; none when no actor is there.
    void UpdateHoverNamePlate();
    // The one broadcast balloon, made on first use; each call restarts its time.
    UIWindow* OpenBroadcastBalloon();
    // The frame's step: the balloon goes kBroadcastBalloonMs after it was shown.
    void ExpireBroadcastBalloon(uint32_t now);
    // The achievement banner lies over the basic panel: it stands this long
    // after its last achievement, however few frames were drawn meanwhile.
    static constexpr uint32_t kAchievementBalloonMs = 5000;
    void ExpireAchievementBalloon(uint32_t now);
    // Message 86: a skill announced over the actor that used it; for skill
    // 335 the value is the target whose name is shown.
    void ShowSkillOverActor(int skillId, CGameActor* actor, int64_t value = 0);

private:
    // A refused shop or chat-room request (message 45, 84 or 272), or the
    // shop windows closed (245): true when the message is answered here.
    bool HandleShopRequest(int64_t message, int64_t& answer);
    // The item windows' requests, one family each; false: not the family's message.
    bool HandleInventoryWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleStorageWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleNpcDealWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleVendingSetupWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleVendingShopWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleBarterMarketWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleRefineWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleCashShopWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleEquipmentWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleStylingWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleItemBoxWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleGuildWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleGuildInfoWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandlePartyWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleRecruitmentWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleMailWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleMailComposeWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    // The recording and playback messages 274 to 281: true when answered here.
    bool HandleReplayRequest(int64_t message);
    // NPC dialogs and warp choice (CGameModeNpcRequests.cpp), the exchange
    // and the invitation answers (CGameModeTradeRequests.cpp), restart and
    // quit (CGameModeStateRequests.cpp): true when the message is answered
    // there, with answer as SendMsg's result.
    bool HandleNpcRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleTradeRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    bool HandleStateWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    std::unique_ptr<CGameModeCompanionHost> companionHost_;

    // Builds the requests that SendMsg names (CGameModeRequests.cpp); 0 when
    // the message is not a request.
    int64_t SendRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d);
    // Message 165: a random line of the variant's file said as the player's chat line.
    void ShoutStockLine(int variant);
    void Send(const std::vector<uint8_t>& packet);
    void OnMapAccepted(int x, int y, int direction, uint32_t serverTick);
    void PlacePlayer(int x, int y);
    void OnActorAppears(const uint8_t* packet, int length, bool walking);
    void LogUnhandledOnce(uint16_t id);
    void LogShortOnce(uint16_t id, int length);
    // Message 11: the window manager's chat text as a whisper to the name.
    int SendWhisper(const char* name);

    CConnection& connection_;
    std::unique_ptr<CWorld> ownedWorld_;
    // The last chat text read; its storage serves the next line.
    std::string chatText_;
    bool mapEntered_ = false;
    bool awaitingAccept_ = false;
    // The map as the server (or the replay) named it, for the word that it did not load.
    std::string namedMap_;
    uint32_t lastReceive_ = 0;
    uint32_t lastKeepAlive_ = 0;
    uint32_t lastTick_ = 0;
    // Whether a logic tick ran since the last drawn frame: models animate
    // only in frames that follow one.
    bool tickSinceDraw_ = false;
    uint32_t packetsHandled_ = 0;
    uint32_t framesDrawn_ = 0;
    std::vector<uint16_t> loggedIds_;
    std::vector<uint16_t> shortLoggedIds_;
    bool actorLimitLogged_ = false;
    std::vector<uint8_t> replayBuffer_;
    int32_t skillTargeting = 0;
    // Message 113: a skill used from a window, at once on oneself or aimed by
    // the next press on the world (skillTargeting holds the aim's kind).
    int64_t UseSkillFromWindow(const CSkillInfo* skill, int level);
    void CancelSkillAim();
    // The press that ends an aim: the skill goes to the actor or cell under
    // (x, y); false while nothing is aimed.
    bool AimSkillAt(CPlayer& player, int x, int y);
    int aimedSkillId_ = 0;
    int aimedSkillLevel_ = 0;
    uint32_t lastShopRequest_ = 0;
    uint32_t lastChatRoomRequest_ = 0;
    int broadcastBalloonSerial_ = 0;
    int hoverNamePlateSerial_ = 0;
    int hoverNamePlateStyle_ = 0;
    // The card the plate shows, so that an unchanged card is not laid out again.
    CActorNameCard hoverNamePlateCard_;
    bool hoverNamePlateHasCard_ = false;
    // The frame's windows took the pointer: the actor beneath them gets no plate.
    bool pointerOverWindow_ = false;
    uint32_t broadcastBalloonStart_ = 0;

public:
    // ---- Item requests, effects, the saved capture root (CGameModeItemRequests.cpp,
    //      CGameModeEffects.cpp, CGameModeFrame.cpp) ----
    static constexpr uint32_t kEquipGapMs = 2000;
    static constexpr uint32_t kSetSwitchGapMs = 10000;
    // An effect of the source aimed at the target: a registered id through
    // the effect manager (the variant written when not -1), any other as an
    // effect on the source told the target's place; nothing without both.
    void LaunchActorEffect(int effectId, CGameActor* source, CGameActor* target, int variant);
    // The frame's step after a modal box: the window that held the capture
    // when the box opened is deleted when the manager asked for it.
    void DeleteSavedCaptureRoot();
    // The frame's step after a track played once: the map's music again.
    void ReturnToMapMusic(CSoundMgr& sound);
    // Read by the window manager while this mode exists: the per-map flag
    // that opens the mini-map zoom window at the start of play, the
    // minimap-shown flag of the minimap key, the three persistent windows.
    tal::GameModeWindowFlags windowFlags;

private:
    // 19 and 87 wear (one turn per kEquipGapMs for both; 19 refused in a
    // trade or barter, for a damaged item, and asking first for a binding
    // one), 20 take-off, 313 a shortcut slot, 323 a cash-shop tab, 292, 309 and 322 the close
    // notices; 41, 146 and 291 accepted without a request.
    int64_t SendItemRequest(int64_t message, int64_t a, int64_t b);
    bool equipRequestStamped_ = false;
    uint32_t lastEquipRequest_ = 0;
    bool takeOffRequestStamped_ = false;
    uint32_t lastTakeOffRequest_ = 0;
    // The swap sets' exchange, 304 and 305: one per kSetSwitchGapMs
    // (CGameModeEquipmentRequests.cpp).
    bool setSwitchStamped_ = false;
    uint32_t lastSetSwitchRequest_ = 0;

public:
    // ---- What the packet handlers keep (packets/): one block per topic ----

    // Actors: appearance, option effects, looks, actor effects and emblems.
    // An actor in sight as an appearance packet describes it: found or
    // made (never a second one for the player's own id, never more than
    // kMaxActors), given its stand or move record, then its gauge, companion,
    // guild and option effects. Version 0 is the basic 0x0078 / 0x007B pair,
    // which keeps the older record messages and carries no gauge or guild.
    void OnActorAppearance(const tal::net::Appearance& actor, int version, tal::net::AppearForm form);
    // What makes the actors that appear (tests watch them); null restores
    // the player character for object type 0 and CreateNpcActor otherwise.
    using AppearActorMaker = CGameActor* (*)(uint8_t objectType, int job);
    static void SetAppearActorMaker(AppearActorMaker maker);
    // The option word as attached effects and tint on the actor, its level
    // and level aura (state bit 6 clear); nothing without the actor. 0.
    uint32_t ApplyActorState(uint32_t accountId, uint32_t stateValue, int16_t level, uint32_t option);
    // The same for an actor already found.
    void ApplyActorStateTo(CGameActor& actor, uint32_t stateValue, int16_t level, uint32_t option);
    // The map server hands the player to another: this mode ends, the next
    // one connects there with the same login and loads the map.
    void ChangeMapServer(const std::string& map, int x, int y, const std::string& address, int port,
                         const std::string& text);
    // The two marked-actor maps: account id to cell.
    std::array<std::map<uint32_t, std::pair<int32_t, int32_t>>, 2> markedActorMaps;
    // 0x0B69 and 0x0284: value1 (low) and value2 (high) shown over the
    // actor in the colour of the effect id, then the effect launched on it;
    // 331 and 332 also raise the player's HP or SP by value1.
    void ShowActorNumberEffect(uint32_t accountId, int effectId, int32_t value1, int32_t value2);
    // 0x0A41: the grid effect over the cells the skill's scale covers
    // around the centre cell, ending after duration ms.
    void ShowSkillScaleGrid(uint32_t accountId, int skillId, int level, int centreX, int centreY, uint32_t duration);

    // Statuses, cooldown clocks, ground units, the replay snapshot.
    // A status starts (state non-zero) or ends on an actor: the actor is
    // told, the player's active statuses and cooldown clocks follow, and a
    // chat line names it for the player and the party (packets/StatusChangePackets.cpp).
    // value3 and sourceFlag (1 from 0x0984) are carried, not read.
    void ApplyStatusChange(uint32_t actorId, uint8_t state, int32_t status, int32_t remaining, int32_t value1,
                           int32_t value2, int32_t value3, int32_t sourceFlag, int32_t total);
    bool statusListFullLogged = false;
    // True while the player's active statuses hold that status.
    bool IsStateActive(int32_t status) const;
    // A recording's start packets: the ground units, shop signs, actors in
    // sight and the player's statuses as the server would send them
    // (packets/ReplayStartSnapshot.cpp); a replay's set-up feeds them through
    // the handlers before its first record.
    std::vector<uint8_t> MakeStartSnapshotChunk();
    void PlayStartSnapshotChunk(std::span<const uint8_t> chunk);

    // Items: lists, results, notices, changes, equipment sets.
    // The storage window's title and list-complete flag, kept here until
    // that window is built.
    std::string storageWindowTitle;
    bool storageListComplete = false;
    // The last item use shown over an actor (item id, actor id).
    std::pair<int32_t, uint32_t> lastItemUse{0, 0};
    // An item was used on the actor: its display.
    void ShowItemUse(int32_t itemId, uint32_t actorId);
    // The fifth and sixth equipment sets: an item added or removed (result 0
    // is success), the whole list of (inventory index, location), both emptied.
    void OnEquipSetAddResult(int32_t index, int32_t location, int result);
    void OnEquipSetRemoveResult(int32_t index, int32_t location, int result);
    void OnEquipSetList(const std::vector<std::pair<int32_t, int32_t>>& records);
    void ClearEquipSets();

    // Party, name cards, titles, vending, shops, notices (packets/PartyPackets.cpp,
    // packets/VendingPackets.cpp, packets/ShopPackets.cpp, CGameModeNotices.cpp,
    // CGameModeSkillLists.cpp, CGameModeSounds.cpp).

    // One member's record into the party list (0x0AE4, and the member
    // notices of the skill display): the party's name (filtered) and its
    // two item options are taken; another member away or on another map
    // is told with message 64; the player with role 0 leads.
    void UpdatePartyMember(const PartyMemberInfo& member, const std::string& partyName, bool optionA, bool optionB);
    // The whole name card of an account id; an empty card when it has none.
    CActorNameCard GetNameCard(uint32_t accountId) const {
        const CActorNameCard* card = actorNameCards.Find(accountId);
        return card ? *card : CActorNameCard{};
    }
    // The records replace the list the packet id names: 0x010F the
    // player's, 0x0235 the homunculus's, 0x029D the mercenary's; another id
    // changes nothing. UpdateOneSkill: one record of the player's (0x07E1).
    void UpdateSkillList(uint16_t packetId, const std::vector<CSkillInfo>& skills);
    void UpdateOneSkill(const CSkillInfo& skill);
    // A received whisper: to the sender's whisper window when the options
    // open one, else a chat line. The text is filtered here.
    void ShowWhisper(const std::string& sender, const std::string& text, bool flag);
    // The notices handed on by kind and by packet. What they show comes
    // with their windows; until then the last one is kept.
    struct PassedNotice {
        int kind = -1;  // the kind, or the packet id of an OnNotice call
        int64_t time = 0;
        int32_t values[3] = {};
        std::string text;
    };
    void ShowKindNotice(int kind, int value);
    void OnNotice0B20(int value1, const std::string& text, int value2);
    void OnNotice081B(int64_t time, int value1, int value2, int value3, int, int);
    void OnNotice0137(int64_t time, int value1, int value2, int, int);
    PassedNotice lastNotice;

    // Sounds that play again every term (0x01D3 act 1), until act 2 names them.
    struct RepeatingSound {
        std::string fileName;
        uint32_t actorId = 0;
        uint32_t term = 0;  // ms
        uint32_t nextPlay = 0;
    };
    // A server could add sounds without end; past this many a new one is refused.
    static constexpr size_t kMaxRepeatingSounds = 16;
    // A term of 0 would play every frame: such a sound repeats this often.
    static constexpr uint32_t kMinRepeatTermMs = 100;
    void AddRepeatingSound(const std::string& fileName, uint32_t actorId, uint32_t term, uint32_t now);
    // The first entry of that file name goes.
    void RemoveRepeatingSound(const std::string& fileName);
    // The frame's step: each sound whose time has come plays at its actor
    // (at the listener when the actor is gone) and waits a term again.
    void ReplayRepeatingSounds(uint32_t now);
    std::vector<RepeatingSound> repeatingSounds;

    // Plain values the packet handlers keep.
    uint8_t interactionFlag = 0;  // set by 0x00B5, 0x0800 and the shop lists; 0x0148 for the player clears it
    uint32_t interactionNpcId = 0;
    uint8_t tradeBusy = 0;
    uint8_t pendingItems = 0;
    uint8_t itemUsePending = 0;  // set while an item use waits for the server's answer
    uint8_t statRaisePending = 0;  // cleared by a stat-raise answer (0x00BC)
    uint8_t skillRequestPending = 0;
    uint8_t item607Flag = 0;  // the one-item flag of item 607; cleared when it is used
    int32_t cardIndex = 0;        // the card chosen for insertion
    uint32_t ammoNoticeTime = 0;  // when the ammunition was last equipped (ms)
    uint8_t status253Flag = 0;    // set while the player carries status 253
    uint8_t flag0AA7 = 1;
    struct PartyMark {
        int32_t x = 0;
        int32_t y = 0;
        int32_t kind = 0;
        uint32_t colour = 0;  // alpha 0xFF
        uint32_t time = 0;
    };
    std::map<int32_t, PartyMark> partyMarks;  // by mark index
    std::vector<std::string> questLines;
    int achievementBalloonSerial = 0;  // 0: none
    uint32_t achievementBalloonTime = 0;
    struct PendingTargetAction {
        int32_t mode = 0;
        int32_t action = 0;
        int32_t range = 0;
        int32_t level = 0;
    };
    PendingTargetAction pendingTargetAction;
    std::string name01E6;  // at most 24 bytes

    // Skill use (packets/SkillUsePackets.cpp): 0x011A and 0x09CB. The caster
    // is announced, set in motion and turned; then, unless the result is 0,
    // the skill's row of effects, sounds and messages, or the Lua skill-effect
    // data for a skill without a row.
    void HandleSkillUseNotice(uint16_t skillId, int32_t value, uint32_t sourceId, uint32_t targetField,
                              uint8_t result);
    // Guild and clan (packets/GuildPackets.cpp, packets/GuildRosterPackets.cpp,
    // packets/ClanPackets.cpp).
    // The compact member list (0x0AA5) replaces the roster's members; one
    // compact member (0x0AA6) is added once the roster is loaded.
    void OnGuildRosterList(const uint8_t* packet, int length);
    void OnGuildRosterMember(const uint8_t* packet, int length);
    // Guild chat kept while its logging option is on: the newest lines, at
    // most kMaxGuildChatLog, until a chat log file takes them.
    static constexpr size_t kMaxGuildChatLog = 200;
    void LogGuildChat(const std::string& text);
    std::deque<std::string> guildChatLog;
    // Achievements, event windows, roulette, reward boxes and captchas
    // (packets/AchievePackets.cpp, packets/RoulettePackets.cpp, packets/CaptchaPackets.cpp).
    // 0x0A24: a first completion shows the balloon and effect 1094; the
    // totals and the record are stored and the achievement windows follow.
    void OnAchievementUpdate(const AchieveTotals& totals, const AchieveStateUpdate& record);
    // Kinds 0-4: ShowKindNotice; 5: the tip box shows tip value; 6: the
    // quest window, 7: the attendance window, each with the value.
    void NotifyByKind(int kind, int value);
    // Skill casts, recovery and small notices (packets/SkillCastPackets.cpp,
    // packets/SmallNoticePackets.cpp).
    // An actor starts casting: the chat line of the player's and the party's
    // casts (none when quiet is 1), the caster's motion and effects, the
    // actors turned to each other, a ground marker for a cast on a cell.
    void ShowSkillCast(uint32_t casterId, uint32_t targetId, int x, int y, int skillId, uint32_t property,
                       uint32_t castTime, int quiet, int32_t extra);
    // Kind 5 HP, kind 7 SP: the player's value raised and the number shown.
    void ShowHpSpRecovery(int kind, int32_t amount);
    // The warp chooser made afresh with its value and destinations.
    void ShowWarpChoice(int value, const std::vector<std::string>& destinations);
    // 0: the attack resumes (action request); 1 and others: a chat line.
    void OnActionResult(int result);
    void OnItemPendingCleared(int index);
    void OnPartyMemberState(uint32_t accountId, uint8_t state);

    // ---- NPC dialogs and warp choice ----
    // Asks the server to start the conversation of the NPC the player clicked.
    void TalkToNpc(uint32_t npcId);
    bool IsNpcInWorld(uint32_t npcId) const;
    void SendNpcPacket(const std::vector<uint8_t>& packet);
    // ---- exchange and accept boxes ----
    // Asks the server for a trade with the player of that actor id
    // (0x00E4); the name is kept as the trade partner's.
    void AskForTrade(uint32_t actorId, const std::string& name);
    // Game-mode messages of the exchange, the shop box and the invitation answers.
    bool SendTradeMessage(int64_t message, int64_t a, int64_t b, int64_t c);
    std::string tradePartnerName;
    uint8_t tradeAddPending = 0;  // an add waits for 0x00EA
    int32_t tradeAddIndex = 0;    // what that add offered
    int32_t tradeAddCount = 0;
    uint8_t trading = 0;
    uint32_t proposalIds[2] = {};  // account and character of the last proposal or adoption
    // ---- state windows ----
    // The load window over a map load: opened with 0 percent before, closed after.
    void ShowLoadingWindow();
    void HideLoadingWindow();
    // The server is gone (closed or silent). With the disconnect window the
    // player reads why and goes back to the login screen with its OK; where
    // no window class is registered (headless runs) it goes back at once.
    void LoseServer(const std::string& notice);
    bool IsServerLost() const { return serverLost_; }
    bool serverLost_ = false;
    // ---- pop-ups and small input ----
    // Message 101 (the character pop-up menu's target name and entry ids),
    // 24 (a choice among them) and 131 (the trap text): CGameModePopupRequests.cpp.
    bool HandlePopupRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    std::string popupTargetName;
    std::vector<int> popupCommandIds;
    // ---- the player pop-up menu ----
    // A right press on another player's figure opens window 18 at the pointer
    // with the player menu's rows; message 24 answers them. False when no
    // other player stands under the pointer (CGameModePlayerMenu.cpp).
    static constexpr int kPlayerMenuTradeCommand = 40;
    bool OpenPlayerMenuAt(int screenX, int screenY);
    void OpenPlayerMenu(uint32_t actorId, const std::string& name, int screenX, int screenY);
    uint32_t popupTargetId = 0;
    // ---- basic information, status and level-up notices ----
    // (CGameModePanel.cpp) A status value by parameter number: stored, then
    // the windows that show it told; a base or job level change plays the
    // level-up sound and effect and opens its notice.
    void OnStatusValue(int param, int32_t value);
    // The 64-bit values (experience 1 and 2, their needs 22 and 23, money 20).
    void OnLongStatusValue(int param, int64_t value);
    // Window 0's two experience bars take the game state's values.
    void ApplyExperienceBars();
    // At every map entry: window 0 (with 307) stands, no raise is pending.
    void EnterWorldPanels();
    // The effect on the player for a base (false) or job (true) level rise.
    static int LevelUpEffectId(bool jobLevel, int displayJob, int newLevel);
    // ---- equipment ----
    // Message 253 (equipment shown to others) and 80 (off the cart or the
    // mount): CGameModeEquipRequests.cpp.
    bool HandleEquipRequest(int64_t message, int64_t a, int64_t& answer);
    // ---- item windows and lists ----
    // Messages 121, 124, 146, 149, 153, 154, 163, 207 and 256 of the item windows.
    int64_t SendItemWindowRequest(int64_t message, int64_t a, int64_t b);
    // ---- menu icon bar, guide, skill description ----
    // ---- minimap buttons and the older cash shop ----
public:
    // At map entry: the minimap flags of the new map and the cash-shop icon.
    void OnMinimapMapEntered();
    // The auto-reply and minimap panel-buttons commands; false for any other.
    bool ProcessMinimapCommand(int command);
    // Whether the map set-up shows the cash-shop icon (window 190).
    int32_t cashCallShown = 1;
    // The corner minimap under window 14 and the facility markers it tells
    // the panel about (CGameModeCornerMinimap.cpp). Called each frame before
    // the windows draw; true when the map's picture was drawn.
    bool UpdateCornerMinimap();
    // What window 14 was last told of each facility (a new panel's markers
    // start hidden).
    struct CornerMarkSent {
        bool shown = false;
        int x = 0;
        int y = 0;
    };
    int32_t cornerPanelSerial = 0;
    std::string cornerMarksMap;
    std::vector<CornerMarkSent> cornerMarks;
    std::string cornerPicturePath;  // resolved for cornerPictureMap; empty when missing
    std::string cornerPictureMap;
    // Message 60 to each emblem window over an actor (CGameModeEmblems.cpp).
    void RefreshEmblemWindows(int32_t guildId);
    std::string GetEmblemFileName(int emblemId) override;
    // "/web <address>" and "/show_addressbar" (GameModeBrowser.cpp); true when it was one.
    bool ProcessBrowserCommand(int command, const std::array<std::string, 3>& args);
    // The inventory's requests (CGameModeInventoryRequests.cpp): dropping on
    // the ground, a drag that no window took, using a card.
    int64_t DropOnGround(int64_t index, int64_t count);
    int64_t ReleaseDragOnWorld();
    static constexpr uint32_t kGroundDropGapMs = 2000;
    uint32_t lastGroundDrop_ = 0;
    bool groundDropStamped_ = false;
    // The other shop's purchase (0x0801) and the sale to a buying store
    // (0x0819) from the purchase list; empty when nothing or too much is listed.
    static std::vector<uint8_t> BuildVendingPurchase(uint32_t owner, uint32_t shop);
    static std::vector<uint8_t> BuildBuyingStoreSale(uint32_t owner, uint32_t shop);
    // A barter offer or cart entry under the pointer (CGameModeDrag.cpp).
    void BeginDragBarterItem(int kind, const ItemInfo& item, int count, int entryKey);
    // Requests 308 and 321: the barter carts as purchase requests
    // (CGameModeBarterMarketRequests.cpp).
    void SendBarterPurchase();
    void SendExpandedBarterPurchase();
    // A companion skill's level-up went out (request 67).
    bool skillLevelUpPending_ = false;
    // Requests 130, 174 and 182 as the server reads them (CGameModeRefineRequests.cpp):
    // the make (slotIds: three item ids, null for none), the repair (record: the
    // 23 bytes the server listed, null for the refusal), the weapon refine.
    static std::vector<uint8_t> BuildMakeRequest(int32_t itemId, const int32_t* slotIds);
    static std::vector<uint8_t> BuildRepairRequest(const uint8_t* record);
    static std::vector<uint8_t> BuildWeaponRefineRequest(int32_t itemIndex);
    // Request 134: an extra item of the make-target window on the cursor.
    void DragExtraItem(const char* idText);
    // The last limited-sale list request (CGameModeCashShopRequests.cpp).
    uint32_t lastLimitedSaleRequest_ = 0;
    bool limitedSaleRequested_ = false;
    static constexpr int kQuestDisplayWindowId = 204;
    // The roulette's icon, made on every map once its class is installed.
    static constexpr int kRouletteIconWindowId = 268;
    // A left press in the world while the bot reporter is open and active
    // (CGameModeBotReport.cpp): kind 0 lists the player character under the
    // pointer, kind 1 reports the cells within the range around the cell
    // under it (0x0A6C). True when the press went to the report.
    bool ReportByClick(int screenX, int screenY);
    // While such a press would report an area, the cells it would cover are
    // highlighted on the ground under the pointer (called from the view's
    // ground pass, after the navigation's markers).
    void DrawReportArea(const struct Matrix& viewMatrix);
    // The NPC picture (mode message 100): its name and placement kind (-1:
    // none), put on screen again whenever its window is gone (CGameModeSmallWindows.cpp).
    std::string illustName;
    int32_t illustKind = -1;
    bool illustApplied = false;
    bool HandleIllustrationRequest(int64_t message, int64_t a, int64_t b, int64_t& answer);
    void UpdateIllustration();
    // "/camera" switches the camera information window.
    bool ProcessSmallWindowCommand(int command);
    // Once a frame: the picture, and the camera values while they are shown.
    void UpdateSmallWindows();
    // On every map: the camera information window while it is switched on.
    void EnterWorldSmallWindows();
    // The party windows' requests: leave (with the hand-over), expel, the
    // new leader and friend removal (CGameModePartyWindowRequests.cpp).
    bool LeavePartyWithHandOver();
    bool SendPartyWindowRequest(int64_t message, int64_t a, int64_t b);
    // A party member picked in a party window: a waiting skill goes to it.
    void TargetPartyMember(uint32_t accountId);
    std::pair<int, int> partyPendingSource{0, -1};
    // The last HP notice of each party member (0x080E): shown for a member in
    // view whose actor carries no gauge of its own.
    std::map<uint32_t, std::pair<int32_t, int32_t>> partyMemberHp;
    static std::unique_ptr<tal::ui::PartyWindowHost> MakePartyWindowHost(CGameMode& mode);
    std::unique_ptr<tal::ui::PartyWindowHost> partyWindowHost = MakePartyWindowHost(*this);
    // The mail send request (0x0A6E) of a compose window's record.
    static std::vector<uint8_t> BuildMailSendRequest(int32_t recipientId, const std::string& recipient,
                                                     const std::string& ownName, int64_t money,
                                                     const std::string& title, const std::string& body);
    // The name and card requests of a frame, right after the scheduler's jobs
    // (CGameModeNames.cpp).
    void StepNameRequests();
    // A new map: no cards of the last, and the player's own name known.
    void EnterWorldNames();
    // The game mode's replay state chunk with the name cards
    // (CGameModeNameCardReplay.cpp).
    std::vector<uint8_t> MakeGameModeStateChunk() const;
    void WriteGameModeStateChunk();
    void RestoreGameModeStateChunk();
    // A fresh left press in the world while a shop set-up waits for its cell
    // (CGameModeShopPlacement.cpp): the cell under the pointer is chosen and
    // the player asked; true when the press went to the shop.
    bool PlaceShopByClick(int screenX, int screenY);
    // The cell under the pointer while the set-up waits, else the chosen
    // cell, lit on the ground (called from the view's ground pass).
    void DrawShopPlacement(const struct Matrix& viewMatrix);
    // ---- chat rooms and their set-up boxes ----
    // The room the player is in (room id -1 and no window 28: none).
    CurrentChatRoomSlot currentChatRoom;
    // Requests 43, 44, 46, 47 and 48 (CGameModeChatRoom.cpp).
    bool HandleChatRoomRequest(int64_t message, int64_t a, int64_t b, int64_t& answer);
    // The room-opening command, talk in the room and the room's log save.
    bool ProcessChatRoomCommand(int command, const std::array<std::string, 3>& args);
    // Forgets the room after the player left it.
    void ClearChatRoom();
    // The room signs in sight by room id: the owner's id and the room, so
    // that a join can show the room it entered.
    struct ChatRoomSign {
        uint32_t ownerId = 0;
        ChatRoomInfo info;
    };
    std::map<int32_t, ChatRoomSign> chatRoomSigns;
    // ---- whisper windows and the prohibition list ----
    // Whispers sent and not yet answered (0x0098 answers them in turn), at most kMaxSentWhispers.
    struct SentWhisper {
        std::string partner;
        std::string text;
    };
    static constexpr size_t kMaxSentWhispers = 40;
    std::deque<SentWhisper> sentWhispers;
    void RememberSentWhisper(const std::string& partner, const std::string& text);
    // The server's answer to the oldest whisper sent: delivered, it joins the conversation.
    void OnWhisperResult(int result);
    // 151 (shorten; 30000 lifts) and 152 (impose): a chat prohibition for the pop-up menu's target.
    bool HandleWhisperRequest(int64_t message, int64_t a, int64_t& answer);
    void OpenProhibitList();
    static constexpr int kPlayerMenuProhibitCommand = 35;
    // ---- party settings, invitation and emotions ----
    // Party requests 58, 59, 168, 259 and 285 (CGameModeParty.cpp).
    bool HandlePartyRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer);
    // One emotion request at a time, at most one per kEmotionGapMs; the own
    // emotion notice (message 33) clears the mark.
    static constexpr uint32_t kEmotionGapMs = 2500;
    uint8_t emotionPending = 0;
    uint32_t lastEmotionRequest = 0;
    // ---- companion and monster information windows ----
    // Requests 145 and 185 (a name text) and 186 (the mercenary's action).
    int64_t SendCompanionRequest(int64_t message, int64_t a);
    // ---- the bank and the book ----
    // ---- the tip box and the tip of the day ----
    // "/tip" opens the tip box or closes it; false for any other command.
    bool ProcessTipCommand(int command);
    // At map entry: the tip box, the first time in a run, when the option
    // is on and no replay plays. ResetStartupTips starts a new run (tests).
    void OpenStartupTips();
    static void ResetStartupTips();
    // ---- replay file list, playback and recording controls ----
    // (CGameModeReplayWindows.cpp) At map entry: the playback control while a
    // replay plays (a held playback plays on), the recording control of a
    // recording held over the map change, back where it stood.
    void EnterReplayMap();
    // Each frame: the playback control's texts, the recording's running
    // time, and the end of a playback (playbackEnded).
    void StepReplayWindows(bool playbackEnded);
    // A map change holds a recording (3) or a playback (8) until the next map.
    void HoldReplayOverMapChange();
};

