// SPDX-License-Identifier: GPL-3.0-or-later
// Writes extended_table.txt: what x87's 80-bit type gives for the cases of
// extended_cases.h, the named ones value by value, the sweeps as digests
// of blocks. Run on x86:
//   build/tests/gen_extended_table > tests/extended_table.txt
#include "extended_cases.h"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cstring>

// Computes every case with the processor's own long double and prints one numbered line for each
// named result, or one for each full block of digested results. Sweeps, midpoints and decimal
// texts go through a Digest that is printed and then replaced by an empty one, so results after
// the last full block would not be printed by their loop. The generators have fixed seeds, and the
// order and number of draws decide the operands and texts, so changing either changes the table.
static_assert(LDBL_MANT_DIG == 64, "the table is written with x87's extended type");

namespace {

using namespace extended_cases;

// The value read, and whether strtold said ERANGE where it overflowed.
std::string Read(const std::string& text)
{
    // strtold sets errno on an error but does not clear it on success, so an old ERANGE would
    // stick.
    errno = 0;
    const LD v = std::strtold(text.c_str(), nullptr);
    // ERANGE can also mean underflow; only an infinite result gets the mark, and a text that
    // spells infinity stays without it.
    return Token(v) + (std::isinf(v) && errno == ERANGE ? " range" : "");
}

template <class T>
std::string BitsOf(T v)
{
    // A float fills only the low four bytes on x86, so the rest must be zero: 1.0f prints as
    // 3f800000.
    unsigned long long b = 0;
    std::memcpy(&b, &v, sizeof v);
    char text[20];
    std::snprintf(text, sizeof text, "%llx", b);
    return text;
}

}  // namespace

int main()
{
    std::setlocale(LC_ALL, "C");
    const std::vector<Operation> operations = Operations();
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const Operation& o = operations[i];
        std::printf("operation %zu %s\n", i, Token(Hardware(o.op, o.a, o.b)).c_str());
    }
    for (Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Sqrt}) {
        Random r{SweepSeed(op)};
        Digest d;
        for (int i = 1; i <= kSweepPairs; ++i) {
            LD a, b;
            Operands(r, a, b);
            if (op == Op::Sqrt)
                a = std::fabs(a);
            d.Add(Token(Hardware(op, a, b)));
            if (i % kSweepBlock == 0) {
                std::printf("sweep %s %d %s\n", Name(op), i / kSweepBlock, d.Text().c_str());
                d = Digest{};
            }
        }
    }
    const std::vector<LD> conversions = Conversions();
    for (std::size_t i = 0; i < conversions.size(); ++i) {
        const LD v = conversions[i];
        // Infinities, NaN and magnitudes from 2^62 up fail the comparison and print 0, as
        // converting a value long long cannot hold is undefined.
        const long long whole = std::fabs(v) < 0x1p62L ? static_cast<long long>(v) : 0;
        std::printf("conversion %zu %s %s %lld\n", i, BitsOf(static_cast<double>(v)).c_str(),
                    BitsOf(static_cast<float>(v)).c_str(), whole);
    }
    const std::vector<std::string> texts = NamedTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        std::printf("text %zu %s\n", i, Read(texts[i]).c_str());
    Random midpoints{0xdec1};
    Digest d;
    for (int i = 0; i < kMidpointValues; ++i) {
        for (const std::string& text : MidpointTexts(midpoints, i))
            d.Add(Read(text));
        if ((i + 1) % kMidpointBlock == 0) {
            std::printf("midpoints %d %s\n", (i + 1) / kMidpointBlock, d.Text().c_str());
            d = Digest{};
        }
    }
    Random decimals{0x7e47};
    for (int i = 1; i <= kDecimalTexts; ++i) {
        d.Add(Read(DecimalText(decimals)));
        if (i % kDecimalBlock == 0) {
            std::printf("decimal %d %s\n", i / kDecimalBlock, d.Text().c_str());
            d = Digest{};
        }
    }
    return 0;
}
