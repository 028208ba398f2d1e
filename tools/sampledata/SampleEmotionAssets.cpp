/*
 * Builds the emotion sprite pair, two Lua scripts and three radio button pictures in memory and
 * stores each in the caller's map under its archive path, replacing an entry of the same name. The
 * list script gives each emotion an action, the function script looks it up, and the .act file
 * turns that action into one of the pictures in the .spr file. The scripts meet only through the
 * global EmotionList, which the functions read at call time, so either may be loaded first.
 */
#include "SampleEmotionAssets.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SampleSharedPictures.h"
#include "SprWriter.h"

namespace tal::tools {
namespace {

const std::string kEmotionLua = "data/LuaFiles514/Lua Files/Emotion/";
// "data/sprite/이팩트/" and "data/texture/유저인터페이스/"
const std::string kEmotionSpriteBase = "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/emotion";
const std::string kRadioUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr int kEmotionPictures = 16;
constexpr int kEmotionSide = 20;
// GetEmotionAction returns a number the list lacks unchanged, so numbers up to 92 still find an
// action here. Number 58 is listed and gives action 30, picture 30 % 16 = 14; number 40 is not and
// gives action 40, picture 8.
constexpr int kEmotionActions = 93;
constexpr int kEmotionMotions = 8;
constexpr uint8_t kEmotionWhite = 255;
constexpr int kRadioSide = 11;
constexpr uint32_t kRadioKey = 0xFF00FF;

// Thirty-one emotions: a page of thirty and one more. { chat command, action
// of the emotion picture, emotion number asked of the server }.
constexpr const char kEmotionList[] = R"(
EmotionList = {
  { "/!", 0, 0 }, { "/?", 1, 1 }, { "/cheer", 2, 2 }, { "/heart", 3, 3 }, { "/sweat", 4, 4 },
  { "/idea", 5, 5 }, { "/grr", 6, 6 }, { "/sigh", 7, 7 }, { "/coin", 8, 8 }, { "/dots", 9, 9 },
  { "/wave", 10, 10 }, { "/bow", 11, 11 }, { "/clap", 12, 12 }, { "/yawn", 13, 13 }, { "/grin", 14, 14 },
  { "/pout", 15, 15 }, { "/gasp", 16, 16 }, { "/nod", 17, 17 }, { "/shrug", 18, 18 }, { "/wink", 19, 19 },
  { "/music", 20, 20 }, { "/star", 21, 21 }, { "/rain", 22, 22 }, { "/sun", 23, 23 }, { "/zz", 24, 24 },
  { "/hush", 25, 25 }, { "/boo", 26, 26 }, { "/yay", 27, 27 }, { "/ok", 28, 28 }, { "/no", 29, 29 },
  { "/dice", 30, 58 },
}
)";

// The functions the client calls; c_ReqEmotion asks the game for one.
constexpr const char kEmotionFunctions[] = R"(
local function Entry(index)
  if type(index) ~= "number" or type(EmotionList) ~= "table" then return nil end
  return EmotionList[index + 1]
end

function GetEmotionOrderListSize()
  if type(EmotionList) ~= "table" then return 0 end
  return #EmotionList
end

function GetEmotionActionByWndIdx(index)
  local e = Entry(index)
  if e then return e[2] end
  return -1
end

function GetEmotionMsg(index)
  local e = Entry(index)
  if e then return e[1] end
  return ""
end

function ReqEmotionByIndex(index)
  local e = Entry(index)
  if e then c_ReqEmotion(e[3]) end
end

-- A chat word that names an emotion asks for it and answers its number.
function ReqEmotionByMsgStr(word)
  if type(EmotionList) ~= "table" then return -1 end
  for _, e in ipairs(EmotionList) do
    if e[1] == word then return c_ReqEmotion(e[3]) end
  end
  return -1
end

-- The picture of an emotion number over a character.
function GetEmotionAction(number)
  if type(EmotionList) ~= "table" then return number end
  for _, e in ipairs(EmotionList) do
    if e[3] == number then return e[2] end
  end
  return number
end
)";

