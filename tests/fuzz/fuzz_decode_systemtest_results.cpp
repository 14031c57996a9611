// The SYSTEMTEST_RESULTS decoder on arbitrary input (see FuzzDecode.h). What
// must hold: the size word, the result code as the signed byte widened, and
// the A-scan byte for byte.
#include "FuzzDecode.h"

using namespace fuzzdecode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Dispatch(data, size);
    std::vector<uint8_t> f = Frame(SYSTEMTEST_RESULTS, SYSTEMTEST_RESULTS_LENGTH, data, size);
    SystemTestResultsMessage m;
    if (RXMSGHANDLER_DecodeSystemTestResults(f.data(), SYSTEMTEST_RESULTS_LENGTH, &m) != 0)
        Fail("a good SYSTEMTEST_RESULTS frame was refused");
    if (m.iSize != 740)
        Fail("results size");
    if (m.iResultCode != (int8_t)f[11])
        Fail("results code");
    if (memcmp(m.aucAScan, f.data() + 60, FMD_ASCAN_SAMPLES) != 0)
        Fail("results A-scan");
    RefusesWrongLengths<SystemTestResultsMessage>(f, RXMSGHANDLER_DecodeSystemTestResults);
    Dispatch(f.data(), f.size());
    return 0;
}
