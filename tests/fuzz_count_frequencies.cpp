// libFuzzer target: whatever numbers.txt holds, the counter stays inside its
// row, counts exactly the sound numbers before the first problem, and
// succeeds only on a file that really starts with ten distinct numbers from
// 1 to 50.
#include "number_file.hpp"
#include "scratch_files.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the ten numbers the way formatted input does, independently of it:
// white space, an optional sign, decimal digits that must fit an int32.
// Counts them up to the first that is missing, out of range or repeated;
// returns true if there was none.
bool expectedCounts(const std::string& content, int (&counts)[numberRange])
{
    std::size_t at = 0;
    for (int i = 0; i < drawSize; ++i) {
        while (at < content.size() && isSpace(content[at])) {
            ++at;
        }
        bool negative = false;
        if (at < content.size() && (content[at] == '+' || content[at] == '-')) {
            negative = content[at] == '-';
            ++at;
        }
        // Beyond the magnitude of int32's minimum the exact value no longer
        // matters, so it is capped there to stay clear of overflow.
        constexpr std::int64_t limit = std::int64_t{1} << 31;
        const std::size_t digitsStart = at;
        std::int64_t magnitude = 0;
        while (at < content.size() && content[at] >= '0' && content[at] <= '9') {
            magnitude = std::min(limit + 1, magnitude * 10 + (content[at] - '0'));
            ++at;
        }
        if (at == digitsStart || magnitude > (negative ? limit : limit - 1)) {
            return false;
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < lowestNumber || value > highestNumber || counts[value - lowestNumber] > 0) {
            return false;
        }
        ++counts[value - lowestNumber];
    }
    return true;
}

void require(bool condition, const char* what)
{
    if (!condition) {
        std::cout << "broken: " << what << std::endl;
        std::abort();
    }
}

struct FuzzWorkFolder {
    FuzzWorkFolder() : folder(makeScratchFolder("numbers_frequency_fuzz_"))
    {
        std::filesystem::current_path(folder);
        // The counter explains every bad file on standard error; here that
        // would only bury the fuzzer's own report.
        std::cerr.rdbuf(discarded.rdbuf());
    }
    ~FuzzWorkFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    FuzzWorkFolder(const FuzzWorkFolder&) = delete;
    FuzzWorkFolder& operator=(const FuzzWorkFolder&) = delete;

    std::filesystem::path folder;
    std::ostringstream discarded;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorkFolder scratch;
    const std::string content(reinterpret_cast<const char*>(data), size);
    writeBytes(numbersFileName, content);
    scratch.discarded.str({});

    FrequencyTable numbersFrequency;
    fillFrequencyTable(numbersFrequency);
    const bool counted = countFrequencies(numbersFrequency);

    int total = 0;
    for (int k = 0; k < numberRange; ++k) {
        require(numbersFrequency[0][k] == k + lowestNumber, "row 0 changed");
        require(numbersFrequency[1][k] >= 0 && numbersFrequency[1][k] <= drawSize, "a count outside 0 to 10");
        total += numbersFrequency[1][k];
    }
    require(total <= drawSize, "more than ten numbers counted");

    int counts[numberRange] = {};
    const bool valid = expectedCounts(content, counts);
    require(counted == valid, "result disagrees with the file");
    require(!valid || total == drawSize, "a valid file without ten counts");
    for (int k = 0; k < numberRange; ++k) {
        require(numbersFrequency[1][k] == counts[k], "counts disagree with the file");
    }
    return 0;
}
