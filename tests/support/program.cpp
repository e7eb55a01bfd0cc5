#include "program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

std::string Temporary_Path(const char* suffix)
{
    static int counter = 0;
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/cubic_test_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + suffix;
}

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Reads up to the first line end, or all there is when none comes.
std::string Read_Line(int fd)
{
    std::string line;
    char ch;
    while (line.empty() || line.back() != '\n') {
        if (read(fd, &ch, 1) != 1) break;
        line += ch;
    }
    return line;
}

int Exit_Status(int raw)
{
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

Program_Run Run_Program(const std::string& input)
{
    const std::string in = Temporary_Path(".in");
    std::ofstream(in, std::ios::binary) << input;
    const Program_Run run = Run_Program_On_File(in);
    std::remove(in.c_str());
    return run;
}

Program_Run Run_Program_On_File(const std::string& in)
{
    return Run_Program_With({{}, in, Output_To::file});
}

Program_Run Run_Program_With(const Program_Setup& setup)
{
    const std::string out = Temporary_Path(".out"), err = Temporary_Path(".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened here, so that its offset tells how far the program read.
    const int in = setup.input_path.empty() ? -1 : open(setup.input_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0 && !setup.input_path.empty()) throw std::runtime_error("cannot open " + setup.input_path);
    if (in >= 0) {
        posix_spawn_file_actions_adddup2(&actions, in, 0);
    } else {
        posix_spawn_file_actions_addclose(&actions, 0);
    }
    int reader[2] = {-1, -1};
    switch (setup.output) {
    case Output_To::file:
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case Output_To::closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    case Output_To::full_device:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Output_To::reader_that_leaves:
        if (pipe2(reader, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_adddup2(&actions, reader[1], 1);
        // An ignored signal stays ignored in the program the child starts.
        signal(SIGPIPE, SIG_IGN);
        break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(CUBIC_PROGRAM)};
    for (const std::string& argument : setup.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    Program_Run run;
    const bool started = posix_spawn(&pid, CUBIC_PROGRAM, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (reader[1] >= 0) {
        close(reader[1]);
        run.out = Read_Line(reader[0]);
        close(reader[0]);
    }
    if (started) {
        int raw = 0;
        rusage usage{};
        wait4(pid, &raw, 0, &usage);
        run.status = Exit_Status(raw);
        run.peak_kib = usage.ru_maxrss;
    }
    if (in >= 0) {
        run.input_read = lseek(in, 0, SEEK_CUR);
        close(in);
    }
    if (setup.output == Output_To::file) run.out = Slurp(out);
    run.err = Slurp(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

Interactive_Program::Interactive_Program(const std::vector<std::string>& arguments)
{
    int in_pipe[2], out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in_pipe[1]);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    std::vector<char*> argv{const_cast<char*>(CUBIC_PROGRAM)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, CUBIC_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in_pipe[0]);
    close(out_pipe[1]);
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
    signal(SIGPIPE, SIG_IGN);
}

Interactive_Program::~Interactive_Program()
{
    Close_Input();
    if (from_child_ >= 0) close(from_child_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string Interactive_Program::Read_Until(const std::string& text, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto ends_with_text = [&] {
        return received_.size() >= text.size() && received_.compare(received_.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends_with_text()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{from_child_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(from_child_, buffer, sizeof buffer);
        if (n <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(n));
    }
    return received_;
}

void Interactive_Program::Type(const std::string& text)
{
    if (write(to_child_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("write to the program failed");
    }
}

void Interactive_Program::Close_Input()
{
    if (to_child_ >= 0) close(to_child_);
    to_child_ = -1;
}

int Interactive_Program::Wait()
{
    Close_Input();
    int raw = 0;
    if (pid_ <= 0 || waitpid(pid_, &raw, 0) != pid_) return -1;
    pid_ = -1;
    return Exit_Status(raw);
}
