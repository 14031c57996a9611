// The SYSTEMTEST_STATUS decoder on arbitrary input (see FuzzDecode.h). What
// must hold: the length word, the 40 zero bytes, and the value at frame
// offset 15 as the signed byte widened.
#include "FuzzDecode.h"

using namespace fuzzdecode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Dispatch(data, size);
    std::vector<uint8_t> f = Frame(SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH, data, size);
    SystemTestStatusMessage m;
    if (RXMSGHANDLER_DecodeSystemTestStatus(f.data(), SYSTEMTEST_STATUS_LENGTH, &m) != 0)
        Fail("a good SYSTEMTEST_STATUS frame was refused");
    if (m.iLength != SYSTEMTEST_STATUS_LENGTH || !AllZero(m.aucZero, sizeof m.aucZero))
        Fail("status length or zero bytes");
    if (m.iValue52 != (int8_t)f[15])
        Fail("status signed byte");
    RefusesWrongLengths<SystemTestStatusMessage>(f, RXMSGHANDLER_DecodeSystemTestStatus);
    Dispatch(f.data(), f.size());
    return 0;
}
