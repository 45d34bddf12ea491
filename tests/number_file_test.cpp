#include "number_file.hpp"
#include "scratch_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace {

#ifdef _WIN32
const std::string lineEnd = "\r\n";
#else
const std::string lineEnd = "\n";
#endif

// The numbers the writer must accept after srand(seed): each of the
// generator's values in turn, mapped into the range as a run's draw is, and
// dropped where it repeats an accepted one. Also says how many were dropped
// for a single number at most: more than one means that a redraw was itself
// a repeat.
std::vector<int> acceptedNumbers(unsigned int seed, int& rejectedInARow)
{
    std::srand(seed);
    std::vector<int> accepted;
    rejectedInARow = 0;
    int rejected = 0;
    while (accepted.size() < static_cast<std::size_t>(drawSize)) {
        const int candidate = std::rand() % numberRange + lowestNumber;
        if (std::find(accepted.begin(), accepted.end(), candidate) != accepted.end()) {
            rejectedInARow = std::max(rejectedInARow, ++rejected);
        } else {
            accepted.push_back(candidate);
            rejected = 0;
        }
    }
    return accepted;
}

// The file the writer must leave for these numbers.
std::string numbersFileOf(const std::vector<int>& numbers)
{
    std::string content;
    for (int number : numbers) {
        content += std::to_string(number) + lineEnd;
    }
    return content;
}

// The table with a guard on either side, so that a write past either end of
// it shows up as a changed guard.
struct GuardedTable {
    std::int32_t before[numberRange];
    FrequencyTable table;
    std::int32_t after[numberRange];
};

constexpr std::int32_t guardValue = -7;

GuardedTable filledTable()
{
    GuardedTable guarded{};
    for (int k = 0; k < numberRange; ++k) {
        guarded.before[k] = guardValue;
        guarded.after[k] = guardValue;
    }
    fillFrequencyTable(guarded.table);
    return guarded;
}

} // namespace

TEST(IsNumberUsed, LooksOnlyAtTheEntriesBeforeTheCount)
{
    // Each array holds `size` entries, of which the first `count` are
    // looked at, so a read past the array is caught by the address
    // sanitizer build; what stands at and after the count must not matter.
    struct Case {
        std::vector<std::int32_t> entries;
        int count = 0;
        std::int32_t value = 0;
        bool expected = false;
    };
    const Case cases[] = {
        {{7}, 1, 7, true},
        {{7}, 1, 8, false},
        {{3, 9, 27}, 3, 3, true},
        {{3, 9, 27}, 3, 27, true},
        {{3, 9, 27}, 3, 10, false},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 10, true},
        {{4, 5, 6, 6, 6}, 3, 6, true},
        {{4, 5, 6, 6, 6}, 2, 6, false},
        {{4, 5, 6, 6, 6}, 0, 4, false},
        {{}, 0, 4, false},
        {{}, -1, 4, false},
    };
    for (const Case& c : cases) {
        const std::int32_t* entries = c.entries.empty() ? nullptr : c.entries.data();
        EXPECT_EQ(isNumberUsed(entries, c.count, c.value), c.expected)
            << "value " << c.value << " among the first " << c.count << " of " << c.entries.size()
            << " entries";
    }
}

class WriteNumbersFile : public ScratchFolder {};

TEST_F(WriteNumbersFile, StoresTheGeneratorsNumbersInOrderWithoutRepeats)
{
    // Pick a seed whose sequence repeats a number, and then repeats one
    // again in the redraw, so the test also shows that a number is drawn
    // again until it is new rather than written.
    unsigned int seed = 1;
    int rejected = 0;
    std::vector<int> expected = acceptedNumbers(seed, rejected);
    while (rejected < 2) {
        expected = acceptedNumbers(++seed, rejected);
    }

    std::srand(seed);
    ASSERT_TRUE(writeNumbersFile());
    EXPECT_EQ(readBytes(numbersFileName), numbersFileOf(expected)) << "seed " << seed;
    // Whatever the generator gave, the file holds ten distinct numbers of
    // the range.
    std::istringstream written(readBytes(numbersFileName));
    std::vector<int> sorted{std::istream_iterator<int>(written), std::istream_iterator<int>()};
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), static_cast<std::size_t>(drawSize));
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_GE(sorted.front(), lowestNumber);
    EXPECT_LE(sorted.back(), highestNumber);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(complaint(), "");

    // The generator has moved on exactly as far as the draws took it.
    int ignored = 0;
    acceptedNumbers(seed, ignored);
    const int next = std::rand();
    std::srand(seed);
    ASSERT_TRUE(writeNumbersFile());
    EXPECT_EQ(std::rand(), next);
}

TEST_F(WriteNumbersFile, ReplacesAnyEarlierFileWhole)
{
    int rejected = 0;
    const std::string expected = numbersFileOf(acceptedNumbers(42, rejected));
    for (const std::string& earlier : {std::string(), std::string("x"), std::string(100000, '7')}) {
        writeBytes(numbersFileName, earlier);
        std::srand(42);
        ASSERT_TRUE(writeNumbersFile());
        EXPECT_EQ(readBytes(numbersFileName), expected) << "earlier file of " << earlier.size() << " bytes";
    }
}

