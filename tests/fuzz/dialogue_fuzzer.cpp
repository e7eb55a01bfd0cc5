// Feeds arbitrary bytes to the whole dialogue, reading, solving and printing,
// and checks what must hold for any input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include "Dialogue.h"

namespace {

bool Is_Plain_Text(const std::string& text)
{
    for (const unsigned char ch : text) {
        if (ch != '\n' && (ch < 0x20 || ch >= 0x7f)) return false;
    }
    return true;
}

bool Ends_With(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::stringbuf in(std::string(reinterpret_cast<const char*>(data), size));
    std::stringbuf out;
    std::ostringstream err;
    const int status = Run_Dialogue(in, out, err);
    const std::string printed = out.str(), reported = err.str();
    // Input never reaches the terminal unescaped, on either stream.
    Check(Is_Plain_Text(printed) && Is_Plain_Text(reported));
    Check(printed.compare(0, 3, "a= ") == 0);
    // Every coefficient accepted is finite, and so is every root of such a
    // cubic unless it lies beyond the double range: never a not-a-number.
    Check(printed.find("nan") == std::string::npos);
    if (status == 0) {
        Check(Ends_With(printed, "ERROR!!\n") || Ends_With(printed, "a= \n"));
    } else {
        Check(status == 1);
        Check(reported.find("the input ended before coefficient") != std::string::npos);
    }
    return 0;
}