// Sixteen round pictures told apart by their colour and by one to four white
// pips; action a shows picture a % 16, bobbing over its eight motions.
void AddEmotionSprite(std::map<std::string, std::vector<uint8_t>>& files) {
    SprFile sprite;
    sprite.palette = SamplePalette(9);
    // A palette entry takes four bytes; the first three of entry 255 are set so that the pips are
    // white whatever SamplePalette put there.
    for (int k = 0; k < 3; ++k) sprite.palette[static_cast<size_t>(kEmotionWhite) * 4 + static_cast<size_t>(k)] = 255;
    const int centre = kEmotionSide / 2;
    for (int picture = 0; picture < kEmotionPictures; ++picture) {
        SprIndexedImage image;
        image.width = image.height = kEmotionSide;
        image.indices.assign(static_cast<size_t>(kEmotionSide * kEmotionSide), 0);
        const int pips = 1 + picture % 4;
        for (int y = 0; y < kEmotionSide; ++y)
            for (int x = 0; x < kEmotionSide; ++x) {
                const int dx = x - centre, dy = y - centre;
                // Pixels more than 9 from the centre keep index 0. This also trims the outer pips
                // of a four-pip picture, which are centred on columns 1 and 19.
                if (dx * dx + dy * dy > (centre - 1) * (centre - 1)) continue;
                // The remainder is taken before the 1 is added: picture 9 gives 1 + 63 % 60 = 4.
                // The sixteen results all differ and stay within 1 to 57, clear of the
                // background's 0 and the pips' 255.
                uint8_t index = static_cast<uint8_t>(1 + picture * 7 % 60);
                for (int p = 0; p < pips; ++p) {
                    // Centres the row of pips: three of them sit at columns 4, 10 and 16. Six
                    // apart with a radius of 2, they never touch.
                    const int px = centre - 3 * (pips - 1) + 6 * p;
                    if ((x - px) * (x - px) + dy * dy <= 4) index = kEmotionWhite;
                }
                image.indices[static_cast<size_t>(y * kEmotionSide + x)] = index;
            }
        sprite.indexed.push_back(image);
    }
    files[kEmotionSpriteBase + ".spr"] = BuildSpr(sprite);
    ActFile act;
    for (int a = 0; a < kEmotionActions; ++a) {
        std::vector<ActMotionSpec> motions;
        for (int m = 0; m < kEmotionMotions; ++m) {
            ActClipSpec clip;
            clip.x = -centre;
            // The offset steps from -22 to -25 and starts over, so eight motions hold two bobs.
            clip.y = -kEmotionSide - 2 - (m % 4);
            // Counts in the order the pictures were pushed into sprite.indexed, so that order must
            // not change alone.
            clip.spriteIndex = a % kEmotionPictures;
            clip.width = clip.height = kEmotionSide;
            ActMotionSpec motion;
            motion.clips = {clip};
            motions.push_back(motion);
        }
        act.actions.push_back(motions);
    }
    files[kEmotionSpriteBase + ".act"] = BuildAct(act);
}

// The radio buttons of the option windows: a ring, filled when chosen.
void AddRadioButtons(std::map<std::string, std::vector<uint8_t>>& files) {
    auto radio = [](uint32_t dot) {
        return EncodeBmp24(kRadioSide, kRadioSide, [dot](int x, int y) -> uint32_t {
            // Doubled coordinates keep the distances whole: the middle pixel, 5, gives 0 and the
            // edge pixels give 10 or -10. The limits 100 and 64 are therefore radii of 5 and 4
            // pixels.
            const int dx = 2 * x - (kRadioSide - 1), dy = 2 * y - (kRadioSide - 1);
            const int r2 = dx * dx + dy * dy;
            if (r2 > 100) return kRadioKey;
            if (r2 > 64) return 0x505050;
            // A dot of 0 means no dot, so a black one cannot be asked for.
            if (dot && r2 <= 20) return dot;
            return 0xFFFFFF;
        });
    };
    files[kRadioUi + "radiobtn_off.bmp"] = radio(0);
    files[kRadioUi + "radiobtn_on.bmp"] = radio(0x2A5AA0);
    files[kRadioUi + "radiobtn_on1.bmp"] = radio(0xA05A2A);
}

}  // namespace

void AddSampleEmotionAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    AddEmotionSprite(files);
    AddRadioButtons(files);
    // Going through std::string drops the literal's closing zero byte, which would otherwise end
    // up in the script.
    const std::string list = kEmotionList, functions = kEmotionFunctions;
    files[kEmotionLua + "EmotionList_F.lub"] = {functions.begin(), functions.end()};
    files[kEmotionLua + "EmotionList.lub"] = {list.begin(), list.end()};
}

void AddSampleRadioButtons(SharedPictureFiles& files) { AddRadioButtons(files); }

}  // namespace tal::tools
