#ifndef TESTS_PROGRAM_H
#define TESTS_PROGRAM_H

#include <string>
#include <vector>

// Runs the built program on the given standard input.
struct Program_Run {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 if it did not exit normally
    long peak_kib = 0;  // largest resident set size
    long long input_read = -1;  // how far into its input file the program read
};

Program_Run Run_Program(const std::string& input);
Program_Run Run_Program_On_File(const std::string& input_path);

// Where the program's standard output goes.
enum class Output_To {
    file,  // a file, whose content comes back as out
    closed,
    full_device,  // /dev/full, where every write fails with ENOSPC
    // A pipe whose reader takes the first line, which comes back as out,
    // and closes it; the program runs with SIGPIPE ignored.
    reader_that_leaves,
};

struct Program_Setup {
    std::vector<std::string> arguments;
    std::string input_path;  // standard input; empty: closed
    Output_To output = Output_To::file;
};

Program_Run Run_Program_With(const Program_Setup& setup);

// The program as a person at a terminal meets it: each value is typed only
// once the prompt asking for it has arrived.
class Interactive_Program {
public:
    explicit Interactive_Program(const std::vector<std::string>& arguments = {});
    ~Interactive_Program();
    Interactive_Program(const Interactive_Program&) = delete;
    Interactive_Program& operator=(const Interactive_Program&) = delete;

    // Reads standard output until it ends with `text` or `seconds` pass;
    // returns everything read so far.
    std::string Read_Until(const std::string& text, double seconds);
    void Type(const std::string& text);
    void Close_Input();
    int Wait();

private:
    int pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string received_;
};

#endif
