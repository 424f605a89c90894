#include "working_directory.h"

#include <cstring>

#include <framework/system.h>

namespace kivo::framework {
namespace {

constexpr DWORD kDirectoryLength = 255;
constexpr char kSeparator = '/';

} // namespace

void ApplyWorkingDirectoryRule() {
    char directory[kDirectoryLength + 1];
    const DWORD length = GetCurrentDirectoryA(kDirectoryLength, directory);
    // 0 is a failure; a length of the buffer's size or more is the size the path needs.
    if (length == 0 || length >= kDirectoryLength) return;
    char* separator = std::strrchr(directory, kSeparator);
    if (separator == nullptr) return;
    char* component = separator + 1;
    for (char* c = component; *c != '\0'; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    if (std::strcmp(component, "DEBUG") != 0 && std::strcmp(component, "RELEASE") != 0) return;
    // The parent of a folder at the root is the root itself.
    if (separator == directory)
        component[0] = '\0';
    else
        separator[0] = '\0';
    SetCurrentDirectoryA(directory);
    CSystem::SetTitle(directory);
}

} // namespace kivo::framework
