// The process-wide once-only initialization of the conversion primitives,
// run by the decoding paths before their first conversion.
#ifndef TINTWELL_PRIMITIVES_PRIMITIVE_INIT_H_
#define TINTWELL_PRIMITIVES_PRIMITIVE_INIT_H_

namespace tintwell {

// Runs InitPrimitives unless an earlier call has completed it. Concurrent
// first calls may each run it; every run publishes the same choice.
void EnsurePrimitivesInitialized();

// Whether an EnsurePrimitivesInitialized call has completed in this process.
bool PrimitivesInitialized();

}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_PRIMITIVE_INIT_H_
