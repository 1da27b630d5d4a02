// Number-to-text conversion for the export: rounding half up to the number
// of decimals of a quantity's unit number, and no text for missing values
// (NULLDOUBLE or -32768).
#ifndef KORRIN_BL_CONVERTER_H_
#define KORRIN_BL_CONVERTER_H_

#include <string>

class C_BLDll2;

class BL_Converter {
 public:
  BL_Converter();
  ~BL_Converter();

  // Makes owner the converter's owner (slot 1). The owner is not used by the
  // conversions.
  void Initialize(C_BLDll2* owner);
  C_BLDll2* Owner() const { return owner_; }

  // Writes value with numberOfDecimals decimals into out (size bytes, at
  // least 1; always terminated). 0 = done (the text may be empty for a
  // missing value); -1 = out is null.
  int NumberToString(double value, char* out, int size, int numberOfDecimals);
  // The value with the decimals of the unit number, at most 31 characters.
  std::string NumberToText(double value, int unit);
  static int DecimalsForUnit(int unit);

 private:
  C_BLDll2* owner_;
};

#endif  // KORRIN_BL_CONVERTER_H_
