// The STATUS decoder on arbitrary input (see FuzzDecode.h). What must hold:
// the record's fixed words, flag bits 17 to 39 always 0, flags 0 to 16 as
// the frame carries them, and the kept last STATUS is the record decoded.
#include "FuzzDecode.h"

using namespace fuzzdecode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Dispatch(data, size);
    std::vector<uint8_t> f = Frame(STATUS, STATUS_LENGTH, data, size);
    StatusMessage m;
    if (RXMSGHANDLER_DecodeStatus(f.data(), STATUS_LENGTH, &m) != 0)
        Fail("a good STATUS frame was refused");
    if (m.iSize != 72 || m.iGaugeType != RXMSGHANDLER_FMD_GAUGE_TYPE)
        Fail("STATUS size or gauge type");
    if (m.aucStatusFlags[0] != f[31] || m.aucStatusFlags[1] != f[32] || m.aucStatusFlags[2] != (f[33] & 1) ||
        m.aucStatusFlags[3] != 0 || m.aucStatusFlags[4] != 0)
        Fail("STATUS flags");
    RefusesWrongLengths<StatusMessage>(f, RXMSGHANDLER_DecodeStatus);

    Dispatch(f.data(), f.size());
    StatusMessage kept;
    RXMSGHANDLER_GetLastStatus(&kept);
    if (memcmp(&kept, &m, sizeof m) != 0)
        Fail("the kept STATUS is not the one decoded");
    return 0;
}
