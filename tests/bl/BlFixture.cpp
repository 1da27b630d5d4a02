#include "bl/BlFixture.h"

#include <atomic>

#include "win32/Win32.h"

namespace korrin_test {
namespace {

std::atomic<int> g_debugBreaks{0};

void CountDebugBreak() { ++g_debugBreaks; }

}  // namespace

ReportCapture::ReportCapture(int reportResult) : reportResult_(reportResult) {
  g_debugBreaks = 0;
  previousSink_ = PDebug::SetSink([this](const PDebugReport& report) {
    reports_.push_back(report);
    return reportResult_;
  });
  previousHook_ = SetDebugBreakHook(&CountDebugBreak);
}

ReportCapture::~ReportCapture() {
  PDebug::SetSink(previousSink_);
  SetDebugBreakHook(previousHook_);
}

int ReportCapture::DebugBreaks() const { return g_debugBreaks; }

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
