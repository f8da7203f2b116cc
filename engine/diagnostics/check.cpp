#include "diagnostics/check.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/windows1250.hpp"

namespace velora {
using namespace literals;

void check_failed(const char* condition, const char* file, int line) noexcept {
    // Standard output may be a pipe the workbench reads; the error stream
    // carries this whatever happens to the other.
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s (%s:%d)\n", "PROGRAMHIBA, nem teljesült: "_w.data(), condition, file,
                 line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace velora
