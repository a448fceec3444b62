#pragma once

namespace lumieno {

// Gives the memory the heap holds free back to the system. Reading a chapter
// in builds and drops much (the file, its decoded lines, the font lookups of
// the first page); without this the process keeps those pages for as long as
// it lives, though nothing uses them.
void returnSpareMemory();

} // namespace lumieno
