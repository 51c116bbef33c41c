// The processor check run at start-up. The pixel routines need a processor with MMX; every x86-64
// processor has it, and the check stays so that the start-up logic keeps its shape.
#pragma once

#include <cstdint>

// True when the CPUID instruction exists (always on x86-64; probed through the ID flag elsewhere
// on x86; false on other architectures).
bool CPUIDSupported();
// EAX of CPUID leaf 1 (family in bits 8..11); 0 without CPUID.
uint32_t ProcessorSignature();
// EDX of CPUID leaf 1 (MMX is bit 23); 0 without CPUID.
uint32_t ProcessorFeatureBits();

// The decision on given values: CPUID present, family (bits 8..11 of Signature, extended family
// not read) at least 5, and bit 23 of FeatureBits set.
bool HasMMXFrom(bool CPUIDPresent, uint32_t Signature, uint32_t FeatureBits);
// HasMMXFrom on this processor.
bool HasMMX();
