/* The least a run can cost: from main on, the system calls of
 * numbers_frequency, one for one (a look at standard error as its buffer is
 * set, a look at each standard descriptor, SIGXFSZ ignored, numbers.txt
 * looked at by name before each open, ten flushed lines to it, one read of
 * it, a look at standard output, 51 flushed lines to it, one
 * system("pause")), with nothing else around them. Only the runtimes'
 * own calls differ: the C++ runtime allocates and wakes a lock before the
 * program's main, and the C library allocates here where it first needs
 * to. */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

/* Opens numbers.txt as the program does: a look at the name, then an open
 * by name. A buffer of its own spares the look at the descriptor that stdio
 * makes to size one, which the C++ file streams do not make, and asks a
 * read for as many bytes as libstdc++'s file buffer does. */
static FILE* openRegular(const char* mode)
{
    static char buffer[BUFSIZ];
    struct stat status;
    FILE* file;
    if (stat("numbers.txt", &status) == 0 && !S_ISREG(status.st_mode)) {
        return NULL;
    }
    file = fopen("numbers.txt", mode);
    if (file != NULL && setvbuf(file, buffer, _IOFBF, sizeof buffer - 1) != 0) {
        fclose(file);
        return NULL;
    }
    return file;
}

int main(void)
{
    static const int numbers[10] = {7, 23, 1, 50, 12, 38, 4, 19, 45, 30};
    int counts[50] = {0};
    char line[64];
    size_t i;
    int descriptor;
    FILE* file;
    if (setvbuf(stderr, NULL, _IOFBF, BUFSIZ) != 0) {
        return 1;
    }
    for (descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1) {
            return 1;
        }
    }
    signal(SIGXFSZ, SIG_IGN);
    file = openRegular("w");
    if (file == NULL) {
        return 1;
    }
    for (i = 0; i < 10; ++i) {
        fprintf(file, "%d\n", numbers[i]);
        fflush(file);
    }
    fclose(file);

    file = openRegular("r");
    if (file == NULL) {
        return 1;
    }
    /* A line at a time, as the program takes a number at a time: the ten
     * come in one read, and none asks for more after the last. */
    for (i = 0; i < 10 && fgets(line, sizeof line, file) != NULL; ++i) {
        long number = strtol(line, NULL, 10);
        if (number >= 1 && number <= 50) {
            ++counts[number - 1];
        }
    }
    fclose(file);

    printf("NumberFreq.\n");
    fflush(stdout);
    for (i = 0; i < 50; ++i) {
        printf("%5d%5d\n", (int)i + 1, counts[i]);
        fflush(stdout);
    }
    if (system("pause") == -1) {
        return 1;
    }
    return 0;
}
