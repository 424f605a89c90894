// Script values: the construction forms and operations with their edge cases, the decimal
// text invariant, the ownership of images, and the arithmetic at the 32-bit limits.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <script/script_value.h>
#include <testing/live_objects.h>

namespace {

// Checks a value's integer, text and kind through one shared helper, and follows bitmaps by their
// handles and by the count of GDI objects. The image tests take the count first, then create
// bitmaps and hand them to a value; where the destructor is under test, an inner scope ends the
// value before they look again. Handing a bitmap over passes its ownership, so a test deletes only
// a bitmap that it never gave to a value.
HBITMAP MakeBitmap() {
    return CreateBitmap(4, 4, 1, 32, nullptr);
}

// Whether the platform still knows the bitmap.
bool Alive(HBITMAP bitmap) {
    // Without a buffer GetObjectA returns the size that the bitmap's description needs, and zero
    // for a handle that names no object.
    return GetObjectA(bitmap, 0, nullptr) != 0;
}

// How many GDI objects the program holds.
std::size_t GdiObjects() {
    return kivo::panel::live_objects().gdi_objects;
}

void ExpectValue(const CScriptValue& value, int32_t integer, const std::string& text,
                 int32_t kind) {
    EXPECT_EQ(value.Integer(), integer);
    // Building a std::string from a null pointer is undefined, so this check must stop the helper
    // first. It leaves only the helper; the calling test carries on.
    ASSERT_NE(value.Text(), nullptr);
    EXPECT_EQ(std::string(value.Text()), text);
    EXPECT_EQ(value.Kind(), kind);
}

TEST(ScriptValue, TextConstructionCarriesTheLeadingNumberAsAtoiReadsIt) {
    struct Case {
        const char* text;
        int32_t integer;
    };
    // Reading skips white space, takes one sign and stops at the first character that is no digit:
    // "  -42x" gives -42, but "- 5" gives 0 because a space follows the sign.
    const Case cases[] = {
        {"abcd", 0},
        {"12ab", 12},
        {"", 0},
        {"  -42x", -42},
        {"+7", 7},
        {"- 5", 0},
        {"0012", 12},
        {"\t\n9", 9},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"\x83\x58\x83\x52\x83\x41", 0}, // "スコア"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CScriptValue value(c.text);
        // The text stays as written: "0012" carries 12 and still reads "0012".
        ExpectValue(value, c.integer, c.text, CScriptValue::kText);
        EXPECT_EQ(value.Image(), nullptr);
    }
}

TEST(ScriptValue, EveryFormStartsWithTheFieldsOfItsTableAndANeverNullText) {
    CScriptValue empty;
    // The kind is integer, yet the text is empty and not "0".
    ExpectValue(empty, 0, "", CScriptValue::kInteger);
    EXPECT_EQ(empty.Image(), nullptr);
    CScriptValue negative(-305);
    ExpectValue(negative, -305, "-305", CScriptValue::kInteger);
    // INT_MIN has no positive counterpart in 32 bits, so a conversion that negates first would
    // fail here.
    CScriptValue smallest(INT_MIN);
    ExpectValue(smallest, INT_MIN, "-2147483648", CScriptValue::kInteger);
    HBITMAP bitmap = MakeBitmap();
    CScriptValue image(bitmap);
    ExpectValue(image, 0, "", CScriptValue::kImage);
    EXPECT_EQ(image.Image(), bitmap);
    // A null text is the empty text, not a crash.
    CScriptValue none(static_cast<const char*>(nullptr));
    ExpectValue(none, 0, "", CScriptValue::kText);
}

TEST(ScriptValue, IntegerOperationsKeepTheTextTheDecimalOfTheInteger) {
    CScriptValue value(9);
    EXPECT_EQ(++value, 10);
    ExpectValue(value, 10, "10", CScriptValue::kInteger);
    CScriptValue zero(0);
    EXPECT_EQ(--zero, -1);
    ExpectValue(zero, -1, "-1", CScriptValue::kInteger);
    // A text value becomes an integer value by increment: its text is rewritten.
    CScriptValue text("41 stars");
    // The step starts from the 41 read at construction, and " stars" is lost.
    EXPECT_EQ(++text, 42);
    EXPECT_EQ(std::string(text.Text()), "42");
    text = -8;
    ExpectValue(text, -8, "-8", CScriptValue::kInteger);
}

TEST(ScriptValue, AddAndDivideLeaveTheValueAsItWas) {
    struct Case {
        int32_t integer, n, sum, quotient;
    };
    // Quotients truncate toward zero, so -7 / 2 is -3 and not -4, and a divisor of zero gives 0.
    // The last row is the neighbour of the wrapping one: negating INT_MIN + 1 just fits as
    // INT_MAX.
    const Case cases[] = {
        {7, 2, 9, 3},
        {-7, 2, -5, -3},
        {7, -2, 5, -3},
        {7, 0, 7, 0},
        {0, 0, 0, 0},
        {INT_MIN, 0, INT_MIN, 0},
        {INT_MAX, 1, INT_MIN, INT_MAX},  // the sum wraps
        {INT_MIN, -1, INT_MAX, INT_MIN}, // so does the one quotient that does not fit
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {INT_MIN + 1, -1, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.integer << " and " << c.n);
        CScriptValue value(c.integer);
        EXPECT_EQ(value + c.n, c.sum);
        EXPECT_EQ(value / c.n, c.quotient);
        ExpectValue(value, c.integer, std::to_string(c.integer), CScriptValue::kInteger);
    }
}

