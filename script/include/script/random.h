// The script's random numbers: one process-wide generator, never reseeded, so that every run
// draws the same sequence. It belongs to the script thread; nothing is locked.
#pragma once

#include <cstdint>

// A number from 0 to n − 1; 0 without touching the generator when n is 0 or less.
int32_t Random(int32_t n);
