#include "spare_memory.h"

#include <cstdlib> // names the C library in use

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumieno {

void returnSpareMemory()
{
#if defined(__GLIBC__)
    // Also the free pages inside the heap, not only those at its end.
    malloc_trim(0);
#endif
}

} // namespace lumieno