// Written after the value, a step is the same step: once, giving the new integer.
TEST(ScriptValue, StepsWrittenAfterTheValueStepOnceAndGiveTheNewInteger) {
    CScriptValue value(9);
    // A built-in postfix step would give the old 9, so a caller who needs the old number has to
    // read it first.
    EXPECT_EQ(value++, 10);
    ExpectValue(value, 10, "10", CScriptValue::kInteger);
    EXPECT_EQ(value--, 9);
    EXPECT_EQ(value--, 8);
    ExpectValue(value, 8, "8", CScriptValue::kInteger);
    CScriptValue text("41 stars");
    EXPECT_EQ(text++, 42);
    EXPECT_EQ(std::string(text.Text()), "42");
}

TEST(ScriptValue, IncrementAndDecrementWrapAtTheLimits) {
    CScriptValue largest(INT_MAX);
    // C++ leaves signed overflow undefined, so the wrap is a promise of the operator and not of a
    // plain ++ on an int32_t.
    EXPECT_EQ(++largest, INT_MIN);
    EXPECT_EQ(std::string(largest.Text()), "-2147483648");
    EXPECT_EQ(--largest, INT_MAX);
    EXPECT_EQ(std::string(largest.Text()), "2147483647");
}

TEST(ScriptValueImage, AnIntegerAssignedOverAnImageLeavesTheImageOwnedAndInPlace) {
    const std::size_t before = GdiObjects();
    HBITMAP bitmap = MakeBitmap();
    {
        CScriptValue value(bitmap);
        value = 5;
        ExpectValue(value, 5, "5", CScriptValue::kInteger);
        EXPECT_EQ(value.Image(), bitmap);
        EXPECT_EQ(GdiObjects(), before + 1);
    }
    // The value was of integer kind when it went, so the destructor must go by the handle held and
    // not by the kind.
    EXPECT_FALSE(Alive(bitmap));
    EXPECT_EQ(GdiObjects(), before);
}

TEST(ScriptValueImage, ASecondImageDeletesTheFirstAtOnceAndKeepsIntegerAndText) {
    const std::size_t before = GdiObjects();
    // The bystander is never given to a value; it shows that only the replaced bitmap is deleted.
    HBITMAP first = MakeBitmap(), second = MakeBitmap(), bystander = MakeBitmap();
    {
        CScriptValue value(12);
        value = first;
        ExpectValue(value, 12, "12", CScriptValue::kImage);
        value = second;
        EXPECT_FALSE(Alive(first));
        EXPECT_TRUE(Alive(second));
        // Three bitmaps were made and the first is gone, which leaves the second and the
        // bystander.
        EXPECT_EQ(GdiObjects(), before + 2);
        EXPECT_EQ(value.Image(), second);
        ExpectValue(value, 12, "12", CScriptValue::kImage);
    }
    EXPECT_FALSE(Alive(second));
    EXPECT_TRUE(Alive(bystander));
    EXPECT_EQ(GdiObjects(), before + 1);
    DeleteObject(bystander);
}

TEST(ScriptValueImage, AssigningTheImageAlreadyHeldKeepsItAlive) {
    const std::size_t before = GdiObjects();
    HBITMAP bitmap = MakeBitmap();
    {
        CScriptValue value(bitmap);
        // Deleting the old image without comparing handles would leave the value holding a dead
        // one.
        value = bitmap;
        EXPECT_EQ(GdiObjects(), before + 1);
        BITMAP described{};
        // The count alone does not tell whether the held handle still works, so the bitmap is
        // described through it.
        EXPECT_EQ(GetObjectA(value.Image(), sizeof described, &described),
                  static_cast<int>(sizeof described));
        EXPECT_EQ(described.bmWidth, 4);
    }
    EXPECT_FALSE(Alive(bitmap));
    EXPECT_EQ(GdiObjects(), before);
}

TEST(ScriptValueImage, AnEmptyImageAssignedDeletesTheOldOneAndLeavesNone) {
    const std::size_t before = GdiObjects();
    HBITMAP bitmap = MakeBitmap();
    CScriptValue value(bitmap);
    // The cast picks the image form of assignment, since a null could also stand for a text.
    value = static_cast<HBITMAP>(nullptr);
    EXPECT_FALSE(Alive(bitmap));
    EXPECT_EQ(GdiObjects(), before);
    EXPECT_EQ(value.Image(), nullptr);
    // An image kind therefore does not promise an image: the handle can be null.
    EXPECT_EQ(value.Kind(), CScriptValue::kImage);
}

TEST(ScriptValueImage, AnArrayOfValuesDeletesEachElementsImageWhenItGoes) {
    const std::size_t before = GdiObjects();
    HBITMAP frames[2] = {MakeBitmap(), MakeBitmap()};
    {
        // Eight of the ten elements never get an image, so destruction must also cope with an
        // empty one.
        CScriptValue images[10];
        images[0] = frames[0];
        images[1] = frames[1];
        EXPECT_EQ(GdiObjects(), before + 2);
    }
    // The array still has the handle values, which by now serve only to ask whether the bitmaps
    // exist.
    EXPECT_FALSE(Alive(frames[0]));
    EXPECT_FALSE(Alive(frames[1]));
    EXPECT_EQ(GdiObjects(), before);
}

} // namespace
