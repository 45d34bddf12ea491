#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// Makes a new, empty folder under the system's temporary folder. The random
// part of its name keeps tests and fuzzers running side by side apart.
inline std::filesystem::path makeScratchFolder(const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::random_device seed;
    fs::path folder;
    do {
        folder = fs::temp_directory_path() / (prefix + std::to_string(seed()));
    } while (!fs::create_directory(folder));
    return folder;
}

// Files are read and written in binary so that line ends are seen as they are.
inline std::string readBytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& name, const std::string& content)
{
    std::ofstream file(name, std::ios::binary);
    file << content;
}
