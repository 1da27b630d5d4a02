#include "MainUIWin/ModelFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ModelLib/DrawLib.h"

namespace {

const int kPreviewWidth = 900;
const int kPreviewHeight = 640;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", std::fabs(value) < 5e-7 ? 0.0 : value);
  return text;
}

bool VertexAt(const GeomList& geometry, int32_t index, double out[3]) {
  if (index < 0 || index >= geometry.count || geometry.nodes[index].kind != kGeomVertex) {
    return false;
  }
  geom_node_get_vector(&geometry.nodes[index], out);
  return true;
}

void AppendLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendFloat(std::string* out, double value) {
  const float f = static_cast<float>(value);
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof(bits));
  AppendLittleEndian(out, bits, 4);
}

}  // namespace

std::string ModelAsObj(const GeomList& geometry, const std::string& name) {
  std::string text = "# Korrin product model, millimetres\no " + name + "\n";
  // OBJ numbers vertices from 1 in the order they are listed.
  std::vector<int32_t> objIndex(static_cast<std::size_t>(geometry.count), 0);
  int32_t vertices = 0;
  for (int32_t i = 0; i < geometry.count; ++i) {
    if (geometry.nodes[i].kind != kGeomVertex) continue;
    double v[3];
    geom_node_get_vector(&geometry.nodes[i], v);
    text += "v " + Number(v[0]) + " " + Number(v[1]) + " " + Number(v[2]) + "\n";
    objIndex[i] = ++vertices;
  }
  for (int32_t i = 0; i < geometry.count; ++i) {
    const GeomNode& node = geometry.nodes[i];
    if (node.kind != kGeomTriangle) continue;
    double unused[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) valid = valid && VertexAt(geometry, node.data.index[k], unused);
    if (!valid) continue;
    text += "f " + std::to_string(objIndex[node.data.index[0]]) + " " +
            std::to_string(objIndex[node.data.index[1]]) + " " +
            std::to_string(objIndex[node.data.index[2]]) + "\n";
  }
  for (int number = 201; number <= 217; ++number) {
    double position[3], direction[3], normal[3];
    int16_t kind = 0;
    if (geom_find_connection(&geometry, number, position, direction, normal, &kind, nullptr,
                             nullptr, nullptr) != 0) {
      continue;
    }
    text += "# connection " + std::to_string(number) + " kind " + std::to_string(kind) + " at " +
            Number(position[0]) + " " + Number(position[1]) + " " + Number(position[2]) +
            " direction " + Number(direction[0]) + " " + Number(direction[1]) + " " +
            Number(direction[2]) + "\n";
  }
  return text;
}

std::string ModelAsStl(const GeomList& geometry, const std::string& name) {
  std::string header = "Korrin product model " + name + ", millimetres";
  header.resize(80, ' ');
  std::string facets;
  uint32_t count = 0;
  for (int32_t i = 0; i < geometry.count; ++i) {
    const GeomNode& node = geometry.nodes[i];
    if (node.kind != kGeomTriangle) continue;
    double p[3][3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) valid = valid && VertexAt(geometry, node.data.index[k], p[k]);
    if (!valid) continue;
    double n[3] = {(p[1][1] - p[0][1]) * (p[2][2] - p[0][2]) - (p[1][2] - p[0][2]) * (p[2][1] - p[0][1]),
                   (p[1][2] - p[0][2]) * (p[2][0] - p[0][0]) - (p[1][0] - p[0][0]) * (p[2][2] - p[0][2]),
                   (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0])};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c = length > 0.0 ? c / length : 0.0;
    for (double c : n) AppendFloat(&facets, c);
    for (const auto& vertex : p) {
      for (double c : vertex) AppendFloat(&facets, c);
    }
    AppendLittleEndian(&facets, 0, 2);
    ++count;
  }
  std::string bytes = header;
  AppendLittleEndian(&bytes, count, 4);
  return bytes + facets;
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *error = std::string("cannot write ") + path + ": " + std::strerror(errno);
    return false;
  }
  int failure = fchmod(fd, 0644) == 0 ? 0 : errno;
  for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) failure = wrote < 0 ? errno : EIO;
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.c_str());
    *error = std::string("cannot write ") + path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

bool DrawPreview(const GeomList& geometry, const std::string& caption, std::string* png,
                 std::string* error) {
  DrawLibDrawing* drawing = draw_create(0, 0, kPreviewWidth, kPreviewHeight);
  const bool drawn = drawing != nullptr && draw_geometry(drawing, &geometry, caption.c_str()) == 0 &&
                     draw_get_png(drawing, png) == 0;
  if (!drawn) {
    const char* reason = draw_error(drawing);
    *error = std::string("the preview cannot be drawn") + (reason[0] != 0 ? ": " : "") + reason;
  }
  draw_free(drawing);
  return drawn;
}

bool WritePreview(const GeomList& geometry, const std::string& caption, const std::string& path,
                  std::string* error) {
  std::string png;
  const bool drawn = DrawPreview(geometry, caption, &png, error);
  draw_release_fonts();  // a command draws one preview; a later one loads the font again
  return drawn && WriteOutputFile(path, png, error);
}
