// The working-directory rule of start-up: a program started in its build folder (a last
// path component of DEBUG or RELEASE, in any case) moves to the folder above it.
#pragma once

namespace kivo::framework {

// Moves to the parent of a DEBUG or RELEASE folder and makes that path the title the main
// window will be created with. A current directory that does not fit the rule's 255-byte
// buffer is left alone.
void ApplyWorkingDirectoryRule();

} // namespace kivo::framework
