// The robe layer of a listed character draws nothing without a robe or its files.
#include "3dlib/CDCBitmap.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

namespace selchar_robe_test {

class UISelCharRobeTest : public UITest {};

TEST_F(UISelCharRobeTest, NothingWithoutARobeOrItsFiles) {
    UISelCharForUServerWnd window;
    window.Create(64, 64);
    window.ClearDC(0x00405060);
    auto pixels = [&window] {
        const uint32_t* p = window.canvas->pixels;
        return std::vector<uint32_t>(p, p + window.canvas->width * window.canvas->height);
    };
    const std::vector<uint32_t> before = pixels();
    struct Case {
        int robe;
        bool asQuad;
    };
    // 0 and below: no robe; 7: a robe number no loaded file answers.
    for (const Case& c : {Case{0, false}, Case{-3, true}, Case{7, false}, Case{7, true}}) {
        window.DrawRobe(1, 0, c.robe, 20, 40, c.asQuad, 0, 0);
        EXPECT_EQ(pixels(), before) << c.robe << (c.asQuad ? " quad" : " canvas");
        EXPECT_TRUE(window.directPrims.empty()) << c.robe;
    }
}

}  // namespace selchar_robe_test
