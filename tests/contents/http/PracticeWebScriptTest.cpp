/*
 * Runs ReadScriptFile on literal JSON texts: first one good script whose three paths each fill
 * different fields of a ScriptedAnswer, then texts that must be refused. One answers map and one
 * error string serve all the calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PracticeWeb.h"
#include "support/TempDir.h"

namespace {

using tal::practiceweb::ReadScriptFile;
using tal::practiceweb::ScriptedAnswer;

// The program's script file: each path's answer, and a whole file refused
// for one bad entry.
TEST(PracticeWebScriptTest, ScriptFiles) {
    std::map<std::string, ScriptedAnswer> answers;
    std::string error;
    ASSERT_TRUE(ReadScriptFile(
        R"({"/party/list": {"status": 500, "body": "oops", "contentType": "text/plain"},
            "/emblem/download": {"status": 404},
            "/account/load": {"noAnswer": true}})",
        answers, error))
        << error;
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers["/party/list"].status, 500);
    EXPECT_EQ(answers["/party/list"].body, "oops");
    EXPECT_EQ(answers["/party/list"].contentType, "text/plain");
    EXPECT_EQ(answers["/emblem/download"].status, 404);
    EXPECT_TRUE(answers["/account/load"].noAnswer);

    // The brackets balance, so this text is refused although it is well formed: the entry is an
    // array instead of an object, and 5,000 levels deep.
    const std::string deep = "{\"/a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_FALSE(ReadScriptFile(deep, answers, error));
    for (const char* bad : {"", "[]", "{\"party\": {}}", "{\"/a\": 1}", "{\"/a\": {\"status\": 42}}",
                            "{\"/a\": {\"body\": 1}}", "{\"/a\": {\"noAnswer\": \"yes\"}}", "{\"/a\": {}"}) {
        SCOPED_TRACE(bad);
        // Emptied first, so that the check below sees only what this call added: a refused text
        // must leave no entry behind.
        answers.clear();
        EXPECT_FALSE(ReadScriptFile(bad, answers, error));
        EXPECT_TRUE(answers.empty());
    }
}

}  // namespace
