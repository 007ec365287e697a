// Times the decoding of today's mail: the encoded words of header values, which the scan
// decodes for every value that holds "=?", per value and by the kind of value.
//   mime-bench

#include "mime/encoded_words.h"
#include "mime/mime_library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Value {
    const char* kind;
    const char* text;
};

// Nanoseconds for one decode of the value: the best of five runs of many decodes.
double nanosecondsPerDecode(const char* value) {
    constexpr int decodes = 200000;
    std::string out;
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        for (int i = 0; i < decodes; ++i) {
            EncodedWords::decode(value, out);
        }
        double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        best = std::min(best, ns / decodes);
    }
    return best;
}

} // namespace

int main() {
    MimeLibrary::initialise();
    const Value values[] = {
        {"UTF-8 Q subject", "=?utf-8?q?Re:_Caf=C3=A9_tonight_at_the_usual_place?="},
        {"UTF-8 B subject, two words",
         "=?UTF-8?B?0JLQsNGI0LUg0L/QuNGB0YzQvNC+?= =?UTF-8?B?INC/0L7Qu9GD0YfQtdC90L4=?="},
        {"ISO-8859-1 from", "=?iso-8859-1?q?P=E1draig_=D3_S=E9?= <padraig@example.ie>"},
        {"KOI8-R subject (iconv)", "=?koi8-r?b?8NLJ18XUINfTxc0=?="},
        {"no word, only the mark", "what =? means here"},
    };
    std::printf("%-32s %12s\n", "encoded value", "ns/decode");
    for (const Value& value : values) {
        std::printf("%-32s %12.0f\n", value.kind, nanosecondsPerDecode(value.text));
    }
    return 0;
}
