// Expression evaluation and mesh generation of a parsed model.
#include "ModelLib/ModelBuild.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace modellib {

namespace {

// Degrees are turned into radians with this before the ring angles are computed.
const double kPi = 3.14159265358979323846;
// Segments for a full turn when the solid gives no count; a part of a turn gets its share.
const int kDefaultSegments = 24;
const int kMaxSegments = 256;

// Evaluates the program's expressions by index, recursively. Each failure writes one positioned
// message to error_ and returns false, so the first error stops the whole evaluation.
class Evaluator {
 public:
  Evaluator(const ModelProgram& program, const std::vector<double>& values, std::string* error)
      : program_(program), values_(values), error_(error) {}

  bool Value(int index, double* out) {
    const Expr& e = program_.expressions[index];
    double a = 0.0;
    double b = 0.0;
    switch (e.op) {
      case ExprOp::kNumber:
        *out = e.number;
        return true;
      case ExprOp::kParameter:
        *out = values_[e.parameter];
        return true;
      // Only the branch the condition chooses is evaluated, so an error in the other branch, such
      // as a division by zero, is never reported.
      case ExprOp::kIf:
        if (!Value(e.operand[0], &a)) return false;
        return Value(e.operand[a != 0.0 ? 1 : 2], out);
      case ExprOp::kAnd:
      case ExprOp::kOr:
        if (!Value(e.operand[0], &a)) return false;
        // Short-circuit: an And whose left side is 0 gives 0, and an Or whose left side is
        // non-zero gives 1, without evaluating the right side.
        if ((e.op == ExprOp::kAnd) == (a == 0.0)) {
          *out = e.op == ExprOp::kAnd ? 0.0 : 1.0;
          return true;
        }
        if (!Value(e.operand[1], &b)) return false;
        *out = b != 0.0 ? 1.0 : 0.0;
        return true;
      default:
        break;
    }
    // The remaining operations are unary or binary; a unary one has a negative second operand, and
    // b then stays 0.
    if (!Value(e.operand[0], &a)) return false;
    if (e.operand[1] >= 0 && !Value(e.operand[1], &b)) return false;
    switch (e.op) {
      case ExprOp::kNegate: *out = -a; break;
      case ExprOp::kNot: *out = a == 0.0 ? 1.0 : 0.0; break;
      case ExprOp::kAdd: *out = a + b; break;
      case ExprOp::kSubtract: *out = a - b; break;
      case ExprOp::kMultiply: *out = a * b; break;
      case ExprOp::kDivide:
        if (b == 0.0) return Fail(e.at, "division by zero");
        *out = a / b;
        break;
      // Comparisons store a bool, so their result is 1 or 0.
      case ExprOp::kLess: *out = a < b; break;
      case ExprOp::kLessEqual: *out = a <= b; break;
      case ExprOp::kGreater: *out = a > b; break;
      case ExprOp::kGreaterEqual: *out = a >= b; break;
      case ExprOp::kEqual: *out = a == b; break;
      case ExprOp::kNotEqual: *out = a != b; break;
      case ExprOp::kMin: *out = std::fmin(a, b); break;
      case ExprOp::kMax: *out = std::fmax(a, b); break;
      case ExprOp::kAbs: *out = std::fabs(a); break;
      case ExprOp::kFloor: *out = std::floor(a); break;
      case ExprOp::kCeil: *out = std::ceil(a); break;
      case ExprOp::kSqrt:
        if (a < 0.0) return Fail(e.at, "square root of a negative number");
        *out = std::sqrt(a);
        break;
      default:
        return Fail(e.at, "unknown operation");
    }
    // Catches results that overflow to infinity, such as 1e200 * 1e200, along with any non-finite
    // result.
    if (!std::isfinite(*out)) return Fail(e.at, "the result is too large");
    return true;
  }

  bool Vector(const VectorExpr& v, double out[3]) {
    for (int i = 0; i < 3; ++i) {
      if (!Value(v.component[i], &out[i])) return false;
    }
    return true;
  }

  // A vector of length 1 in the direction of v; refused when v is zero.
  bool Direction(const VectorExpr& v, const char* what, double out[3]) {
    if (!Vector(v, out)) return false;
    const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // Written as a negation so that a NaN length is refused as well as a zero one.
    if (!(length > 1e-12) || !std::isfinite(length)) {
      return Fail(v.at, std::string("the ") + what + " must not be the zero vector");
    }
    for (int i = 0; i < 3; ++i) out[i] /= length;
    return true;
  }

