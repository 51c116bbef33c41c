#include "OrbCpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool CPUIDSupported() {
#if defined(__x86_64__)
  return true;  // every x86-64 processor has CPUID
#elif defined(__i386__)
  // Flip the ID flag (bit 21) of EFLAGS and see whether it sticks.
  unsigned before, after;
  __asm__ volatile(
      "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %1\n\tpushl %1\n\tpopfl\n\t"
      "pushfl\n\tpopl %1\n\tpushl %0\n\tpopfl"
      : "=&r"(before), "=&r"(after));
  return ((before ^ after) & 0x200000u) != 0;
#else
  return false;
#endif
}

namespace {

// CPUID leaf 1: EAX (the signature) and EDX (the feature bits); zeros without CPUID.
struct TLeaf1 {
  uint32_t Eax = 0, Edx = 0;
};

TLeaf1 ReadLeaf1() {
  TLeaf1 r;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (CPUIDSupported() && __get_cpuid(1, &a, &b, &c, &d)) r = {a, d};
#endif
  return r;
}

}  // namespace

uint32_t ProcessorSignature() {
  return ReadLeaf1().Eax;
}

uint32_t ProcessorFeatureBits() {
  return ReadLeaf1().Edx;
}

bool HasMMXFrom(bool CPUIDPresent, uint32_t Signature, uint32_t FeatureBits) {
  if (!CPUIDPresent) return false;
  const uint32_t family = (Signature >> 8) & 0xFu;
  if (family < 5) return false;
  return (FeatureBits & 0x800000u) != 0;
}

bool HasMMX() {
  return HasMMXFrom(CPUIDSupported(), ProcessorSignature(), ProcessorFeatureBits());
}
