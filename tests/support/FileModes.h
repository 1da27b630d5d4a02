// Makes the permission bits of files bind a test that runs as root. Root
// passes every permission check through its file capabilities, so a test
// that wants to meet a read-only directory (as a user meets one) gives them
// up for a while.
#ifndef KORRIN_TESTS_SUPPORT_FILEMODES_H_
#define KORRIN_TESTS_SUPPORT_FILEMODES_H_

namespace korrin_test {

// While the object lives, this thread obeys file permission bits: the
// capabilities that override them are out of its effective set (nothing
// changes for a process that is not root).
class ScopedFileModesEnforced {
 public:
  ScopedFileModesEnforced();
  ~ScopedFileModesEnforced();
  ScopedFileModesEnforced(const ScopedFileModesEnforced&) = delete;
  ScopedFileModesEnforced& operator=(const ScopedFileModesEnforced&) = delete;

 private:
  bool changed_ = false;
  unsigned effective_ = 0;
};

// For a child between fork and exec: gives up the capabilities that
// override file permission bits for good, so the program it runs obeys them.
void GiveUpFileOverridesForChild();

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_FILEMODES_H_
