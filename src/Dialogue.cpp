// The console dialogue: prompts for the four coefficients of
// a*x^3 + b*x^2 + c*x + d = 0, prints its three roots, and starts over until
// a is entered as zero; and the same answer for one equation given at once.

#include "Dialogue.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>

#include "CubicEquation.h"

namespace {

CubicEquation CE;

// Longer tokens are refused after reading them through in constant memory.
constexpr std::size_t longest_token = 4096;
// How much of a refused token the message quotes.
constexpr std::size_t quoted_length = 40;

const char* const names = "abcd";

bool Is_Space(int ch)
{
    return ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

bool Is_Digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The dialogue's two streams. Output is collected in the stream's buffer
// and handed to the system only when asked: a file of equations is answered
// in large writes. A message on err comes after the output before it; at a
// terminal a prompt leaves the cursor at the end of its line, so a message
// right after one starts with a line end of its own, written to err so that
// the output is the same bytes wherever the messages go.
class Console {
public:
    Console(std::streambuf& out, std::ostream& err) : out_(out), err_(err) {}

    void Prompt(const char* text)
    {
        Write(text, std::strlen(text));
        after_prompt_ = true;
    }

    void Write(const char* text, std::size_t size)
    {
        const auto n = static_cast<std::streamsize>(size);
        if (out_.sputn(text, n) != n) throw Output_Failure{errno};
        after_prompt_ = false;
    }

    void Hand_Over()
    {
        if (out_.pubsync() != 0) throw Output_Failure{errno};
    }

    void Say(const std::string& message)
    {
        Hand_Over();
        if (after_prompt_) err_ << '\n';
        err_ << "cubic: " << message << '\n';
        err_.flush();
        after_prompt_ = false;
    }

private:
    std::streambuf& out_;
    std::ostream& err_;
    bool after_prompt_ = false;
};

// Reads whitespace-separated tokens. The output is handed over whenever the
// next read would have to wait for input: a person at a terminal sees every
// prompt before typing.
class Token_Reader {
public:
    Token_Reader(std::streambuf& in, Console& console) : in_(in), console_(console) {}

    // False at the end of input; otherwise the token, cut to longest_token
    // characters, with too_long set when it was longer.
    bool Next(std::string* token, bool* too_long)
    {
        int ch = Peek();
        while (ch != eof && Is_Space(ch)) ch = Advance();
        if (ch == eof) return false;
        token->clear();
        *too_long = false;
        while (ch != eof && !Is_Space(ch)) {
            if (token->size() < longest_token) {
                token->push_back(static_cast<char>(ch));
            } else {
                *too_long = true;
            }
            ch = Advance();
        }
        return true;
    }

    // Drops what is left of the current line, its line end included.
    void Skip_Line()
    {
        int ch = Peek();
        while (ch != eof && ch != '\n') ch = Advance();
        // Nothing is read beyond the line end: at a terminal the next line
        // is typed only after the prompt that follows.
        if (ch == '\n') in_.sbumpc();
    }

private:
    static constexpr int eof = std::char_traits<char>::eof();

    int Peek()
    {
        if (in_.in_avail() <= 0) console_.Hand_Over();
        return in_.sgetc();
    }

    int Advance()
    {
        in_.sbumpc();
        return Peek();
    }

    std::streambuf& in_;
    Console& console_;
};

// The power of ten of the first non-zero digit of a well-formed decimal
// number, saturated far beyond the double range.
long long Decimal_Exponent(const char* digits, const char* last)
{
    const char* e = digits;
    while (e != last && *e != 'e' && *e != 'E') ++e;
    long long exponent = 0;
    if (e != last) {
        const char* p = e + 1;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        for (; p != last && exponent < 1000000; ++p) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    const char* point = digits;
    while (point != e && *point != '.') ++point;
    long long index = 0;  // of the digit, counted from the first one
    for (const char* p = digits; p != e; ++p) {
        if (*p == '.') continue;
        if (*p != '0') return exponent + (point - digits) - 1 - index;
        ++index;
    }
    return exponent;
}

// A coefficient as read from its token.
struct Coefficient {
    double value = 0;
    const char* refusal = nullptr;  // why the token is not a coefficient
    bool underflow = false;         // a non-zero number read as a zero
};

// A decimal number as standard formatted input reads one: optional sign,
// digits with an optional fraction, optional exponent. The token must be
// used up, and infinities, not-a-number and hexadecimal are not numbers here.
// A number that only underflows is the nearest double, a zero.
Coefficient Read_Coefficient(const std::string& token, bool too_long)
{
    static const std::string too_long_text = "is longer than " + std::to_string(longest_token) + " characters";
    Coefficient read;
    if (too_long) {
        read.refusal = too_long_text.c_str();
        return read;
    }
    const char* first = token.data();
    const char* const last = first + token.size();
    const char* digits = first;
    if (first != last && *first == '+') {
        digits = ++first;
    } else if (first != last && *first == '-') {
        ++digits;
    }
    if (digits == last || !(Is_Digit(*digits) || *digits == '.')) {
        read.refusal = "is not a decimal number";
        return read;
    }
    const auto result = std::from_chars(first, last, read.value, std::chars_format::general);
    if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) {
        read.refusal = "is not a decimal number";
    } else if (result.ec == std::errc::result_out_of_range) {
        // The number is not zero, and beyond the double range at one end.
        if (Decimal_Exponent(digits, last) > 0) {
            read.refusal = "is outside the range of a double";
        } else {
            read.value = digits != first ? -0.0 : 0.0;
            read.underflow = true;
        }
    }
#if defined(__GLIBCXX__) && defined(__i386__)
    // libstdc++'s from_chars, as built for 32-bit x86, takes a fast path in
    // x87 extended precision and can round twice (-4.239250119681071e+31 is
    // read one unit in the last place off); the C library's strtod rounds
    // once, as from_chars does everywhere else.
    if (read.refusal == nullptr && !read.underflow) read.value = std::strtod(token.c_str() + (first - token.data()), nullptr);
#endif
    return read;
}

// A token as a message shows it: its first characters, with bytes that are
// not printable ASCII written as \xNN so that input cannot drive the
// terminal, and "..." for what is left out.
std::string Shorten(const std::string& token, bool too_long)
{
    static const char hex[] = "0123456789abcdef";
    std::string shown;
    const std::size_t length = std::min(token.size(), quoted_length);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char ch = static_cast<unsigned char>(token[i]);
        if (ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\') {
            shown += static_cast<char>(ch);
        } else {
            shown += "\\x";
            shown += hex[ch >> 4];
            shown += hex[ch & 15];
        }
    }
    if (length < token.size() || too_long) shown += "...";
    return shown;
}

// A refused token and why: "\"1,5\" is not a decimal number".
std::string Refusal(const std::string& token, bool too_long, const Coefficient& read)
{
    return '"' + Shorten(token, too_long) + "\" " + read.refusal;
}

std::string Underflow_Warning(const std::string& token, double value)
{
    return Shorten(token, false) + " is below the smallest double and is read as " + (std::signbit(value) ? "-0" : "0");
}

char* Put_Text(char* p, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(p, text, n);
    return p + n;
}

// General notation with the given number of significant digits; the
// non-finite values are spelled the same on every platform.
char* Put_Number(char* p, char* end, double v, int precision)
{
    if (std::isnan(v)) return Put_Text(p, "nan");
    if (std::isinf(v)) return Put_Text(p, v < 0 ? "-inf" : "inf");
    return std::to_chars(p, end, v, std::chars_format::general, precision).ptr;
}

char* Put_Root(char* p, char* end, const char* label, double real, double imag)
{
    p = Put_Text(p, label);
    p = Put_Number(p, end, real, 150);
    p = Put_Text(p, " + ");
    p = Put_Number(p, end, imag, 15);
    return Put_Text(p, "i\n");
}

// The result lines' labels: in the dialogue each comes after two line ends,
// which make it stand apart from the prompts; given at once, it does not.
const char* const dialogue_labels[3] = {"\n\nX1= ", "\n\nX2= ", "\n\nX3= "};
const char* const plain_labels[3] = {"X1= ", "X2= ", "X3= "};

// Solves the equation and writes its three result lines, or "ERROR!!" when
// a is zero. False when a is zero.
bool Answer(Console& console, const double (&coefficients)[4], const char* const (&labels)[3])
{
    const double a = coefficients[0], b = coefficients[1], c = coefficients[2], d = coefficients[3];
    if (a == 0) {
        console.Write("ERROR!!\n", 8);
        return false;
    }
    double real1, real2, imag2, real3, imag3;
    CE.Set_Cubic_Coef(a, b, c, d);
    CE.Get_Cubic_Root1(&real1);
    CE.Get_Cubic_Root2(&real2, &imag2);
    CE.Get_Cubic_Root3(&real3, &imag3);
    // Each number takes at most about 160 characters.
    char line[1024];
    char* const end = line + sizeof line;
    char* p = Put_Text(line, labels[0]);
    p = Put_Number(p, end, real1, 150);
    p = Put_Text(p, "\n");
    p = Put_Root(p, end, labels[1], real2, imag2);
    p = Put_Root(p, end, labels[2], real3, imag3);
    console.Write(line, static_cast<std::size_t>(p - line));
    return true;
}

int Converse(std::streambuf& in, Console& console)
{
    static const char* const prompts[4] = {"a= ", "\nb= ", "\nc= ", "\nd= "};
    Token_Reader reader(in, console);
    std::string token;
    double coefficients[4] = {0, 0, 0, 0};
    for (;;) {
        for (int i = 0; i < 4;) {
            console.Prompt(prompts[i]);
            bool too_long = false;
            if (!reader.Next(&token, &too_long)) {
                if (i == 0) {
                    console.Write("\n", 1);
                    console.Hand_Over();
                    return 0;
                }
                console.Say(std::string("the input ended before coefficient ") + names[i] + " was entered");
                return 1;
            }
            const Coefficient read = Read_Coefficient(token, too_long);
            if (read.refusal != nullptr) {
                console.Say(Refusal(token, too_long, read) + "; enter coefficient " + names[i] + " again");
                reader.Skip_Line();
                continue;
            }
            if (read.underflow) console.Say(Underflow_Warning(token, read.value));
            coefficients[i++] = read.value;
        }
        if (!Answer(console, coefficients, dialogue_labels)) {
            console.Hand_Over();
            return 0;
        }
    }
}

}  // namespace