  // An expression that must be above zero (and at most limit).
  bool Positive(int index, const char* what, double limit, double* out) {
    if (!Value(index, out)) return false;
    // The negated test refuses NaN too. A limit of 256 adds "and at most 256" to the message;
    // 1e300 stands for no upper limit and adds nothing.
    if (!(*out > 0.0) || *out > limit) {
      return Fail(program_.expressions[index].at,
                  std::string("the ") + what + " must be greater than 0" +
                      (limit < 1e300 ? " and at most " + std::to_string(static_cast<int>(limit))
                                     : std::string()));
    }
    return true;
  }

  bool Fail(const SourcePosition& at, const std::string& message) {
    *error_ = PositionedMessage(at, message);
    return false;
  }

 private:
  const ModelProgram& program_;
  const std::vector<double>& values_;
  std::string* error_;
};

// Appends nodes to one vector. A vertex's returned index is its position in that whole vector,
// which is what triangle nodes store.
class MeshWriter {
 public:
  explicit MeshWriter(std::vector<GeomNode>* nodes) : nodes_(nodes) {}

  // Called before a solid or point is written, with an upper bound on the nodes it adds, so the
  // total never passes kGeomMaxNodes.
  bool Room(std::size_t more, std::string* error) {
    if (nodes_->size() + more > static_cast<std::size_t>(kGeomMaxNodes)) {
      *error = "the model has more than " + std::to_string(kGeomMaxNodes) + " nodes";
      return false;
    }
    return true;
  }

  int32_t Vertex(int tag, const double p[3]) {
    GeomNode node;
    // Zeroing first leaves the unused data bytes zero, as the node format requires.
    std::memset(&node, 0, sizeof(node));
    node.kind = kGeomVertex;
    node.tag = static_cast<int16_t>(tag);
    geom_node_set_vector(&node, p);
    nodes_->push_back(node);
    return static_cast<int32_t>(nodes_->size() - 1);
  }

  void Triangle(int tag, int32_t a, int32_t b, int32_t c) {
    GeomNode node;
    std::memset(&node, 0, sizeof(node));
    node.kind = kGeomTriangle;
    node.tag = static_cast<int16_t>(tag);
    node.data.index[0] = a;
    node.data.index[1] = b;
    node.data.index[2] = c;
    nodes_->push_back(node);
  }

  // The quad is split along its diagonal a to c; both triangles keep the quad's winding.
  void Quad(int tag, int32_t a, int32_t b, int32_t c, int32_t d) {
    Triangle(tag, a, b, c);
    Triangle(tag, a, c, d);
  }

  // Writes the five nodes in the order head, position, direction, normal, values, the order
  // geom_find_connection looks for. All five carry the point number as tag.
  void Connection(int number, int16_t kind, const double position[3], const double direction[3],
                  const double normal[3], const double values[3]) {
    GeomNode node;
    std::memset(&node, 0, sizeof(node));
    node.tag = static_cast<int16_t>(number);
    node.kind = kGeomConnectionHead;
    node.data.word[0] = kind;
    nodes_->push_back(node);
    node.data.word[0] = 0;
    const std::pair<GeomNodeKind, const double*> parts[] = {
        {kGeomConnectionPosition, position},
        {kGeomConnectionDirection, direction},
        {kGeomConnectionNormal, normal},
        {kGeomConnectionValues, values}};
    for (const auto& part : parts) {
      node.kind = part.first;
      geom_node_set_vector(&node, part.second);
      nodes_->push_back(node);
    }
  }

 private:
  std::vector<GeomNode>* nodes_;
};

void AddBox(MeshWriter& mesh, int tag, const double origin[3], const double size[3]) {
  double lo[3];
  double hi[3];
  for (int i = 0; i < 3; ++i) {
    // Negative sizes are allowed: origin 10 with size -4 spans 6 to 10.
    lo[i] = std::fmin(origin[i], origin[i] + size[i]);
    hi[i] = std::fmax(origin[i], origin[i] + size[i]);
  }
  int32_t v[8];
  // Bit 0 of the corner number picks high x, bit 1 high y and bit 2 high z.
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {(corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1],
                         (corner & 4) ? hi[2] : lo[2]};
    v[corner] = mesh.Vertex(tag, p);
  }
  // Faces counter-clockwise seen from outside.
  mesh.Quad(tag, v[0], v[2], v[3], v[1]);  // z low
  mesh.Quad(tag, v[4], v[5], v[7], v[6]);  // z high
  mesh.Quad(tag, v[0], v[1], v[5], v[4]);  // y low
  mesh.Quad(tag, v[2], v[6], v[7], v[3]);  // y high
  mesh.Quad(tag, v[0], v[4], v[6], v[2]);  // x low
  mesh.Quad(tag, v[1], v[3], v[7], v[5]);  // x high
}

