#include "number_file.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>

// For each second of calendar time read from standard input, seeds the
// generator as a run started in that second does, writes numbers.txt in the
// working folder as the run does, and prints its numbers on a line, in the
// order drawn. The whole-run checks hold a run's numbers against the seconds
// it ran in.
int main()
{
    for (std::time_t second = 0; std::cin >> second;) {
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
