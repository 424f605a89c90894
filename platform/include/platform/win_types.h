// The platform's basic types, as programs written for the framework spell them.
//
// What we implement: the integer, handle, geometry and color types shared by every
// area of the platform (window system, GDI, kernel services, DirectDraw, joystick).
// How we differ: the widths are those of the system the programs were written for
// (LONG and DWORD are 32 bits, WPARAM, LPARAM and LRESULT pointer-sized), spelled with
// <cstdint> types so that they hold on Linux, where `long` is 64 bits. Handles are
// opaque pointer types; their values come from the platform's handle tables and are
// never addresses.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using WCHAR = char16_t;
using BOOL = std::int32_t;
using HRESULT = std::int32_t;
using ATOM = WORD;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

#define KIVO_DECLARE_HANDLE(name)                                                                  \
    struct name##__;                                                                               \
    using name = name##__*

KIVO_DECLARE_HANDLE(HWND);
KIVO_DECLARE_HANDLE(HINSTANCE);
KIVO_DECLARE_HANDLE(HMENU);
KIVO_DECLARE_HANDLE(HICON);
KIVO_DECLARE_HANDLE(HCURSOR);
KIVO_DECLARE_HANDLE(HDC);
KIVO_DECLARE_HANDLE(HBITMAP);
KIVO_DECLARE_HANDLE(HBRUSH);
KIVO_DECLARE_HANDLE(HPEN);
KIVO_DECLARE_HANDLE(HFONT);
KIVO_DECLARE_HANDLE(HRGN);
KIVO_DECLARE_HANDLE(HPALETTE);
using HANDLE = void*;
// Any GDI object handle (bitmap, pen, brush, font, palette) passes where an HGDIOBJ is
// asked for, as programs written for the platform expect (DeleteObject(bitmap)).
using HGDIOBJ = void*;
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;

#undef KIVO_DECLARE_HANDLE

// Resource identifiers given as numbers travel in the low word of a text pointer.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

constexpr WORD LOWORD(DWORD_PTR value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD_PTR value) {
    return static_cast<BYTE>(value & 0xFF);
}
// The packing helpers take any integer and keep its low 16 (or 8) bits, as the platform's
// own macros do, so that a negative coordinate packs into its two's-complement word.
template <std::integral Low, std::integral High> constexpr LONG MAKELONG(Low low, High high) {
    return static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(low)) |
                             (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
template <std::integral Low, std::integral High> constexpr WPARAM MAKEWPARAM(Low low, High high) {
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
template <std::integral Low, std::integral High> constexpr LPARAM MAKELPARAM(Low low, High high) {
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}

// Colors: red in the low byte, blue in the third.
template <std::integral Red, std::integral Green, std::integral Blue>
constexpr COLORREF RGB(Red r, Green g, Blue b) {
    return static_cast<COLORREF>(static_cast<BYTE>(r)) |
           (static_cast<COLORREF>(static_cast<BYTE>(g)) << 8) |
           (static_cast<COLORREF>(static_cast<BYTE>(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Rectangles exclude their right and bottom edges.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
using LPGUID = GUID*;
using IUnknown = void;

constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Calling conventions of the original system mean nothing here.
#define WINAPI
#define CALLBACK
#define APIENTRY
