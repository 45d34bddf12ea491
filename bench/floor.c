/* The least a run can cost: the same system calls as numbers_frequency
 * (a look at each standard descriptor, SIGXFSZ ignored, numbers.txt looked
 * at by name before each open, ten flushed lines to it, one read of it, 51
 * flushed lines to standard output, one system("pause")) with nothing else
 * around them. */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

/* Opens numbers.txt as the program does: a look at the name, then an open
 * by name. */
static FILE* openRegular(const char* mode)
{
    struct stat status;
    if (stat("numbers.txt", &status) == 0 && !S_ISREG(status.st_mode)) {
        return NULL;
    }
    return fopen("numbers.txt", mode);
}

int main(void)
{
    static const int numbers[10] = {7, 23, 1, 50, 12, 38, 4, 19, 45, 30};
    int counts[50] = {0};
    char text[64];
    size_t length;
    size_t i;
    int descriptor;
    FILE* file;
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
    length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = '\0';
    {
        char* cursor = text;
        for (i = 0; i < 10; ++i) {
            long number = strtol(cursor, &cursor, 10);
            if (number >= 1 && number <= 50) {
                ++counts[number - 1];
            }
        }
    }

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
