// Loads arbitrary bytes as a book and checks what every later step relies on: each paragraph ends
// in its only 0, no paragraph begins or ends with a space, and no lead byte takes the terminating
// 0 as its second byte.
#include <cstdint>
#include <cstdlib>

#include "TovaText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTovaText text;
  if (text.LoadFromMemory(data, size) != static_cast<int64_t>(size)) std::abort();
  for (int i = 0; i < text.ParagraphCount(); ++i) {
    const TTovaParagraph& p = text.Paragraphs(i);
    const int32_t n = p.Length() - 1;
    if (n < 0 || p.Capacity() != p.Length() || p.Text()[n] != 0) std::abort();
    for (int32_t k = 0; k < n; ++k) {
      const uint8_t b = p.Text()[k];
      if (b == 0 || b == 10 || b == 13 || b == 31) std::abort();
      if (b >= 128) {
        if (k + 1 >= n) std::abort();
        ++k;  // the second byte may be anything but the terminator
      }
    }
    if (n > 0 && (p.Text()[0] == ' ' || p.Text()[n - 1] == ' ')) std::abort();
  }
  return 0;
}
