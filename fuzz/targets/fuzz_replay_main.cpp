/*
 * Passes each libFuzzer input to the replay check and judges its answer.
 */
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Judge(gf::fuzz::FuzzReplay(data, size));
}
