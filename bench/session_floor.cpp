// The row of the session benchmark (scripts/bench session) and its parse-and-format floor.
//   session_floor text N FILE     writes N values from -50..49, tab-separated, to FILE
//   session_floor warm N RUNS     the floor over those texts, run RUNS times after one unmeasured
//                                 run: the median CPU ms and its minor page faults. Warm means
//                                 on memory already touched: freed blocks stay with the process,
//                                 or at 10^7 values each run would map its output afresh.
//   session_floor cold N          one run in this fresh process: its output on fresh memory
// A figure is printed as "MS FAULTS"; CPU time is the process's, all threads.
#include "ParseFormatFloor.h"
#include "row/Row.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The texts "random" writes, from a fixed seed.
std::vector<std::string> Texts(std::size_t n) {
    return row::FormatRow(row::RandomRowFromSeed(n, 7));
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long Faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

std::pair<double, long> Floor(const std::vector<std::string> &texts) {
    const long faults = Faults();
    const double start = CpuMs();
    const std::size_t size = ParseFormatFloor(texts).size();
    const std::pair<double, long> figure{CpuMs() - start, Faults() - faults};
    if (size != texts.size())
        std::abort();
    return figure;
}

int Usage() {
    std::fprintf(stderr, "usage: session_floor text N FILE | warm N RUNS | cold N\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return Usage();
    const std::string mode = argv[1];
    const std::size_t n = std::strtoull(argv[2], nullptr, 10);
    if (mode == "text" && argc == 4) {
        std::FILE *file = std::fopen(argv[3], "wb");
        if (!file)
            return 1;
        const std::vector<std::string> texts = Texts(n);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0)
                std::fputc('\t', file);
            std::fwrite(texts[i].data(), 1, texts[i].size(), file);
        }
        return std::fclose(file) == 0 ? 0 : 1;
    }
    if (mode == "warm" && argc == 4) {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, -1);
        const std::vector<std::string> texts = Texts(n);
        const int runs = std::max(1, std::atoi(argv[3]));
        Floor(texts);
        std::vector<std::pair<double, long>> figures;
        for (int r = 0; r < runs; ++r)
            figures.push_back(Floor(texts));
        std::nth_element(figures.begin(), figures.begin() + runs / 2, figures.end());
        std::printf("%.3f %ld\n", figures[runs / 2].first, figures[runs / 2].second);
        return 0;
    }
    if (mode == "cold" && argc == 3) {
        const std::vector<std::string> texts = Texts(n);
        const auto [ms, faults] = Floor(texts);
        std::printf("%.3f %ld\n", ms, faults);
        return 0;
    }
    return Usage();
}
