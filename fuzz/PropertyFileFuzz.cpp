// The property-file reader on any bytes: no crash, no hang, bounded memory;
// a file it loads saves to bytes that load and save to the same bytes again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "files/InOutError.h"
#include "files/PropertyFile.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/StoreTarget.h"

namespace {

const std::string& Scratch() {
    static const std::string dir = [] {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("property-file-fuzz-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                return candidate.string();
            }
        }
        FUZZ_CHECK(false);  // no scratch folder could be made
        return std::string();
    }();
    return dir;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saving writes every cell; keep the round trip to tables of a sane size so
// each input stays fast (loading itself is bounded by the reader's limits).
constexpr long long kRoundTripCells = 200'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Scratch() + "/input.ani";
    const std::string first = Scratch() + "/first.ani";
    const std::string second = Scratch() + "/second.ani";
    WriteFile(input, data, size);

    fuzz::StoreTarget target;
    try {
        const files::LoadResult result = files::LoadPropertyFile(input, target);
        if (!result.loaded) return 0;
    } catch (const files::EInOutError&) {
        return 0;  // a failing line is a clean refusal
    }
    FUZZ_CHECK(target.ColCount() >= 1 && target.ColCount() <= files::kMaxColCount);
    FUZZ_CHECK(target.RowCount() >= 1 && target.RowCount() <= files::kMaxRowCount);
    if (static_cast<long long>(target.ColCount()) * target.RowCount() > kRoundTripCells) return 0;

    files::SavePropertyFile(first, target);
    fuzz::StoreTarget again;
    FUZZ_CHECK(files::LoadPropertyFile(first, again).loaded);
    files::SavePropertyFile(second, again);
    FUZZ_CHECK(ReadFile(first) == ReadFile(second));
    FUZZ_CHECK(again.texts == target.texts);
    FUZZ_CHECK(again.temperatures == target.temperatures);
    FUZZ_CHECK(again.ColCount() == target.ColCount() && again.RowCount() == target.RowCount());
    return 0;
}
