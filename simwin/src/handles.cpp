#include "internal.h"

namespace simwin {

uintptr_t NewHandleValue()
{
    // Start well above small integers that code might mistake for ids, and
    // step by 4 like real handles so the low bits stay clear.
    static uintptr_t next = 0x10000;
    next += 4;
    return next;
}

}  // namespace simwin
