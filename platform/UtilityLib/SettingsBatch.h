// A batch of settings store work for a front-end that runs many commands in
// one process (the browser one runs a dialog's command per page change).
// While a batch lives on a thread, the settings file is read once (at the
// first read or commit of the thread) and every later read answers from that
// snapshot with the batch's own changes applied; the commits are gathered
// and made as one commit when the batch ends: one write of the file, with
// one fsync of it and one of its directory for the rename. Other processes'
// commits made meanwhile are kept, as a commit merges into the file as it
// then is; they are not seen by the batch's reads.
//
// A batch made while another lives on the same thread joins that one: its
// reads and commits go to the outer batch, and its Commit and its end leave
// the commit to the outer batch (a command run inside a browser page's pass
// commits with the page).
#ifndef KORRIN_UTILITYLIB_SETTINGSBATCH_H_
#define KORRIN_UTILITYLIB_SETTINGSBATCH_H_

#include <string>

class SettingsBatch {
 public:
  SettingsBatch();
  // Commits what is still gathered; a failure has been reported.
  ~SettingsBatch();
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

  // Commits the gathered changes now. 0, or negative when the file could
  // not be written (reported, and *problem says why when given), the
  // changes then dropped. The batch goes on afresh: its next read reads the
  // file again. A joined batch commits nothing and returns 0.
  int Commit(std::string* problem);

 private:
  const bool joined_;  // another batch of this thread was living at construction
};

#endif  // KORRIN_UTILITYLIB_SETTINGSBATCH_H_
