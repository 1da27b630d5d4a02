// korrin-sqlite-read FILE: SQLite's full read of a product database file as
// a process of its own, the floor of the whole-process figures
// (scripts/process-ratios.py). Prints the bytes of the values fetched.
#include <cstdio>
#include <string>

#include "SqliteFullRead.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korrin-sqlite-read FILE\n");
    return 2;
  }
  std::size_t bytes = 0;
  if (!SqliteFullRead(argv[1], &bytes)) {
    std::fprintf(stderr, "korrin-sqlite-read: cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu\n", bytes);
  return 0;
}
