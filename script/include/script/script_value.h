// The script value: the one variable type of a script. A value holds an integer, a text and
// an image at once, and a kind that says which of the three it was last made or assigned as.
// Integer and text move together: whatever sets the integer rewrites the text as its decimal
// form, and a value made from a text carries the text's leading number as its integer.
//
// Values belong to the script thread that declares them and take no lock. They are never
// copied, so that two values never own one bitmap; pass them by reference.
//
// How we differ:
// - Add, increment and decrement wrap in two's complement past the 32-bit range, and the
//   smallest integer divided by -1 gives the smallest integer (the quotient wrapped), where
//   the processor would otherwise stop the program.
// - Assigning a value the very bitmap it already holds keeps the bitmap alive.
// - A value made from a null text is an empty text with the integer 0.
#pragma once

#include <cstdint>
#include <string>

#include <platform/windows.h>

// Owns one GDI bitmap: deletes it when given another or when destroyed.
class CBitmapHolder {
  public:
    CBitmapHolder() : m_bitmap(nullptr) {}
    explicit CBitmapHolder(HBITMAP bitmap) : m_bitmap(bitmap) {}
    CBitmapHolder(const CBitmapHolder&) = delete;
    CBitmapHolder& operator=(const CBitmapHolder&) = delete;
    ~CBitmapHolder();

    // Deletes the bitmap held before (unless it is this very one) and keeps `bitmap`.
    void Set(HBITMAP bitmap);
    HBITMAP Get() const { return m_bitmap; }

  private:
    HBITMAP m_bitmap;
};

class CScriptValue {
  public:
    // What the value was last made or assigned as.
    static constexpr int32_t kInteger = 0;
    static constexpr int32_t kText = 1;
    static constexpr int32_t kImage = 2;

    // Empty: integer 0, empty text, no image, kind integer.
    CScriptValue();
    // The integer and its decimal text.
    CScriptValue(int32_t integer); // not explicit: a script writes `CScriptValue v = 5;`
    // The text, copied unchanged, and its leading number (as atoi reads it) as the integer.
    CScriptValue(const char* text); // not explicit: `CScriptValue v = "abc";`
    // Takes the bitmap over: the value deletes it when destroyed or given another.
    explicit CScriptValue(HBITMAP image);

    CScriptValue(const CScriptValue&) = delete;
    CScriptValue& operator=(const CScriptValue&) = delete;
    ~CScriptValue() = default; // the text goes first, then the image

    // Kind integer; the integer and its text. The image stays.
    CScriptValue& operator=(int32_t integer);
    // Kind image; deletes the image held before and takes `image` over. Integer and text stay.
    CScriptValue& operator=(HBITMAP image);

    // integer + n; the value does not change.
    int32_t operator+(int32_t n) const;
    // The integer one up or down (text rewritten); the new integer. A script may write the
    // step before or after the value: both forms step once and give the new integer.
    int32_t operator++();
    int32_t operator--();
    int32_t operator++(int) { return ++*this; }
    int32_t operator--(int) { return --*this; }
    // integer / n truncated towards zero, 0 when n is 0; the value does not change.
    int32_t operator/(int32_t n) const;

    HBITMAP Image() const { return m_image.Get(); }
    int32_t Integer() const { return m_integer; }
    // Never null: an empty text is "".
    const char* Text() const { return m_text.c_str(); }
    int32_t Kind() const { return m_kind; }

  private:
    void SetInteger(int32_t integer);

    CBitmapHolder m_image;
    int32_t m_integer;
    std::string m_text; // code page 932 bytes
    int32_t m_kind;
};
