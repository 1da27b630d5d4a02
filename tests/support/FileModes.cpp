/*
 * Drops the capabilities that let root pass file permission checks (DAC override, DAC read-search,
 * file owner), either from the effective set for the life of a scope or from every set for a child
 * that is about to exec. Both paths read the thread's sets with capget, clear the same bits and
 * write them back with capset. The scoped object saves the effective word first and restores it
 * only if its own change succeeded.
 */
#include "support/FileModes.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korrin_test {

namespace {

const int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

unsigned OverrideBits() {
  unsigned bits = 0;
  // These capability numbers are all below 32, so their bits lie in the first word, data[0].
  for (int capability : kOverrides) bits |= 1u << capability;
  return bits;
}

bool GetCapabilities(__user_cap_header_struct* header, __user_cap_data_struct* data) {
  // Version 3 takes an array of two data words; pid 0 means the calling thread.
  header->version = _LINUX_CAPABILITY_VERSION_3;
  header->pid = 0;
  return syscall(SYS_capget, header, data) == 0;
}

bool SetCapabilities(__user_cap_header_struct* header, __user_cap_data_struct* data) {
  return syscall(SYS_capset, header, data) == 0;
}

}  // namespace

ScopedFileModesEnforced::ScopedFileModesEnforced() {
  if (geteuid() != 0) return;
  __user_cap_header_struct header;
  __user_cap_data_struct data[2];
  if (!GetCapabilities(&header, data)) return;
  effective_ = data[0].effective;
  data[0].effective &= ~OverrideBits();
  // The destructor restores only when this succeeded.
  changed_ = SetCapabilities(&header, data);
}

ScopedFileModesEnforced::~ScopedFileModesEnforced() {
  if (!changed_) return;
  __user_cap_header_struct header;
  __user_cap_data_struct data[2];
  if (!GetCapabilities(&header, data)) return;
  data[0].effective = effective_;
  SetCapabilities(&header, data);
}

void GiveUpFileOverridesForChild() {
  if (geteuid() != 0) return;
  // Root regains its whole bounding set at exec, so the capabilities leave
  // the bounding set as well as the current sets.
  for (int capability : kOverrides) prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
  __user_cap_header_struct header;
  __user_cap_data_struct data[2];
  if (!GetCapabilities(&header, data)) return;
  data[0].effective &= ~OverrideBits();
  // Clearing permitted as well keeps the program from raising them again.
  data[0].permitted &= ~OverrideBits();
  data[0].inheritable &= ~OverrideBits();
  SetCapabilities(&header, data);
}

}  // namespace korrin_test
