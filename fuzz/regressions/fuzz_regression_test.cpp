// Feeds every seed of fuzz/corpus/<target>/ and every saved input of
// fuzz/regressions/<target>/ to its fuzz target's entry point, so the inputs
// that once broke a reader run in the normal and the sanitizer build. A
// broken property is a test failure naming the input; a crash or a
// sanitizer report ends the program as it did in the fuzzer. Inputs of
// faults still open (named "*.open", see fuzz/open_faults.h) are listed as
// skipped instead, unless the build is strict.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/open_faults.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

// Test results name the target, not the bytes of the record.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

const Target targets[] = {
    {"wad", fuzz::wadTarget},         {"ini", fuzz::iniTarget},
    {"pwadlst", fuzz::pwadlstTarget}, {"zemrsp", fuzz::zemrspTarget},
    {"machinecfg", fuzz::machinecfgTarget}, {"command", fuzz::commandTarget},
    {"picture", fuzz::pictureTarget}, {"batch", fuzz::batchTarget},
    {"response", fuzz::responseTarget}, {"keys", fuzz::keysTarget},
    {"settings", fuzz::settingsTarget},       {"chatmacros", fuzz::chatmacrosTarget},
    {"pdf", fuzz::pdfTarget},
};

std::vector<fs::path> inputsOf(const std::string& kind, const std::string& target) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(ZORBIN_FUZZ_DIR) / kind / target, ignored))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool isOpenFault(const fs::path& file) { return file.extension() == ".open"; }

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzInputs : public testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fuzz::machineReady());
        fuzz::setRecording(true);
    }
    void TearDown() override { fuzz::setRecording(false); }

    // Feeds the inputs; returns the names of open-fault inputs left out.
    std::string feed(const std::string& kind) {
        std::string leftOut;
        for (const fs::path& file : inputsOf(kind, GetParam().name)) {
            if (isOpenFault(file) && fuzz::faultsStayOpen) {
                leftOut += " " + file.filename().string();
                continue;
            }
            std::string bytes = readAll(file);
            GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            for (const std::string& failure : fuzz::takeFailures())
                ADD_FAILURE() << file.string() << ": " << failure;
        }
        return leftOut;
    }
};

TEST_P(FuzzInputs, SeedCorpusKeepsEveryProperty) {
    EXPECT_FALSE(inputsOf("corpus", GetParam().name).empty()) << "no seeds for " << GetParam().name;
    feed("corpus");
}

TEST_P(FuzzInputs, SavedFaultInputsKeepEveryProperty) {
    std::string open = feed("regressions");
    if (!open.empty()) GTEST_SKIP() << "faults still open (fuzz/open_faults.h):" << open;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
