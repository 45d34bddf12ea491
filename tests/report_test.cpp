#include "report.hpp"
#include "scratch_folder.hpp"

#include <gtest/gtest.h>

#include <streambuf>
#include <string>
#include <vector>

namespace {

// A table with counts of one, two and more digits than a field holds, and
// the lines it must print.
struct SampleTable {
    SampleTable()
    {
        fillFrequencyTable(numbersFrequency);
        // The column is the number less one, so [1][6] is the count of 7 and its row reads "    7
        // 1".
        numbersFrequency[1][6] = 1;
        numbersFrequency[1][9] = 2;
        numbersFrequency[1][49] = 123456;
        lines.emplace_back("NumberFreq.\n");
        for (int number = 1; number <= 50; ++number) {
            std::string row = number < 10 ? "    " : "   ";
            row += std::to_string(number);
            switch (number) {
            case 7: row += "    1"; break;
            case 10: row += "    2"; break;
            // Six digits overflow the field of five, so no space is left and the row reads "
            // 50123456".
            case 50: row += "123456"; break;
            default: row += "    0"; break;
            }
            lines.push_back(row + "\n");
        }
    }

    FrequencyTable numbersFrequency;
    std::vector<std::string> lines;
};

// Keeps what reached it between one flush and the next, so that a test sees
// where the flushes fell.
class FlushRecorder : public std::streambuf {
  public:
    [[nodiscard]] const std::vector<std::string>& flushed() const { return flushed_; }
    [[nodiscard]] const std::string& unflushed() const { return pending_; }

  protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_ += traits_type::to_char_type(c);
        }
        // Returning eof would signal failure and set badbit on the stream, so an eof argument is
        // turned into another value.
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        pending_.append(s, static_cast<std::size_t>(n));
        return n;
    }

    int sync() override
    {
        // An empty text is recorded too, so a second flush after a line adds an entry and breaks
        // the comparison.
        flushed_.push_back(pending_);
        pending_.clear();
        return 0;
    }

  private:
    std::string pending_;
    std::vector<std::string> flushed_;
};

} // namespace

class PrintFrequencyTable : public ScratchFolder {};

TEST_F(PrintFrequencyTable, PrintsTheHeaderAndFiftyRowsInFieldsOfFive)
{
    SampleTable sample;
    printFrequencyTable(sample.numbersFrequency);

    std::string expected;
    for (const std::string& line : sample.lines) {
        expected += line;
    }
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(complaint(), "");
}

TEST_F(PrintFrequencyTable, FlushesEachLineAsItEnds)
{
    SampleTable sample;
    FlushRecorder recorder;
    std::streambuf* const previous = std::cout.rdbuf(&recorder);
    printFrequencyTable(sample.numbersFrequency);
    // std::cout holds only a pointer to the recorder, so the old buffer must be back before the
    // recorder is destroyed.
    std::cout.rdbuf(previous);
    EXPECT_EQ(recorder.flushed(), sample.lines);
    EXPECT_EQ(recorder.unflushed(), "");
}
