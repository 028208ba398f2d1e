/*
 * Installs the message, item, card, slot and move tables that the text control tests look things
 * up in. Google Test calls Install once before a suite and Remove once after it, so the tests of a
 * suite share the loaded tables. The files have to be written before the loaders run.
 */
#pragma once
// A small item table and message table made by the tests themselves.
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tal::test {

class ControlsTextFixture : public ::testing::Test {
public:
    static void SetUpTestSuite() { Install(); }
    static void TearDownTestSuite() { Remove(); }

    static void Install() {
        // A second Install without a Remove would overwrite the only pointer to the first folder
        // and leak it.
        dir_ = new TempDir(true);
        std::string messages;
        // A row carries its own number, as in m2000, so a lookup of the wrong row gives a visibly
        // different string.
        for (int n = 0; n < 3000; ++n) messages += "m" + std::to_string(n) + "#\r\n";
        dir_->Write("data/msgStringTable.txt", messages);
        LoadMsgStringTable(0);
        dir_->Write("System/iteminfo_true.lub",
                    "AddItem(1201, 'Blade?', 'r', 'Knife', 'r', 4, 1) "
                    "AddItem(1202, 'Stick?', 'r', 'Wand of Brell', 'r', 2, 1) "
                    "AddItem(1203, 'Odd?', 'r', 'unknown item of Vesk', 'r', 0, 1) "
                    "AddItem(501, 'Flask?', 'r', 'Amber Flask', 'r', 0, 0) "
                    "AddItem(4001, 'Card?', 'r', 'Moss Card', 'r', 0, 0) "
                    "function main() return true, 'good' end");
        dir_->Write("data/CardItemNameTable.txt", "4001#4002#\r\n");
        dir_->Write("data/CardPrefixNameTable.txt", "4001#Mossy#\r\n");
        dir_->Write("data/CardPostfixNameTable.txt", "");
        dir_->Write("data/itemSlotTable.txt", "");
        dir_->Write("data/ItemMoveInfoV5.txt", "1 0 0 0 0 0 0 0 0 ");
        CItemInfoMgr::CreateInstance();
        CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
    }
    static void Remove() {
        CItemInfoMgr::DestroyInstance();
        delete dir_;
        dir_ = nullptr;
    }

protected:
    static inline TempDir* dir_ = nullptr;
};

}  // namespace tal::test
