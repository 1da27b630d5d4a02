// korrin-open-once FILE: the first open of a product database in a fresh
// process, as every command makes it, and nothing else; the process-level
// figure of the open (scripts/process-ratios.py) against SQLite's full read
// (korrin-sqlite-read).
#include <cstdio>

#include "ProductDbLib/ProductDb.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korrin-open-once FILE\n");
    return 2;
  }
  const int16_t handle = pdb_open_database(nullptr, argv[1], 0);
  if (handle < 0) return 1;
  pdb_close_database(handle);
  return 0;
}
