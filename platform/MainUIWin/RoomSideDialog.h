// What the connection part and distribution box subcommands share: the
// record of the run held through its kind's slots, the plugged connections
// given on the command line, the on/off switches, and the product's model
// (the collar length's limits, the preview in the record's orientation).
#ifndef KORRIN_MAINUIWIN_ROOMSIDEDIALOG_H_
#define KORRIN_MAINUIWIN_ROOMSIDEDIALOG_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

// The slots of one room-side record kind, as a dialog calls them.
template <class Record>
struct RoomSideSlots {
  int (C_BLDll::*init)(Record*);
  int (C_BLDll::*update)(Record*, bool, bool, bool, bool);
  int (C_BLDll::*free)(Record*);
  int (C_BLDll::*save)(Record*, const char*);
  int (C_BLDll::*load)(Record*, const char*);
  int (C_BLDll::*viewTransform)(double*, Record*);
};

// The record of the run, opened as the dialog opens it: initialised by the
// library and filled with the inputs the settings store kept from the last
// run; its lists are released by the library on destruction. The library
// object must outlive it.
template <class Record>
class RoomSideDialog {
 public:
  RoomSideDialog(C_BLDll* library, const RoomSideSlots<Record>& slots)
      : library_(library), slots_(slots), record_(std::make_unique<Record>()) {
    (library_->*slots_.init)(record_.get());
    (library_->*slots_.load)(record_.get(), nullptr);
  }
  ~RoomSideDialog() { (library_->*slots_.free)(record_.get()); }
  RoomSideDialog(const RoomSideDialog&) = delete;
  RoomSideDialog& operator=(const RoomSideDialog&) = delete;

  C_BLDll* library() const { return library_; }
  Record* get() const { return record_.get(); }
  Record* operator->() const { return record_.get(); }
  void Update(bool checkDatabase, bool refresh) const {
    (library_->*slots_.update)(record_.get(), checkDatabase, checkDatabase, refresh, false);
  }
  bool Save() const { return (library_->*slots_.save)(record_.get(), nullptr) == 0; }

 private:
  C_BLDll* library_;
  RoomSideSlots<Record> slots_;
  std::unique_ptr<Record> record_;
};

// The name of the optional connection at index i: "P2" for 0.
std::string ConnectionName(int index);

// Reads --plug's list ("P2,P5", or "none") into plugged (count flags, P2
// first): the named connections plugged, the others open. A name that is
// not a connection of the product (its state is not 1) is refused with the
// connections it has. False with the reason in *error.
bool ParsePluggedConnections(const std::string& list, const int32_t* states, int count,
                             bool* plugged, std::string* error);

// --orientation's side among the first sides of left, right, up, down as
// its value (4 left, 5 right, 6 up, 7 down); false with the reason.
bool ParseSide(const std::string& text, int sides, float* value, std::string* error);

// "on"/"off" (also yes/no, 1/0) of option into *value; false with the
// reason in *error.
bool ParseSwitch(const std::string& option, const std::string& text, bool* value,
                 std::string* error);

// The collar length range of a product's model: the product's own length
// (model parameter CL), the shortest (CL1, else 0) and the longest (CL2,
// else the product's length), in mm. known is false when the model cannot
// be built.
struct CollarRange {
  bool known = false;
  double length = 0, minimum = 0, maximum = 0;
};
CollarRange ModelCollarRange(C_BLDll* library, const char* recordClass, const char* id,
                             const char* family);

// Builds the product's model with the record's model parameters, turns it
// by matrix and writes its preview picture to path (a PNG). False with the
// reason in *error.
bool WriteProductPreview(C_BLDll* library, const char* recordClass, const char* id,
                         const char* family, const char* params, const double matrix[16],
                         const std::string& path, std::string* error);
// The same picture into *png, for a page; the fonts stay loaded.
bool DrawProductPreview(C_BLDll* library, const char* recordClass, const char* id,
                        const char* family, const char* params, const double matrix[16],
                        std::string* png, std::string* error);

#endif  // KORRIN_MAINUIWIN_ROOMSIDEDIALOG_H_
