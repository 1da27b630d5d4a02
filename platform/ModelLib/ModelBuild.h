// Evaluation of a parsed model for a set of parameter values, and the
// triangle mesh and connection nodes it regenerates into. Internal to
// ModelLib.
#ifndef KORRIN_MODELLIB_MODELBUILD_H_
#define KORRIN_MODELLIB_MODELBUILD_H_

#include <string>
#include <vector>

#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelProgram.h"

namespace modellib {

// The value of every parameter, in declaration order: the given value where
// isSet says so, otherwise its default computed from the parameters before
// it. False with "line L, column C: ..." when a default cannot be computed.
bool EvaluateParameters(const ModelProgram& program, const std::vector<double>& given,
                        const std::vector<char>& isSet, std::vector<double>* values,
                        std::string* error);

// The nodes of the model for the parameter values (GeometryLib.h layout):
// every solid whose "when" is not zero as vertices and triangles, then every
// connection point. False with the error when a size cannot be computed or
// is out of range, or when the nodes would pass kGeomMaxNodes.
bool BuildModelNodes(const ModelProgram& program, const std::vector<double>& values,
                     std::vector<GeomNode>* nodes, std::string* error);

}  // namespace modellib

#endif  // KORRIN_MODELLIB_MODELBUILD_H_
