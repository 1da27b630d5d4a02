// A parsed model text (docs/model-format.md): its parameters, expressions,
// solids and connection points, ready to be evaluated for a set of parameter
// values. Internal to ModelLib.
#ifndef KORRIN_MODELLIB_MODELPROGRAM_H_
#define KORRIN_MODELLIB_MODELPROGRAM_H_

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace modellib {

// Where something stands in the text: line and column, both from 1; the
// column counts characters (UTF-8 sequences), not bytes.
struct SourcePosition {
  int line = 0;
  int column = 0;
};

// "line L, column C: message".
std::string PositionedMessage(const SourcePosition& at, const std::string& message);

enum class ExprOp {
  kNumber,
  kParameter,
  kNegate,
  kNot,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kEqual,
  kNotEqual,
  kAnd,
  kOr,
  kMin,
  kMax,
  kAbs,
  kSqrt,
  kFloor,
  kCeil,
  kIf,
};

// One node of an expression tree; operands are indices into the program's
// expression array (-1 when unused).
struct Expr {
  ExprOp op = ExprOp::kNumber;
  double number = 0.0;  // kNumber
  int parameter = -1;   // kParameter: index into parameters
  int operand[3] = {-1, -1, -1};
  int height = 1;  // longest path to a leaf, counting this node
  SourcePosition at;
};

// Tallest expression tree accepted; evaluation recurses this deep.
const int kMaxExpressionHeight = 256;

struct Parameter {
  std::string name;
  int defaultValue = -1;  // expression
  SourcePosition at;
};

// Three expressions: a point or a vector.
struct VectorExpr {
  int component[3] = {-1, -1, -1};
  SourcePosition at;
};

enum class SolidKind { kBox, kCylinder, kSection };

struct Solid {
  SolidKind kind = SolidKind::kBox;
  SourcePosition at;
  VectorExpr origin;     // box: a corner; cylinder, section: centre of the base
  VectorExpr size;       // box
  VectorExpr axis;       // cylinder, section
  VectorExpr reference;  // cylinder, section: direction of angle 0 (optional)
  bool hasReference = false;
  int radius = -1;
  int length = -1;
  int from = -1;  // section: start angle, degrees
  int to = -1;    // section: end angle, degrees
  int segments = -1;
  int when = -1;  // built only when this is not zero (optional)
};

struct Connection {
  int number = 0;  // 201 to 217
  SourcePosition at;
  VectorExpr position;
  VectorExpr direction;
  VectorExpr normal;
  int kind = -1;
  VectorExpr values;
  bool hasValues = false;
  int when = -1;
};

struct ModelProgram {
  std::vector<Parameter> parameters;
  std::vector<Expr> expressions;
  std::vector<Solid> solids;
  std::vector<Connection> connections;
  std::unordered_map<std::string, int> parameterIndex;  // name -> index in parameters

  // Index of the parameter called name, or -1.
  int FindParameter(const std::string& name) const;
};

// Longest model text accepted.
const std::size_t kMaxModelText = 16 * 1024 * 1024;

// Parses a model text. False with "line L, column C: ..." in *error.
bool ParseModelText(const char* text, std::size_t size, ModelProgram* program,
                    std::string* error);

}  // namespace modellib

#endif  // KORRIN_MODELLIB_MODELPROGRAM_H_
