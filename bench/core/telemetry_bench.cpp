// Telemetry intake speed: our parser on a realistic 30-value line beside the
// way most hand-made receivers read one (split on blanks, strtod each token),
// and the TCP framer on a stream of such lines.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "telemetry/flight_state.h"
#include "telemetry/tcp_line_framer.h"
#include "telemetry/telemetry_parser.h"

namespace {

const std::string kLine =
    "4571.25 812.6 96.43 4.812 -23.07 0 5.114 1.87 12.95 0.8731 6.25 -15.5 217.3 141.9 62.48 0.125 760 812.4 "
    "-0.214 0.377 96.51 612.8 618.2 2140.5 1862.25 231.44 18250.7 0 0 0 $";

void Parse(benchmark::State& bench) {
  mfi::FlightState state;
  state.setStartValues();
  for (auto _ : bench) {
    mfi::Parse(kLine, state);
    benchmark::DoNotOptimize(state);
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.SetLabel("lines");
}
BENCHMARK(Parse);

// Baseline: tokens split on blanks and read with strtod.
void StrtodBaseline(benchmark::State& bench) {
  mfi::FlightState state;
  state.setStartValues();
  std::vector<std::string> tokens;
  for (auto _ : bench) {
    tokens.clear();
    std::size_t start = 0;
    for (;;) {
      const std::size_t blank = kLine.find(' ', start);
      if (blank == std::string::npos) break;
      tokens.push_back(kLine.substr(start, blank - start));
      start = blank + 1;
    }
    for (std::size_t k = 0; k < tokens.size() && k < 30; ++k) {
      state.field(static_cast<int>(k) + 1) = std::strtod(tokens[k].c_str(), nullptr);
    }
    benchmark::DoNotOptimize(state);
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.SetLabel("lines");
}
BENCHMARK(StrtodBaseline);

// The framer alone on a stream of lines arriving in 1460-byte reads.
void Framer(benchmark::State& bench) {
  std::string stream;
  constexpr int kLines = 1000;
  for (int i = 0; i < kLines; ++i) stream += kLine + "\r\n";
  mfi::TcpLineFramer framer;
  std::size_t lines = 0;
  for (auto _ : bench) {
    for (std::size_t at = 0; at < stream.size(); at += 1460) {
      framer.feed(std::string_view(stream).substr(at, 1460), [&](std::string_view line) {
        benchmark::DoNotOptimize(line.data());
        ++lines;
      });
    }
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(lines));
  bench.SetLabel("lines");
}
BENCHMARK(Framer);

}  // namespace

BENCHMARK_MAIN();
