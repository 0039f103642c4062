// The demo text maker: the know-it-all's readable answer list becomes the answer
// file the client reads; a list the client would misread stops it with the line
// named.
#include <gtest/gtest.h>

#include <string>

#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

// Runs demogen on the demo's own texts with `answers` as the answer list.
ToolRun DemoGen(const TempDir& tmp, const std::string& answers) {
    const std::string demo = std::string(VD_SOURCE_DIR) + "/data/demo/";
    for (const char* file :
         {"texts/vl.txt", "texts/builtin.txt", "texts/newmap.txt", "worldmap/tips/001.txt", "worldmap/tips/002.txt"}) {
        std::ifstream in(demo + file, std::ios::binary);
        tmp.Write(std::string("src/") + file, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    tmp.Write("src/texts/answer.txt", answers);
    return RunTool(std::string(VD_BINARY_DIR) + "/demogen", {tmp.File("src"), tmp.File("out")}, tmp.path());
}

TEST(DemoGenCommand, EachAskedWordBecomesAKeywordWithItsLinesLastFirst) {
    TempDir tmp("vd-demogen");
    const ToolRun r = DemoGen(tmp,
                              "; comment\n"
                              "ask: smith | Smith\n"
                              "First line.\r\n"
                              "Second line.\n"
                              "\n"
                              "ask: buy\n"
                              "Press Buy.\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The client gives a keyword's lines from the last one up.
    EXPECT_EQ(tmp.Read("out/answer.dat"),
              "#smith\nSecond line.\nFirst line.\n"
              "#Smith\nSecond line.\nFirst line.\n"
              "#buy\nPress Buy.\n");
}

TEST(DemoGenCommand, AListTheClientWouldMisreadStopsIt) {
    struct Case {
        const char* list;
        const char* error;
    };
    const std::string longLine(1024, 'a');
    const Case cases[] = {
        {"ask: smith\nSee #2 below.\n", "answer.txt line 2: \"#\" would start a keyword"},
        {"A line.\nask: smith\n", "answer.txt line 1: an answer before the first \"ask:\""},
        {"ask: smith\n", "answer.txt: \"ask: smith\" has no answer"},
        {"ask: smith |  | buy\nA line.\n", "answer.txt line 1: a word is empty or too long"},
        {"ask:\nA line.\n", "answer.txt line 1: no word to ask for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        TempDir tmp("vd-demogen");
        const ToolRun r = DemoGen(tmp, c.list);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_FALSE(tmp.Exists("out/answer.dat"));
    }
    TempDir tmp("vd-demogen");
    const ToolRun r = DemoGen(tmp, "ask: smith\n" + longLine + "\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("answer.txt line 2: the line is too long"), std::string::npos) << r.err;
}

}  // namespace
