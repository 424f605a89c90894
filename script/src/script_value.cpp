// Script values and the bitmap holder.
#include <script/script_value.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Two's complement arithmetic: results past the 32-bit range wrap round.
int32_t Wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

CBitmapHolder::~CBitmapHolder() {
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
}

void CBitmapHolder::Set(HBITMAP bitmap) {
    // Deleting the bitmap about to be kept would leave the holder with a dead handle.
    if (bitmap == m_bitmap) return;
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_bitmap = bitmap;
}

CScriptValue::CScriptValue() : m_integer(0), m_kind(kInteger) {}

CScriptValue::CScriptValue(int32_t integer) : m_integer(0), m_kind(kInteger) {
    SetInteger(integer);
}

CScriptValue::CScriptValue(const char* text)
    : m_integer(text != nullptr ? std::atoi(text) : 0), m_text(text != nullptr ? text : ""),
      m_kind(kText) {}

CScriptValue::CScriptValue(HBITMAP image) : m_image(image), m_integer(0), m_kind(kImage) {}

CScriptValue& CScriptValue::operator=(int32_t integer) {
    m_kind = kInteger;
    SetInteger(integer);
    return *this;
}

CScriptValue& CScriptValue::operator=(HBITMAP image) {
    m_kind = kImage;
    m_image.Set(image);
    return *this;
}

int32_t CScriptValue::operator+(int32_t n) const {
    return Wrapped(int64_t{m_integer} + n);
}

int32_t CScriptValue::operator++() {
    SetInteger(Wrapped(int64_t{m_integer} + 1));
    return m_integer;
}

int32_t CScriptValue::operator--() {
    SetInteger(Wrapped(int64_t{m_integer} - 1));
    return m_integer;
}

int32_t CScriptValue::operator/(int32_t n) const {
    if (n == 0) return 0;
    // The one quotient that does not fit: the division itself would trap.
    if (m_integer == std::numeric_limits<int32_t>::min() && n == -1) return m_integer;
    return m_integer / n;
}

void CScriptValue::SetInteger(int32_t integer) {
    char decimal[12]; // "-2147483648" and its terminator
    std::snprintf(decimal, sizeof decimal, "%d", integer);
    m_integer = integer;
    m_text = decimal;
}