TEST_F(WriteNumbersFile, FollowsALinkToARegularFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    writeBytes("elsewhere.txt", "old\n");
    std::filesystem::create_symlink("elsewhere.txt", numbersFileName);
    std::srand(7);
    ASSERT_TRUE(writeNumbersFile());
    int rejected = 0;
    EXPECT_EQ(readBytes("elsewhere.txt"), numbersFileOf(acceptedNumbers(7, rejected)));
    EXPECT_TRUE(std::filesystem::is_symlink(numbersFileName));
#endif
}

TEST_F(WriteNumbersFile, ReportsAFileThatCannotBeWritten)
{
#ifdef __linux__
    // A file-size limit of 0 fails the first write with its own reason, once
    // the signal that would end the process is ignored, as the program does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_NE(previousHandler, SIG_ERR);
    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit noBytes = previousLimit;
    noBytes.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &noBytes), 0);
    const bool written = writeNumbersFile();
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    EXPECT_NE(std::signal(SIGXFSZ, previousHandler), SIG_ERR);
    EXPECT_FALSE(written);
    EXPECT_EQ(complaint(), "numbers_frequency: cannot write numbers.txt: File too large\n");
    EXPECT_EQ(readBytes(numbersFileName), "");
#else
    GTEST_SKIP() << "needs Linux's file-size limit";
#endif
}

class CountFrequencies : public ScratchFolder {};

TEST_F(CountFrequencies, CountsTheFirstTenNumbersAndNeverWritesOutsideItsRow)
{
    struct Case {
        const char* name = nullptr;
        std::string content;
        bool expected = false;
        std::vector<int> counted; // every number the counts must show, once per count: those before a problem
        std::string complaint;
    };
    const std::string ten = "12\n3\n50\n1\n27\n8\n44\n19\n30\n6\n";
    const std::vector<int> tenCounted = {12, 3, 50, 1, 27, 8, 44, 19, 30, 6};
    const std::string bad = "numbers_frequency: numbers.txt: ";
    const Case cases[] = {
        {"line feeds", ten, true, tenCounted, ""},
        {"carriage return and line feed", "12\r\n3\r\n50\r\n1\r\n27\r\n8\r\n44\r\n19\r\n30\r\n6\r\n", true,
         tenCounted, ""},
        {"no final line end", "12\n3\n50\n1\n27\n8\n44\n19\n30\n6", true, tenCounted, ""},
        {"numbers after the tenth, a repeat among them", ten + "12\n99\nnot a number\n", true, tenCounted,
         ""},
        {"a number twice, as two runs writing at once leave it",
         "5\n1\n2\n3\n4\n6\n49\n8\n49\n5\n",
         false,
         {5, 1, 2, 3, 4, 6, 49, 8},
         bad + "number 9 of 10 repeats 49\n"},
        {"a repeat, then a number out of range",
         "1\n1\n99\n",
         false,
         {1},
         bad + "number 2 of 10 repeats 1\n"},
        {"a plus sign", "+5\n1\n2\n3\n4\n6\n7\n8\n9\n10\n", true, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10}, ""},
        {"empty", "", false, {}, bad + "number 1 of 10 is missing or not a whole number\n"},
        {"nine numbers",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         bad + "number 10 of 10 is missing or not a whole number\n"},
        {"zero",
         "1\n2\n0\n4\n5\n6\n7\n8\n9\n10\n",
         false,
         {1, 2},
         bad + "number 3 of 10 is 0, outside 1 to 50\n"},
        {"above the range, then below it",
         "51\n2\n3\n-4\n5\n6\n7\n8\n9\n10\n",
         false,
         {},
         bad + "number 1 of 10 is 51, outside 1 to 50\n"},
        {"far outside the range",
         "-2147483648\n2147483647\n3\n4\n5\n6\n7\n8\n9\n10\n",
         false,
         {},
         bad + "number 1 of 10 is -2147483648, outside 1 to 50\n"},
        {"text",
         "1\n2\nseven\n4\n5\n6\n7\n8\n9\n10\n",
         false,
         {1, 2},
         bad + "number 3 of 10 is missing or not a whole number\n"},
        {"a number run into text",
         "1\n2x\n3\n4\n5\n6\n7\n8\n9\n10\n",
         false,
         {1, 2},
         bad + "number 3 of 10 is missing or not a whole number\n"},
        {"too large for an integer",
         "1\n99999999999\n3\n4\n5\n6\n7\n8\n9\n10\n",
         false,
         {1},
         bad + "number 2 of 10 is missing or not a whole number\n"},
        {"too large for an integer, at the end of the file",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n99999999999",
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         bad + "number 10 of 10 is missing or not a whole number\n"},
        {"too large even for a long long, at the end of the file",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n99999999999999999999",
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         bad + "number 10 of 10 is missing or not a whole number\n"},
        {"out of range, then text",
         "1\n77\nx\n",
         false,
         {1},
         bad + "number 2 of 10 is 77, outside 1 to 50\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(numbersFileName, c.content);
        GuardedTable guarded = filledTable();
        const std::string before = complaint();

        EXPECT_EQ(countFrequencies(guarded.table), c.expected);

        EXPECT_EQ(complaint().substr(before.size()), c.complaint);
        for (int k = 0; k < numberRange; ++k) {
            const int number = k + 1;
            EXPECT_EQ(guarded.table[0][k], number);
            EXPECT_EQ(guarded.table[1][k], std::count(c.counted.begin(), c.counted.end(), number))
                << "number " << number;
            EXPECT_EQ(guarded.before[k], guardValue);
            EXPECT_EQ(guarded.after[k], guardValue);
        }
    }
    EXPECT_EQ(printed(), "");
}

