// The process-wide once-only initialization of the conversion primitives:
// YUV420ToBGR runs it once its checks pass, and so does every band of a
// YUV420ToBGRA call, possibly on several worker threads at once. The
// encoders never run it: they choose the processor level on first use.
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
