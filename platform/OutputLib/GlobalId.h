// IFC GlobalIds made from content instead of chance: the same content and
// role always give the same 22-character id, so writing the same selection
// twice gives the same file, and a changed selection gives new ids.
#ifndef KORRIN_OUTPUTLIB_GLOBALID_H_
#define KORRIN_OUTPUTLIB_GLOBALID_H_

#include <cstdint>
#include <string>

namespace output {

class GlobalIdMaker {
 public:
  // content: everything the file is made from (the export document and the
  // identity texts), digested once.
  explicit GlobalIdMaker(const std::string& content);

  // The id of the object with this role ("project", "port 2", ...): 128
  // bits of the digest of content and role, written in the IFC alphabet
  // "0-9A-Za-z_$" as 22 characters, the first carrying the top 2 bits.
  // Different roles give different ids.
  std::string Make(const std::string& role) const;

 private:
  unsigned __int128 digest_;
};

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_GLOBALID_H_