TEST_F(CountFrequencies, AddsToTheCountsItIsGiven)
{
    writeBytes(numbersFileName, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    GuardedTable guarded = filledTable();
    guarded.table[1][0] = 5;
    ASSERT_TRUE(countFrequencies(guarded.table));
    EXPECT_EQ(guarded.table[1][0], 6);
    EXPECT_EQ(guarded.table[1][10], 0);
}

TEST_F(CountFrequencies, ReportsAMissingFile)
{
    GuardedTable guarded = filledTable();
    EXPECT_FALSE(countFrequencies(guarded.table));
    EXPECT_EQ(complaint(), "numbers_frequency: cannot read numbers.txt: No such file or directory\n");
    for (int k = 0; k < numberRange; ++k) {
        EXPECT_EQ(guarded.table[1][k], 0);
    }
}

TEST_F(CountFrequencies, ReadsBackWhatTheWriterWrote)
{
    std::srand(2026);
    ASSERT_TRUE(writeNumbersFile());
    GuardedTable guarded = filledTable();
    ASSERT_TRUE(countFrequencies(guarded.table));

    int rejected = 0;
    const std::vector<int> written = acceptedNumbers(2026, rejected);
    int total = 0;
    for (int k = 0; k < numberRange; ++k) {
        const bool inFile = std::find(written.begin(), written.end(), k + 1) != written.end();
        EXPECT_EQ(guarded.table[1][k], inFile ? 1 : 0) << "number " << k + 1;
        total += guarded.table[1][k];
    }
    EXPECT_EQ(total, drawSize);
}

// Whatever stands in the file's place that is no regular file (a folder, or
// a link to a device, which would swallow the numbers) is reported, and left
// as it was, by the writer and by the counter alike.
class NoRegularFile : public ScratchFolder {};

TEST_F(NoRegularFile, IsLeftAsItWasAndReported)
{
    struct Case {
        const char* name = nullptr;
        void (*make)() = nullptr;
    };
    const Case cases[] = {
        {"a folder", [] { std::filesystem::create_directory(numbersFileName); }},
#ifndef _WIN32
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/null", numbersFileName); }},
#endif
    };
    for (const Case& c : cases) {
        for (const bool writer : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (writer ? ", writer" : ", counter"));
            std::filesystem::remove(numbersFileName);
            c.make();
            const std::filesystem::file_type before = std::filesystem::symlink_status(numbersFileName).type();
            const std::string earlier = complaint();
            GuardedTable guarded = filledTable();

            EXPECT_FALSE(writer ? writeNumbersFile() : countFrequencies(guarded.table));

            EXPECT_EQ(complaint().substr(earlier.size()), std::string("numbers_frequency: cannot ")
                                                              + (writer ? "write" : "read")
                                                              + " numbers.txt: not a regular file\n");
            EXPECT_EQ(std::filesystem::symlink_status(numbersFileName).type(), before);
            EXPECT_EQ(std::count(std::begin(guarded.table[1]), std::end(guarded.table[1]), 0), numberRange);
        }
    }
}

// A name that leads nowhere, here a link to itself, is no file of any type:
// the system's own reason is given, by the writer and the counter alike.
TEST_F(NoRegularFile, ANameThatLeadsNowhereGivesTheSystemsReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    std::filesystem::create_symlink(numbersFileName, numbersFileName);
    GuardedTable guarded = filledTable();
    EXPECT_FALSE(writeNumbersFile());
    EXPECT_FALSE(countFrequencies(guarded.table));
    EXPECT_EQ(complaint(), "numbers_frequency: cannot write numbers.txt: Too many levels of symbolic links\n"
                           "numbers_frequency: cannot read numbers.txt: Too many levels of symbolic links\n");
    EXPECT_TRUE(std::filesystem::is_symlink(numbersFileName));
    EXPECT_EQ(std::count(std::begin(guarded.table[1]), std::end(guarded.table[1]), 0), numberRange);
#endif
}
