/*
 * Reads which optional connections a product's parameter text names and which are plugged, derives
 * the placement command's state, and writes the flags back; all three functions share state and
 * plugged arrays indexed from P2.
 */
#include "Dialogs/OptionalConnections.h"

#include <string>

#include "Dialogs/RecordSteps.h"

namespace {

const char kParameterSeparator = ';';

// The parameter name of the connection at index i: "P2" for 0.
std::string ConnectionName(int index) {
  return "P" + std::to_string(kFirstOptionalConnection + index);
}

}  // namespace

void ReadConnectionStates(C_BLDll2& library, const char* params, int count, int32_t* states,
                          bool* plugged) {
  for (int i = 0; i < count; ++i) {
    const std::string name = ConnectionName(i);
    const bool available = C_BLDll2::HasQModelParamSep(params, name.c_str(), kParameterSeparator);
    states[i] = available ? kStateEnabled : kStateDisabled;
    int value = 1;
    // Plugged needs the read to succeed and give 0; an unavailable connection never reads its
    // value.
    plugged[i] = available && library.GetQModelIntParam(params, name.c_str(), &value) && value == 0;
  }
}

int32_t ConnectionCommandState(const int32_t* states, const bool* plugged, int count) {
  int available = 0;
  int closed = 0;
  for (int i = 0; i < count; ++i) {
    if (states[i] != kStateEnabled) continue;
    ++available;
    if (plugged[i]) ++closed;
  }
  // Three enabled with two plugged gives 2 < 3, enabled; none enabled gives 0 < 0, disabled.
  return closed < available ? kStateEnabled : kStateDisabled;
}

void WriteConnectionParameters(C_BLDll2& library, char* params, int size, const int32_t* states,
                               const bool* plugged, int count) {
  for (int i = 0; i < count; ++i) {
    // Connections not marked enabled keep whatever params held.
    if (states[i] != kStateEnabled) continue;
    library.SetQModelIntParam(params, size, ConnectionName(i).c_str(), plugged[i] ? 0 : 1);
  }
}
