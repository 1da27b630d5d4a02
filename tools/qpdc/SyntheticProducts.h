// A large, realistic product set for benchmarks and load tests: the header
// record and N AHU families of class "AFA" (attribute 1150 = 2), each with
// four member units (1150 = 1) that carry a product code (1505), a model
// parameter string (1507), a description (1550), operating limits (1658) and
// a note (1502). The content depends only on N (fixed seed, no library
// distributions), so files are reproducible across machines.
#ifndef KORRIN_TOOLS_QPDC_SYNTHETICPRODUCTS_H_
#define KORRIN_TOOLS_QPDC_SYNTHETICPRODUCTS_H_

#include <string>

#include "qpdc/ProductRecords.h"

namespace qpdc {

constexpr int kMaxSyntheticFamilies = 100000;
constexpr int kSyntheticMembersPerFamily = 4;

// Keys of the n-th family (0-based) and of its m-th member unit (0-based).
std::string SyntheticFamilyKey(int family);
std::string SyntheticMemberKey(int family, int member);

// The records, header first, each family followed by its members.
ProductSet MakeSyntheticProducts(int families);

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_SYNTHETICPRODUCTS_H_
