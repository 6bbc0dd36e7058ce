#pragma once
// Every operator new in the benchmark program is counted (AllocationCount.cpp replaces the
// global one), so a benchmark can tell how many allocations a frame makes.
long AllocationsSoFar();
// The bytes SDL asked for so far (its allocator is replaced the same way, before it starts).
long SdlBytesSoFar();
