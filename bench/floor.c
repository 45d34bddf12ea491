/* The least a run can cost: the same system calls as numbers_frequency
 * (a look at each standard descriptor, SIGXFSZ ignored, numbers.txt looked
 * at by name, opened without waiting and looked at again before each use,
 * ten flushed lines to it, one read of it, 51 flushed lines to standard
 * output, one system("pause")) with nothing else around them. */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

/* Opens numbers.txt as the program does: a look at the name, an open that
 * does not wait, a look at what was opened, the descriptor made to wait
 * again, and a stream on that descriptor. */
static FILE* openRegular(int access, const char* mode)
{
    struct stat status;
    int descriptor;
    int flags;
    FILE* file;
    if (stat("numbers.txt", &status) == 0 && !S_ISREG(status.st_mode)) {
        return NULL;
    }
    descriptor = open("numbers.txt", access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return NULL;
    }
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return NULL;
    }
    flags = fcntl(descriptor, F_GETFL);
    if (flags != -1) {
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    file = fdopen(descriptor, mode);
    if (file == NULL) {
        close(descriptor);
    }
    return file;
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
    file = openRegular(O_WRONLY | O_CREAT | O_TRUNC, "w");
    if (file == NULL) {
        return 1;
    }
    for (i = 0; i < 10; ++i) {
        fprintf(file, "%d\n", numbers[i]);
        fflush(file);
    }
    fclose(file);

    file = openRegular(O_RDONLY, "r");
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
