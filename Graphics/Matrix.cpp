/*
 * C_Matrix hands construction, copying and multiplication to GeometryLib's matrix functions;
 * Rotation starts from the identity and overwrites only the upper-left 3x3 block.
 */
#include "Graphics/Matrix.h"

#include "ModelLib/GeometryLib.h"

C_Matrix::C_Matrix() { geom_matrix_identity(m_); }

C_Matrix::C_Matrix(const double* values) { geom_matrix_copy(m_, values); }

C_Matrix::C_Matrix(const C_Matrix& other) { geom_matrix_copy(m_, other.m_); }

C_Matrix& C_Matrix::operator=(const C_Matrix& other) {
  if (this != &other) geom_matrix_copy(m_, other.m_);
  return *this;
}

C_Matrix C_Matrix::operator*(const C_Matrix& other) const {
  C_Matrix product;
  geom_matrix_multiply(m_, other.m_, product.m_);
  return product;
}

C_Matrix C_Matrix::Rotation(const double (&rows)[3][3]) {
  C_Matrix rotation;
  for (int r = 0; r < 3; ++r) {
    // Row r, column c lands at 4r + c, so row 1, column 2 goes to index 6.
    for (int c = 0; c < 3; ++c) rotation.m_[4 * r + c] = rows[r][c];
  }
  return rotation;
}
