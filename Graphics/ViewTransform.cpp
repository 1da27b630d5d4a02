// Slot 13: the orientation of a product's model as a 4x4 matrix, built from
// six rotation flags.
#include "Bl/C_BLDll2.h"
#include "Bl/Report.h"
#include "Graphics/Matrix.h"
#include "ModelLib/GeometryLib.h"

namespace {

// The rotations in the order of the flags; each is applied after the ones
// before it (the matrix becomes R x matrix).
const double kRotateX180[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
const double kRotateX90[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
const double kRotateY180[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
const double kRotateYMinus90[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
const double kRotateZ180[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
const double kRotateZMinus90[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};

}  // namespace

int C_BLDll2::GetViewTransform(double* matrix, bool rotateX180, bool rotateX90, bool rotateY180,
                               bool rotateYMinus90, bool rotateZ180, bool rotateZMinus90) {
  if (matrix == nullptr) {
    KORRIN_ERROR("matrix == NULL", "Graphics\\ViewTransform", "C_BLDll2::GetViewTransform");
    return -1;
  }
  const struct {
    bool set;
    const double (&rows)[3][3];
  } steps[] = {{rotateX180, kRotateX180},       {rotateX90, kRotateX90},
               {rotateY180, kRotateY180},       {rotateYMinus90, kRotateYMinus90},
               {rotateZ180, kRotateZ180},       {rotateZMinus90, kRotateZMinus90}};
  C_Matrix result;
  for (const auto& step : steps) {
    if (step.set) result = C_Matrix::Rotation(step.rows) * result;
  }
  geom_matrix_copy(matrix, result.data());
  return 0;
}
