// SPDX-License-Identifier: GPL-3.0-or-later
// The main a fuzz target gets when the tests build it without libFuzzer: each argument,
// a seed file or a folder of them, is handed to LLVMFuzzerTestOneInput once. A broken
// rule aborts in the target; a seed that cannot be read, or no seed at all, fails too.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool AddSeeds(const fs::path& path, std::vector<fs::path>& seeds) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        seeds.push_back(path);
        return true;
    }
    fs::directory_iterator entries(path, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        if (entries->is_regular_file(error)) seeds.push_back(entries->path());
    if (error) std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
    return !error;
}

bool Replay(const fs::path& seed) {
    std::ifstream in(seed, std::ios::binary);
    std::string bytes;
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, in.gcount());
    if (in.bad() || !in.eof()) {
        std::fprintf(stderr, "%s: cannot be read\n", seed.c_str());
        return false;
    }
    std::printf("%s\n", seed.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> seeds;
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = AddSeeds(argv[i], seeds) && ok;
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds to replay\n");
        return 1;
    }
    size_t replayed = 0;
    for (const fs::path& seed : seeds) replayed += Replay(seed);
    std::printf("%zu of %zu seeds replayed\n", replayed, seeds.size());
    return ok && replayed == seeds.size() ? 0 : 1;
}