// Two unit vectors u, v across the axis a with u x v = a; u points along the
// reference direction's part across the axis.
bool CrossBasis(const double a[3], const double* reference, double u[3], double v[3]) {
  double r[3] = {1.0, 0.0, 0.0};
  if (reference != nullptr) {
    std::memcpy(r, reference, sizeof(r));
  } else if (std::fabs(a[0]) > 0.9) {
    r[0] = 0.0;
    r[1] = 1.0;
  }
  const double along = r[0] * a[0] + r[1] * a[1] + r[2] * a[2];
  // Removes the reference's component along a; this relies on a having length 1, as Direction
  // gives it.
  for (int i = 0; i < 3; ++i) u[i] = r[i] - along * a[i];
  const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  // Fails when the reference lies along the axis, which leaves nothing across it.
  if (!(length > 1e-9)) return false;
  for (int i = 0; i < 3; ++i) u[i] /= length;
  // v = a x u, which makes u x v = a for orthonormal a and u.
  v[0] = a[1] * u[2] - a[2] * u[1];
  v[1] = a[2] * u[0] - a[0] * u[2];
  v[2] = a[0] * u[1] - a[1] * u[0];
  return true;
}

// A cylinder, or the sector of one between two angles (radians) when
// sector is set: the ring points, both end caps and, for a sector, its two
// flat sides.
void AddCylinder(MeshWriter& mesh, int tag, const double base[3], const double a[3],
                 const double u[3], const double v[3], double radius, double length, double from,
                 double to, int segments, bool sector) {
  double top[3];
  for (int i = 0; i < 3; ++i) top[i] = base[i] + length * a[i];
  const int32_t baseCentre = mesh.Vertex(tag, base);
  const int32_t topCentre = mesh.Vertex(tag, top);
  // A sector needs a point at both end angles, so its ring has one more point than segments. A
  // full ring's last segment closes back to point 0.
  const int ring = sector ? segments + 1 : segments;
  std::vector<int32_t> b(ring);
  std::vector<int32_t> t(ring);
  for (int k = 0; k < ring; ++k) {
    // From 0 to pi/2 with 6 segments, the ring points lie 15 degrees apart.
    const double angle = from + (to - from) * k / segments;
    double p[3];
    double q[3];
    for (int i = 0; i < 3; ++i) {
      p[i] = base[i] + radius * (std::cos(angle) * u[i] + std::sin(angle) * v[i]);
      q[i] = p[i] + length * a[i];
    }
    b[k] = mesh.Vertex(tag, p);
    t[k] = mesh.Vertex(tag, q);
  }
  for (int k = 0; k < segments; ++k) {
    // For a sector, k + 1 never reaches ring, so it never wraps; for a full ring the last segment
    // wraps to 0.
    const int next = (k + 1) % ring;
    mesh.Quad(tag, b[k], b[next], t[next], t[k]);
    // The top cap's triangle and the base cap's reversed one face away from the solid along +a and
    // -a respectively.
    mesh.Triangle(tag, topCentre, t[k], t[next]);
    mesh.Triangle(tag, baseCentre, b[next], b[k]);
  }
  if (sector) {
    // The two flat sides close the sector at its first and last ring points.
    mesh.Quad(tag, baseCentre, b[0], t[0], topCentre);
    mesh.Quad(tag, baseCentre, topCentre, t[segments], b[segments]);
  }
}

