// The program's resource table: the menus, icons and dialog templates that a program
// would otherwise carry in its resource script, registered by the program itself.
//
// What we implement: registration by name or number (a text, or MAKEINTRESOURCEA(n)), and
// the lookups behind LoadMenuA, LoadIconA(instance, ...) and the dialog functions. A
// program registers its resources before it loads them, typically from a static object's
// constructor in the file that would have been its resource script:
//
//     static const ResourceScript resources([] {
//         RegisterMenuResource(MAKEINTRESOURCEA(100), {{"&File", 0, 0, {{"E&xit", 1001}}}});
//         RegisterIconResource(IDI_APPLICATION);
//     });
//
// What we leave out: bitmaps, strings, accelerators and version resources; language
// variants.
//
// How we differ: the entries are C++ values rather than compiled binary templates. Names
// compare ignoring case, as resource names do. Registering a name again replaces the entry.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

// One item of a menu template: a command (id and MF_ flags such as MF_GRAYED,
// MF_DISABLED, MF_SEPARATOR), or a drop-down when it has items of its own (its id and
// MF_POPUP are then implied). Texts are code page 932.
struct MenuResourceItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuResourceItem> items;
};

// One control of a dialog template; position and size in dialog units.
struct DialogResourceControl {
    std::string class_name; // "BUTTON", "STATIC", ...
    std::string text;
    int id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
};

// A dialog template; position and size in dialog units, the font for DS_SETFONT.
struct DialogResource {
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string caption;
    std::string font_face;
    WORD font_point_size = 0;
    std::vector<DialogResourceControl> controls;
};

// An icon: its size in pixels and, optionally, its XRGB pixels, top row first (an icon
// without pixels is drawn as a plain square).
struct IconResource {
    int width = 32;
    int height = 32;
    std::vector<DWORD> pixels;
};

void RegisterMenuResource(LPCSTR name, std::vector<MenuResourceItem> items);
void RegisterDialogResource(LPCSTR name, DialogResource dialog);
void RegisterIconResource(LPCSTR name, IconResource icon = {});

// The dialog template registered under `name`, or null; the pointer stays valid for the
// life of the process unless the name is registered again.
const DialogResource* FindDialogResource(LPCSTR name);

// Runs `define` once, at construction: a static object of this type registers a file's
// resources before the program starts.
struct ResourceScript {
    explicit ResourceScript(void (*define)()) { define(); }
};
