// Runs a program with standard input and output redirected to files and
// prints its peak resident set size in KiB:
//   bench_peak program in out [argument...]
// Kept small, since a child's peak counts the launcher's own pages at fork.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(argv[2], O_RDONLY);
        const int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
        char** const arguments = argv + 3;  // the program's name, then its own
        arguments[0] = argv[1];
        execv(argv[1], arguments);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    std::printf("%ld\n", usage.ru_maxrss);
}
