// SQLite reading a whole product database file on its own: every row of
// every table of the format stepped and every value fetched. It is the floor
// the database open is measured against, in process (productdb_bench) and
// as a process of its own (korrin-sqlite-read, scripts/process-ratios.py).
// The connection is opened as the library opens it (read-only, immutable,
// no SQLite mutex), so that the open is not flattered by the floor's
// locking.
#ifndef KORRIN_BENCH_SQLITEFULLREAD_H_
#define KORRIN_BENCH_SQLITEFULLREAD_H_

#include <cstddef>
#include <string>

// Reads the file at path; *bytesRead gets the bytes of the text and blob
// values fetched. False when the file cannot be read.
bool SqliteFullRead(const std::string& path, std::size_t* bytesRead);

#endif  // KORRIN_BENCH_SQLITEFULLREAD_H_
