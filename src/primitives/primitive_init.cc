#include "primitives/primitive_init.h"

#include <atomic>

#include "primitives/primitives.h"

namespace tintwell {
namespace {

// Clear at load (constant-initialized, so no global constructor runs).
std::atomic<bool> g_primitives_initialized{false};

}  // namespace

void EnsurePrimitivesInitialized() {
  if (g_primitives_initialized.load(std::memory_order_acquire)) return;
  InitPrimitives();
  g_primitives_initialized.store(true, std::memory_order_release);
}

bool PrimitivesInitialized() {
  return g_primitives_initialized.load(std::memory_order_acquire);
}

}  // namespace tintwell
