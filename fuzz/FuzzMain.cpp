// One libFuzzer program per reader: PL_FUZZ_CHECK names the check (fuzz/checks/FuzzChecks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/checks/FuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every damaged input is reported by the readers; millions of such lines would drown the
    // fuzzer's own output.
    engine::log::set_stderr_enabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = fuzzcheck::PL_FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "round trip failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
