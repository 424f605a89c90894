// GDI objects deleted while the process exits: a static object made before the GDI's first
// use (as a program's application object is) deletes the bitmap it holds from its
// destructor, after the statics made later are gone, and the process still ends cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gdi.h"

namespace {

struct HoldsABitmap {
    HBITMAP bitmap = nullptr;
    ~HoldsABitmap() {
        if (bitmap && DeleteObject(bitmap)) std::fputs("bitmap deleted\n", stderr);
    }
};

HoldsABitmap holder;

TEST(Exit, AStaticObjectDeletesItsBitmapAsTheProcessEnds) {
    EXPECT_EXIT(
        {
            holder.bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
            if (!holder.bitmap) std::exit(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "bitmap deleted");
}

} // namespace
