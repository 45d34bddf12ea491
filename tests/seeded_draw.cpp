#include "number_file.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

// For each second of calendar time given, seeds the generator as a run
// started in that second does, writes numbers.txt in the working folder as
// the run does, and prints its numbers on a line, in the order drawn. The
// whole-run checks hold a run's numbers against the seconds it ran in.
int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const auto second = static_cast<std::time_t>(std::stoll(argv[i]));
        std::srand(static_cast<unsigned int>(second)); // NOLINT(cert-msc32-c,cert-msc51-cpp)
        if (!writeNumbersFile()) {
            return EXIT_FAILURE;
        }
        std::ifstream numbersFile(numbersFileName);
        for (std::int32_t number = 0; numbersFile >> number;) {
            std::cout << number << ' ';
        }
        std::cout << '\n';
    }
    return std::cout.flush() ? EXIT_SUCCESS : EXIT_FAILURE;
}
