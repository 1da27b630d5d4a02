/*
 * Builds the fixture's library object before each test, failing on a thrown message or null
 * result, and disposes of it afterwards.
 */
#include "bl/BlFixture.h"

namespace korrin_test {
void LibraryObjectTest::SetUp() {
  C_BLDll* object = nullptr;
  try {
    object = C_BLDll::Create(0, nullptr);
  } catch (const char* message) {
    FAIL() << "library object not created: " << message;
  }
  ASSERT_NE(object, nullptr);
  library_ = static_cast<C_BLDll2*>(object);
}

void LibraryObjectTest::TearDown() {
  C_BLDll::Dispose(library_);
  library_ = nullptr;
}

}  // namespace korrin_test
