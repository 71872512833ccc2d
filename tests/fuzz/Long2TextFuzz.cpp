// Big numbers from text, as tables and saves give them ("mantissa,exponent" or a plain number), then printed and
// combined the way the game's currencies are.

#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"
#include "tests/fuzz/FuzzSupport.h"

#include <exception>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    try {
        const Foundation::Long2 value(text);
        (void)Foundation::ToString(value);
        (void)Foundation::ToString(value, "F2");
        (void)Tarnwood::Long2Tools::ToString(value, 2);
        const Foundation::Long2 one = Foundation::Long2::one;
        const Foundation::Long2 sum = value + value;
        const Foundation::Long2 difference = value - one;
        const Foundation::Long2 product = value * value;
        (void)(sum > difference);
        (void)(product == value);
        if (!(value == Foundation::Long2::zero)) {
            (void)(one / value);
        }
        (void)Foundation::Long2(Foundation::ToString(value));
    } catch (const std::exception&) {
        // A text that is no number is refused by an exception, as a table reader expects.
    }
    return 0;
}
