// Memory of a loaded property table, in a process of its own so that no other
// benchmark raises its peak: the peak resident memory per cell after loading
// 5 x 1,000,000 cells into the real window, and the heap allocations the load
// makes. Every malloc, calloc and realloc of the process (operator new goes
// through malloc) is counted while a load runs.

#include <QApplication>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/Harness.h"
#include "bench/TableFile.h"
#include "bench/WindowFixture.h"
#include "bridge/QtText.h"
#include "ui/Messages.h"
#include "ui/U_Main.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<unsigned long long> allocations{0};

void CountOne() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// glibc's own allocator under its internal names; the replacements below only
// count and hand over, so free and the aligned forms stay glibc's.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    CountOne();
    return __libc_realloc(block, size);
}
}

namespace {

using bench::Require;

constexpr int kDataRows = 1'000'000;
constexpr long long kCells = static_cast<long long>(bench::kColumns) * kDataRows;

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == std::string(key) + ":") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    Require(false, "/proc/self/status tells the resident memory");
    return 0;
}

// The load of path into form, with the allocations it makes.
unsigned long long CountedLoad(TForm1& form, const std::string& path) {
    allocations = 0;
    counting = true;
    const files::LoadResult result = form.LoadPropertyFile(path);
    counting = false;
    Require(result.loaded, "the benchmark file is accepted");
    return allocations;
}

// The counter sees what it should: a long text allocates, a short one does not.
void CheckCounter() {
    counting = true;
    allocations = 0;
    {
        const std::u16string shortText(u"1000000");
        const std::u16string longText(u"12Х18Н10Т");
        Require(shortText.size() + longText.size() == 16, "the texts are made");
    }
    counting = false;
    Require(allocations == 1, "the counter sees the long text's allocation and no other");
}

}  // namespace

int main(int argc, char* argv[]) {
    bench::UseOffscreenUnlessTold();
    bench::DropOffscreenWarnings();
    CheckCounter();

    // Written in blocks, so making them adds nothing to the peak.
    const bench::TempFolder folder;
    const std::string table = folder.File("table.ani");
    const std::string wider = folder.File("wider.ani");
    bench::WriteTableFile(table, kDataRows);
    bench::WriteTableFile(wider, kDataRows, bench::kColumns + 1);

    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));

    auto form = bench::NewWindow();
    const double windowBytes = StatusBytes("VmRSS");
    const unsigned long long loadAllocations = CountedLoad(*form, table);
    QApplication::processEvents();
    const double peakBytes = StatusBytes("VmHWM");
    bench::CheckLoaded(*form, kDataRows);

    bool ok = true;
    const double perCell = (peakBytes - windowBytes) / static_cast<double>(kCells);
    std::printf(
        "    note: window before the load %.1f MB resident; peak after the load %.1f MB, %.1f bytes per cell all "
        "told\n",
        windowBytes / 1e6, peakBytes / 1e6, peakBytes / static_cast<double>(kCells));
    ok &= bench::Report("Peak memory above the window, per cell", "one std::u16string (32 bytes)",
                        {perCell, static_cast<double>(sizeof(std::u16string))}, 1.5, "B ", 1.0);

    const long long longCells = bench::LongCellCount(kDataRows);
    std::printf(
        "    note: the load made %llu heap allocations: %.3f per cell, %.3f per row besides the %lld texts "
        "longer than 7 characters\n",
        loadAllocations, static_cast<double>(loadAllocations) / static_cast<double>(kCells),
        static_cast<double>(static_cast<long long>(loadAllocations) - longCells) / kDataRows, longCells);

    // A sixth column of short texts in the same rows: what it adds to the
    // allocations is what a short cell costs.
    form.reset();
    form = bench::NewWindow();
    const unsigned long long widerAllocations = CountedLoad(*form, wider);
    bench::CheckLoaded(*form, kDataRows, bench::kColumns + 1);
    const double perShortCell =
        (static_cast<double>(widerAllocations) - static_cast<double>(loadAllocations)) / kDataRows;
    std::printf("    note: a sixth column of %d short texts added %lld allocations to the load\n", kDataRows,
                static_cast<long long>(widerAllocations) - static_cast<long long>(loadAllocations));
    ok &= bench::ReportLimit("Heap allocations per short cell", perShortCell, "", 0.001);
    Form1 = nullptr;
    return ok ? 0 : 1;
}
