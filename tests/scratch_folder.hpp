#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

// Runs each test in a fresh, empty working folder and captures what the code
// under test prints, so tests see only their own files and output.
class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        std::random_device seed;
        do {
            folder_ = fs::temp_directory_path() / ("numbers_frequency_test_" + std::to_string(seed()));
        } while (!fs::create_directory(folder_));
        previous_ = fs::current_path();
        fs::current_path(folder_);
        oldOut_ = std::cout.rdbuf(out_.rdbuf());
        oldErr_ = std::cerr.rdbuf(err_.rdbuf());
    }

    void TearDown() override
    {
        std::cout.rdbuf(oldOut_);
        std::cerr.rdbuf(oldErr_);
        std::cout.clear();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string printed() const { return out_.str(); }
    std::string complaint() const { return err_.str(); }

  private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    std::ostringstream out_;
    std::ostringstream err_;
    std::streambuf* oldOut_ = nullptr;
    std::streambuf* oldErr_ = nullptr;
};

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
