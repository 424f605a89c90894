/*
 * Reads the folders and the HTML page of the image suite for the tests, going to disk again on
 * each call. The page is scanned once from top to bottom, and PNG names are held back until the
 * .bmp they belong to turns up.
 */
#include "bmpsuite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace kivo::bmp::testing {

std::string bmpsuite_dir() {
    return KIVO_BMPSUITE_DIR;
}

std::vector<std::string> bmp_files(const std::string& folder) {
    std::vector<std::string> files;
    // With an error code the iterator does not throw on opening: a folder that cannot be opened
    // gives an end iterator and so an empty list.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(bmpsuite_dir() + "/" + folder, error))
        if (entry.path().extension() == ".bmp") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::map<std::string, std::vector<std::string>> reference_renderings() {
    std::ifstream page(bmpsuite_dir() + "/reference/bmpsuite.html");
    std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    static const std::regex image(R"re(<img[^>]*\bsrc="([^"]+)")re");
    std::map<std::string, std::vector<std::string>> references;
    std::vector<std::string> pending;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), image);
         it != std::sregex_iterator(); ++it) {
        std::string source = (*it)[1];
        if (source.ends_with(".png")) {
            pending.push_back(source);
        } else if (source.starts_with("../") && source.ends_with(".bmp")) {
            // PNGs a.png and b.png followed by ../g/x.bmp give references["g/x.bmp"] = {a.png,
            // b.png}. Clearing here, and at any other image, keeps one row's PNGs out of the next.
            if (!pending.empty()) references[source.substr(3)] = pending;
            pending.clear();
        } else {
            pending.clear();
        }
    }
    return references;
}

std::string test_name(const std::string& file) {
    std::string name = file.substr(0, file.rfind('.'));
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kivo::bmp::testing
