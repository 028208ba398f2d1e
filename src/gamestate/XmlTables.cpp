// The pet talk, monster action and monster talk tables, kept as markup trees.
#include "gamestate/CGameState.h"

#include "gamestate/GameStateHost.h"
#include "resource/CFile.h"

namespace {

// False, leaving the tree as it was, when the file cannot be opened.
bool ParseFile(MarkupDocument& tree, const std::string& fileName) {
    CFile file;
    if (!file.Open(fileName, 0)) return false;
    const char* text = reinterpret_cast<const char*>(file.Data());
    tree.Parse(text, text + file.Size());
    return true;
}

}  // namespace

void CGameState::LoadXmlTables() {
    // The pet talk is parsed even from nothing: a missing file empties it.
    if (!ParseFile(m_markupTrees.petTalk, tal::GetGameStateHost().LocalizePath("PetTalkTable.xml")))
        m_markupTrees.petTalk.Clear();
    ParseFile(m_markupTrees.monsterSkillInfo, "MonsterSkillInfo.xml");
    ParseFile(m_markupTrees.monsterTalk, "MonsterTalkTable.xml");
}