int Run_Dialogue(std::streambuf& in, std::streambuf& out, std::ostream& err)
{
    Console console(out, err);
    try {
        return Converse(in, console);
    } catch (const std::ios_base::failure&) {
        // libstdc++'s file buffer reports a failed read by throwing, with
        // the read's error number in errno. A library that reports it as the
        // end of the input ends the dialogue as the end of the input does.
        const int error = errno;
        console.Say(std::string("cannot read the input: ") + std::strerror(error));
        return 1;
    }
}

int Solve_Once(const char* const coefficients[4], std::streambuf& out, std::ostream& err)
{
    Console console(out, err);
    double values[4] = {0, 0, 0, 0};
    int status = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string token = coefficients[i];
        const bool too_long = token.size() > longest_token;
        const Coefficient read = Read_Coefficient(token, too_long);
        if (read.refusal != nullptr) {
            console.Say(Refusal(token, too_long, read) + " (coefficient " + names[i] + ")");
            status = 2;
        } else if (read.underflow) {
            console.Say(Underflow_Warning(token, read.value));
        }
        values[i] = read.value;
    }
    if (status == 0) Answer(console, values, plain_labels);
    console.Hand_Over();
    return status;
}

std::string Quote(const std::string& text)
{
    return '"' + Shorten(text, false) + '"';
}
