// The 4x4 transform matrix as a value: 16 doubles, row-major (row r, column c
// at index 4r + c), acting on column vectors (GeometryLib's convention). A
// plain value kept on the stack; every operation goes through GeometryLib's
// matrix functions.
#ifndef KORRIN_GRAPHICS_MATRIX_H_
#define KORRIN_GRAPHICS_MATRIX_H_

class C_Matrix {
 public:
  // The identity.
  C_Matrix();
  // The matrix with these 16 values, row-major.
  explicit C_Matrix(const double* values);
  C_Matrix(const C_Matrix& other);
  C_Matrix& operator=(const C_Matrix& other);

  // this x other (row by column), as a fresh matrix.
  C_Matrix operator*(const C_Matrix& other) const;

  double& operator[](int index) { return m_[index]; }
  double operator[](int index) const { return m_[index]; }
  double* data() { return m_; }
  const double* data() const { return m_; }

  // The rotation whose upper-left 3x3 block has these rows; the rest is the
  // identity.
  static C_Matrix Rotation(const double (&rows)[3][3]);

 private:
  double m_[16];
};

#endif  // KORRIN_GRAPHICS_MATRIX_H_
