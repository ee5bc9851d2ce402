// The fuzz targets' entry points: each takes one input, feeds it to its
// reader and checks the reader's promises (see fuzz_support.h: fail). The
// libFuzzer programs call them from LLVMFuzzerTestOneInput; the regression
// tests call them with saved inputs. Each returns 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

int wadTarget(const uint8_t* data, size_t size);
int iniTarget(const uint8_t* data, size_t size);
int pwadlstTarget(const uint8_t* data, size_t size);
int zemrspTarget(const uint8_t* data, size_t size);
int machinecfgTarget(const uint8_t* data, size_t size);
int commandTarget(const uint8_t* data, size_t size);
int pictureTarget(const uint8_t* data, size_t size);
int batchTarget(const uint8_t* data, size_t size);
int responseTarget(const uint8_t* data, size_t size);
int keysTarget(const uint8_t* data, size_t size);
int settingsTarget(const uint8_t* data, size_t size);
int chatmacrosTarget(const uint8_t* data, size_t size);
int pdfTarget(const uint8_t* data, size_t size);

}  // namespace fuzz
