// Runs a fuzz target once over each file named on its command line, as
// libFuzzer runs inputs named one by one, but without the fuzzing engine:
// the sanitizer tree's tests replay every target's seeds this way, so a
// change that breaks what a target judges, or brings back an input that
// once crashed, fails the tests and not only the next fuzzing run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A buffer of exactly the input's size, as libFuzzer hands over, so a
    // read past its end is the address checker's to report.
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    std::fprintf(stderr, "Running: %s\n", argv[i]);
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
  }
  return 0;
}
