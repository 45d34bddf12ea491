/*
 * Checks the exact lines reportFailure writes for error numbers with a system reason and for 0,
 * and that nothing reaches standard output.
 */
#include "failure_message.hpp"
#include "scratch_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

class ReportFailure : public ScratchFolder {};

TEST_F(ReportFailure, NamesTheProgramAndAddsTheSystemsReason)
{
    struct Case {
        std::string what;
        int errorNumber = 0;
        std::string expected;
    };
    const Case cases[] = {
        {"cannot write numbers.txt", ENOSPC,
         "numbers_frequency: cannot write numbers.txt: No space left on device\n"},
        {"cannot read numbers.txt", ENOENT,
         "numbers_frequency: cannot read numbers.txt: No such file or directory\n"},
        {"numbers.txt: number 2 of 10 is 51, outside 1 to 50", 0,
         "numbers_frequency: numbers.txt: number 2 of 10 is 51, outside 1 to 50\n"},
    };
    // The messages are gathered and compared as one text, so a missing line end or a wrong order
    // fails too.
    std::string expected;
    for (const Case& c : cases) {
        reportFailure(c.what, c.errorNumber);
        expected += c.expected;
    }
    EXPECT_EQ(complaint(), expected);
    EXPECT_EQ(printed(), "");
}
