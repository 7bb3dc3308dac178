// A synthetic colour test card: colour bars over a luma ramp and a hue sweep,
// so every matrix is exercised on saturated and smooth content alike.
#ifndef TINTWELL_TOOLS_SNAP_SOURCES_TEST_CARD_H_
#define TINTWELL_TOOLS_SNAP_SOURCES_TEST_CARD_H_

#include <cstdint>
#include <vector>

namespace tintwell_tools {

// BGRA pixels, rows contiguous (pitch width * 4), alpha 255.
std::vector<uint8_t> MakeTestCard(int width, int height);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_SOURCES_TEST_CARD_H_
