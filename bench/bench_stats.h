#pragma once
// What the benchmark programs share: the process's CPU clock, the median and
// 95th percentile of a sample, and the "key value" lines bench/run.sh reads.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace mfi::bench {

// CPU seconds of the whole process, every thread included: other processes
// on the machine do not count, work handed to a thread pool does.
inline double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's CPU milliseconds spent in `work`.
template <typename Work>
double CpuMilliseconds(Work&& work) {
  const double start = ProcessCpuSeconds();
  work();
  return (ProcessCpuSeconds() - start) * 1e3;
}

// The value below which `fraction` of the sample lies (nearest rank).
inline double Percentile(std::vector<double> sample, double fraction) {
  if (sample.empty()) return 0;
  std::sort(sample.begin(), sample.end());
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sample.size() - 1) + 0.5);
  return sample[std::min(rank, sample.size() - 1)];
}

inline double Median(const std::vector<double>& sample) { return Percentile(sample, 0.5); }
inline double P95(const std::vector<double>& sample) { return Percentile(sample, 0.95); }

// One figure for bench/run.sh: a key, its value and its unit.
inline void PrintFigure(const char* key, double value, const char* unit) {
  std::printf("%s %.6g %s\n", key, value, unit);
}

}  // namespace mfi::bench
