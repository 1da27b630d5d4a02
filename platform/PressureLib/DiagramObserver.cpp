// The observer of diagram calls.
#include <mutex>

#include "PressureLib/DiagramCanvas.h"

namespace {
std::mutex g_mutex;
// The observer and its context are set and read together under g_mutex.
DiagramCallObserver g_function = nullptr;
void* g_context = nullptr;
}  // namespace

void SetDiagramCallObserver(DiagramCallObserver observer, void* context) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_function = observer;
  g_context = context;
}

void NotifyDiagramCall(const char* call, double first, double second) {
  DiagramCallObserver function;
  void* context;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    function = g_function;
    context = g_context;
  }
  // The call runs outside the lock, so the observer may itself call SetDiagramCallObserver without
  // deadlocking.
  if (function != nullptr) function(call, first, second, context);
}
