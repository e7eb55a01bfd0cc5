// The console dialogue: prompts for the four coefficients of
// a*x^3 + b*x^2 + c*x + d = 0, prints its three roots, and starts over until
// a is entered as zero.

#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "CubicEquation.h"

namespace {

CubicEquation CE;

// Longer tokens are refused after reading them through in constant memory.
constexpr std::size_t longest_token = 4096;
// How much of a refused token the message quotes.
constexpr std::size_t quoted_length = 40;

bool Is_Space(int ch)
{
    return ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

bool Is_Digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Reads whitespace-separated tokens. Output is collected and handed to the
// system only when the next read would have to wait for input: a person at
// a terminal sees every prompt before typing, and a file of equations is
// answered in large writes.
class Token_Reader {
public:
    Token_Reader(std::streambuf& in, std::streambuf& out) : in_(in), out_(out) {}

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
        if (in_.in_avail() <= 0) out_.pubsync();
        return in_.sgetc();
    }

    int Advance()
    {
        in_.sbumpc();
        return Peek();
    }

    std::streambuf& in_;
    std::streambuf& out_;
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

// A decimal number as standard formatted input reads one: optional sign,
// digits with an optional fraction, optional exponent. The token must be
// used up, and infinities, not-a-number and hexadecimal are not numbers here.
// False, with the reason, for anything else.
bool Parse_Number(const std::string& token, double* value, const char** why)
{
    const char* first = token.data();
    const char* const last = first + token.size();
    const char* digits = first;
    if (first != last && *first == '+') {
        digits = ++first;
    } else if (first != last && *first == '-') {
        ++digits;
    }
    if (digits == last || !(Is_Digit(*digits) || *digits == '.')) {
        *why = "is not a decimal number";
        return false;
    }
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) {
        *why = "is not a decimal number";
        return false;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // A valid number beyond the double range: refused if it overflows;
        // if it only underflows, the nearest double is a zero.
        if (Decimal_Exponent(digits, last) > 0) {
            *why = "is outside the range of a double";
            return false;
        }
        parsed = digits != first ? -0.0 : 0.0;
    }
    *value = parsed;
    return true;
}

// Quotes a token for a message: shortened, with bytes that are not
// printable ASCII written as \xNN so that input cannot drive the terminal.
std::string Quote(const std::string& token, bool too_long)
{
    static const char hex[] = "0123456789abcdef";
    std::string quoted = "\"";
    const std::size_t shown = std::min(token.size(), quoted_length);
    for (std::size_t i = 0; i < shown; ++i) {
        const unsigned char ch = static_cast<unsigned char>(token[i]);
        if (ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\') {
            quoted += static_cast<char>(ch);
        } else {
            quoted += "\\x";
            quoted += hex[ch >> 4];
            quoted += hex[ch & 15];
        }
    }
    if (shown < token.size() || too_long) quoted += "...";
    return quoted + "\"";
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

void Write(std::streambuf& out, const char* text)
{
    out.sputn(text, static_cast<std::streamsize>(std::strlen(text)));
}

void Write_Roots(std::streambuf& out, double real1, double real2, double imag2, double real3, double imag3)
{
    // Each number takes at most about 160 characters.
    char line[1024];
    char* const end = line + sizeof line;
    char* p = Put_Text(line, "\n\nX1= ");
    p = Put_Number(p, end, real1, 150);
    p = Put_Text(p, "\n");
    p = Put_Root(p, end, "\n\nX2= ", real2, imag2);
    p = Put_Root(p, end, "\n\nX3= ", real3, imag3);
    out.sputn(line, p - line);
}

}  // namespace

// The dialogue over any pair of streams; returns the exit status.
int Run_Dialogue(std::streambuf& in, std::streambuf& out, std::ostream& err)
{
    static const char* const prompts[4] = {"a= ", "\nb= ", "\nc= ", "\nd= "};
    static const char names[4] = {'a', 'b', 'c', 'd'};
    static const std::string too_long_text = "is longer than " + std::to_string(longest_token) + " characters";
    Token_Reader reader(in, out);
    std::string token;
    double coefficients[4] = {0, 0, 0, 0};
    for (;;) {
        for (int i = 0; i < 4;) {
            Write(out, prompts[i]);
            bool too_long = false;
            if (!reader.Next(&token, &too_long)) {
                if (i == 0) {
                    Write(out, "\n");
                    out.pubsync();
                    return 0;
                }
                out.pubsync();
                err << "cubic: the input ended before coefficient " << names[i] << " was entered\n";
                err.flush();
                return 1;
            }
            const char* why = too_long_text.c_str();
            if (!too_long && Parse_Number(token, &coefficients[i], &why)) {
                ++i;
                continue;
            }
            out.pubsync();
            err << "cubic: " << Quote(token, too_long) << ' ' << why << "; enter coefficient " << names[i]
                << " again\n";
            err.flush();
            reader.Skip_Line();
        }
        const double a = coefficients[0], b = coefficients[1], c = coefficients[2], d = coefficients[3];
        if (a == 0) {
            Write(out, "ERROR!!\n");
            out.pubsync();
            return 0;
        }
        double real1, real2, imag2, real3, imag3;
        CE.Set_Cubic_Coef(a, b, c, d);
        CE.Get_Cubic_Root1(&real1);
        CE.Get_Cubic_Root2(&real2, &imag2);
        CE.Get_Cubic_Root3(&real3, &imag3);
        Write_Roots(out, real1, real2, imag2, real3, imag3);
    }
}

#ifndef CUBIC_DIALOGUE_ONLY
int main()
{
    std::ios::sync_with_stdio(false);
    return Run_Dialogue(*std::cin.rdbuf(), *std::cout.rdbuf(), std::cerr);
}
#endif
