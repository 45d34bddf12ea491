#pragma once

#include "scratch_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

// Runs each test in a fresh, empty working folder and captures what the code
// under test prints, so tests see only their own files and output.
class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder_ = makeScratchFolder("numbers_frequency_test_");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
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
