// The heap while a product database is opened. The open allocates and frees
// blocks up to about the file's size (SQLite's page cache, the index's
// growing tables); malloc would hand large freed blocks back to the kernel
// at once and take fresh pages, each one a page fault, for the next.
#ifndef KORRIN_PRODUCTDBLIB_OPENHEAP_H_
#define KORRIN_PRODUCTDBLIB_OPENHEAP_H_

#include <cstddef>

namespace pdb_loader {

// Has malloc keep freed memory for reuse while a file of fileBytes is
// opened: blocks up to the file's size (at least 4 MiB, at most malloc's
// limit of 32 MiB) come from the heap, and the heap keeps twice that before
// it is trimmed.
// Only ever raises the settings; a process that opens one database sets
// them once. Thread-safe.
void KeepFreedMemoryForOpen(std::size_t fileBytes);

}  // namespace pdb_loader

#endif  // KORRIN_PRODUCTDBLIB_OPENHEAP_H_
