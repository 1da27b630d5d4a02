// The settings store: keys holding named text values, kept in a text file
// under $XDG_CONFIG_HOME/Korrin/registry (format in docs/settings-store.md).
//
// An object reads the file when its key is selected and batches its writes;
// they are committed atomically (temporary file, fsync, rename) under a file
// lock when the object is flushed or destroyed. A commit re-reads the file
// under the lock and applies only this object's changes, so concurrent
// processes do not lose each other's values. A damaged file is reported and
// moved aside, never silently overwritten.
#ifndef KORRIN_UTILITYLIB_PREGISTRYAPP_H_
#define KORRIN_UTILITYLIB_PREGISTRYAPP_H_

#include <string>

class PRegistryApp {
 public:
  // A new object; the caller deletes it.
  static PRegistryApp* Get();
  virtual ~PRegistryApp();

  // Selects the key (a path like Software\Korrin\Korrin\General\Settings).
  // 0 on success; negative when the key path is empty or the store cannot
  // be read or created.
  virtual int SelectKey(const char* keyPath);
  // Sets a value of the selected key. 0, or negative without a selected key
  // or for an empty name.
  virtual int WriteText(const char* name, const char* text);
  // Reads a value: 0 when found (out holds it), -1 when missing (out
  // unchanged).
  virtual int ReadText(const char* name, std::string& out, int flags);
  // Reads a value into buffer (at most size - 1 bytes and a terminator): 0
  // when found; -1 when missing, buffer then unchanged.
  virtual int ReadText(const char* name, char* buffer, int size, int flags);
  // Commits the pending writes. 0, or negative when the file could not be
  // written (the pending writes are kept for a later attempt).
  virtual int Flush();

  // The settings file in use.
  static std::string StorePath();

 protected:
  PRegistryApp();

 private:
  PRegistryApp(const PRegistryApp&) = delete;
  PRegistryApp& operator=(const PRegistryApp&) = delete;
  struct State;
  State* state_;
};

#endif  // KORRIN_UTILITYLIB_PREGISTRYAPP_H_
