// The FMD_RESULTS decoder on arbitrary input (see FuzzDecode.h). What must
// hold: the size word, the copies of the last STATUS, the A-scan byte for
// byte, and CycleStatus: bit 0 the display units, bits 1 to 6 the frame's
// flag bits 0 to 5, every other bit 0.
#include "FuzzDecode.h"

using namespace fuzzdecode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Dispatch(data, size);
    std::vector<uint8_t> f = Frame(FMD_RESULTS, FMD_RESULTS_LENGTH, data, size);
    StatusMessage last;
    memset(&last, 0, sizeof last);
    last.iLevelIndex = (int16_t)(size & 0x7FFF);
    last.iFMDModeSettingA = (int32_t)(size * 2654435761u);
    last.ucTxMode = (uint8_t)size;
    uint32_t frameFlags = FRAME_GetUINT16(f.data(), 19);
    for (int inch = 0; inch <= 1; inch++) {
        FMDCycleResult r;
        if (RXMSGHANDLER_DecodeResults(f.data(), FMD_RESULTS_LENGTH, &last, inch, &r) != 0)
            Fail("a good FMD_RESULTS frame was refused");
        if (r.iSize != 681)
            Fail("cycle size");
        if (r.iLevelIndex != last.iLevelIndex || r.iFMDModeSettingA != last.iFMDModeSettingA ||
            r.ucTxMode != last.ucTxMode)
            Fail("cycle copies of the last STATUS");
        if (memcmp(r.aucAScan, f.data() + 35, FMD_ASCAN_SAMPLES) != 0)
            Fail("cycle A-scan");
        uint32_t expected = ((frameFlags & 0x3Fu) << 1) | (uint32_t)inch;
        if (r.uiCycleStatus != expected)
            Fail("cycle status bits");
    }
    RefusesWrongLengths<FMDCycleResult>(f, [&](const uint8_t *frame, uint16_t n, FMDCycleResult *out) {
        return RXMSGHANDLER_DecodeResults(frame, n, &last, 0, out);
    });
    Dispatch(f.data(), f.size());
    return 0;
}