bool BuildSolid(Evaluator& eval, const Solid& solid, int tag, MeshWriter& mesh,
                std::string* error) {
  double origin[3];
  if (!eval.Vector(solid.origin, origin)) return false;
  if (solid.kind == SolidKind::kBox) {
    double size[3];
    if (!eval.Vector(solid.size, size)) return false;
    // A box adds 8 vertices and 12 triangles, 20 nodes.
    if (!mesh.Room(20, error)) return false;
    AddBox(mesh, tag, origin, size);
    return true;
  }
  double axis[3];
  double radius = 0.0;
  double length = 0.0;
  if (!eval.Direction(solid.axis, "axis", axis) ||
      !eval.Positive(solid.radius, "radius", 1e300, &radius) ||
      !eval.Positive(solid.length, "length", 1e300, &length)) {
    return false;
  }
  double reference[3];
  if (solid.hasReference && !eval.Vector(solid.reference, reference)) return false;
  double u[3];
  double v[3];
  if (!CrossBasis(axis, solid.hasReference ? reference : nullptr, u, v)) {
    return eval.Fail(solid.reference.at, "the reference direction must not lie along the axis");
  }
  double from = 0.0;
  double to = 360.0;
  const bool sector = solid.kind == SolidKind::kSection;
  if (sector) {
    if (!eval.Value(solid.from, &from) || !eval.Value(solid.to, &to)) return false;
    // Angles are in degrees here; a section spans more than 0 and at most 360 degrees.
    if (!(to > from) || to - from > 360.0) {
      return eval.Fail(solid.at, "a section runs from a smaller to a larger angle, "
                                                "at most 360 degrees apart");
    }
  }
  double segments = 0.0;
  if (solid.segments >= 0) {
    if (!eval.Positive(solid.segments, "number of segments", kMaxSegments, &segments)) {
      return false;
    }
  } else {
    // A section from 0 to 90 degrees gets ceil(24 * 90 / 360) = 6 segments; a full cylinder gets
    // 24.
    segments = std::ceil(kDefaultSegments * (to - from) / 360.0);
  }
  // A given count is truncated, so 2.5 gives 2. A full cylinder needs at least 3 segments and a
  // sector at least 1.
  const int count = std::max(sector ? 1 : 3, static_cast<int>(segments));
  // A full ring adds 2 + 2 * count vertices and 4 * count triangles; a sector adds 6 more nodes. 6
  // * count + 12 covers both: 24 segments add 146 nodes.
  if (!mesh.Room(static_cast<std::size_t>(count) * 6 + 12, error)) return false;
  AddCylinder(mesh, tag, origin, axis, u, v, radius, length, from * kPi / 180.0,
              to * kPi / 180.0, count, sector);
  return true;
}

}  // namespace

bool EvaluateParameters(const ModelProgram& program, const std::vector<double>& given,
                        const std::vector<char>& isSet, std::vector<double>* values,
                        std::string* error) {
  // values is zeroed first, so a default that reads a parameter gets an earlier parameter's value
  // and 0 for one not yet reached.
  values->assign(program.parameters.size(), 0.0);
  Evaluator eval(program, *values, error);
  for (std::size_t i = 0; i < program.parameters.size(); ++i) {
    // A parameter marked in isSet takes the caller's value; its default is then not evaluated.
    if (i < isSet.size() && isSet[i]) {
      (*values)[i] = given[i];
    } else if (!eval.Value(program.parameters[i].defaultValue, &(*values)[i])) {
      return false;
    }
  }
  return true;
}

bool BuildModelNodes(const ModelProgram& program, const std::vector<double>& values,
                     std::vector<GeomNode>* nodes, std::string* error) {
  nodes->clear();
  Evaluator eval(program, values, error);
  MeshWriter mesh(nodes);
  // The tag is counted for every solid, including those switched off, so a solid's tag is its
  // 1-based place in the program.
  int tag = 0;
  for (const Solid& solid : program.solids) {
    ++tag;
    double when = 1.0;
    // A negative when index means there is no condition; a condition that evaluates to 0 skips the
    // solid.
    if (solid.when >= 0 && !eval.Value(solid.when, &when)) return false;
    if (when != 0.0 && !BuildSolid(eval, solid, tag, mesh, error)) return false;
  }
  for (const Connection& point : program.connections) {
    double when = 1.0;
    if (point.when >= 0 && !eval.Value(point.when, &when)) return false;
    if (when == 0.0) continue;
    double position[3];
    double direction[3];
    double normal[3];
    double values3[3] = {0.0, 0.0, 0.0};
    double kind = 0.0;
    if (!eval.Vector(point.position, position) ||
        !eval.Direction(point.direction, "direction", direction) ||
        !eval.Direction(point.normal, "normal", normal) || !eval.Value(point.kind, &kind) ||
        (point.hasValues && !eval.Vector(point.values, values3))) {
      return false;
    }
    // The kind must fit the head node's int16 word exactly: 2.5 or 40000 is refused.
    if (kind != std::floor(kind) || kind < -32768 || kind > 32767) {
      return eval.Fail(program.expressions[point.kind].at,
                       "a connection kind is a whole number from -32768 to 32767");
    }
    // A connection point adds exactly five nodes.
    if (!mesh.Room(5, error)) return false;
    mesh.Connection(point.number, static_cast<int16_t>(kind), position, direction, normal,
                    values3);
  }
  return true;
}

}  // namespace modellib
