#pragma once
// Every operator new in the benchmark program is counted (AllocationCount.cpp replaces the
// global one), so a benchmark can tell how many allocations a frame makes.
long AllocationsSoFar();
