// The public BMP test images: their folders, and the reference renderings its page pairs with
// each good file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kivo::bmp::testing {

// The suite's root (with g/, b/, reference/), as the build found it.
std::string bmpsuite_dir();

// The .bmp files of one folder ("g", "b" or "q"), sorted; empty when the folder is absent.
std::vector<std::string> bmp_files(const std::string& folder);

// For each good file ("g/pal8.bmp"), the reference PNG files it may look like (more than one
// where the page allows alternatives), from the page's rows: the <img> of one or more PNGs
// followed by the <img> of the file itself.
std::map<std::string, std::vector<std::string>> reference_renderings();

// File names made into test names.
std::string test_name(const std::string& file);

std::vector<unsigned char> read_file(const std::string& path);

} // namespace kivo::bmp::testing
