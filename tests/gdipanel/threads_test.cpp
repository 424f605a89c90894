// Drawing on several threads: two threads drawing into two memory contexts at once, each
// reading its own back through the panel; and the panel reading a context while another
// thread draws into it, which sees whole fills only.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "panel_test_support.h"
#include "testing/gdi_panel.h"

namespace {

using namespace kivo::panel;

struct Outcome {
    int rounds_right = 0;
    bool text_drawn = false;
};

void draw_rounds(COLORREF base, Outcome& outcome) {
    kivo::test::DibContext dib(64, 32, 32);
    if (!dib.ok()) return;
    SetBkMode(dib.dc(), TRANSPARENT);
    SetTextColor(dib.dc(), RGB(0, 0, 0));
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const COLORREF color = base + static_cast<COLORREF>(round);
        RECT all{0, 0, 64, 32};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dib.dc(), &all, brush);
        DeleteObject(brush);
        TextOutA(dib.dc(), 2, 2, "Kivo", 4);
        auto image = read_dc(dib.dc());
        if (!image) continue;
        // The far corner keeps the fill; somewhere near the text is dark.
        if (image->at(63, 31).colorref() == color) ++outcome.rounds_right;
        for (int y = 0; y < 20 && !outcome.text_drawn; ++y)
            for (int x = 0; x < 40; ++x)
                if (image->at(x, y).colorref() == RGB(0, 0, 0)) outcome.text_drawn = true;
    }
}

TEST(ConcurrentDrawing, TwoThreadsTwoMemoryContexts) {
    Outcome first, second;
    std::thread a(draw_rounds, RGB(0, 100, 200), std::ref(first));
    std::thread b(draw_rounds, RGB(0, 200, 100), std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first.rounds_right, 40);
    EXPECT_EQ(second.rounds_right, 40);
    EXPECT_TRUE(first.text_drawn);
    EXPECT_TRUE(second.text_drawn);
}

TEST(ConcurrentDrawing, ReadingAContextWhileAnotherThreadFillsIt) {
    kivo::test::DibContext dib(64, 64, 16);
    ASSERT_TRUE(dib.ok());
    std::atomic<bool> done{false};
    std::thread drawer([&] {
        for (int round = 0; round < 200; ++round) {
            RECT all{0, 0, 64, 64};
            HBRUSH brush = CreateSolidBrush(round % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
            FillRect(dib.dc(), &all, brush);
            DeleteObject(brush);
        }
        done = true;
    });
    int torn = 0, reads = 0;
    while (!done || reads == 0) {
        auto image = read_dc(dib.dc());
        ASSERT_TRUE(image);
        ++reads;
        for (const Rgba& pixel : image->pixels)
            if (pixel != image->pixels.front()) {
                ++torn;
                break;
            }
    }
    drawer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

} // namespace
