// The PARAMS_FMD decoder on arbitrary input (see FuzzDecode.h). What must
// hold: word k is the little-endian 16-bit value at frame offset 7 + 2k.
#include "FuzzDecode.h"

using namespace fuzzdecode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Dispatch(data, size);
    std::vector<uint8_t> f = Frame(PARAMS_FMD, PARAMS_FMD_LENGTH, data, size);
    ParamsFMDRecord p;
    if (RXMSGHANDLER_DecodeParamsFMD(f.data(), PARAMS_FMD_LENGTH, &p) != 0)
        Fail("a good PARAMS_FMD frame was refused");
    for (int k = 0; k < PARAMS_FMD_WORDS; k++)
        if (p.aiWords[k] != (int16_t)FRAME_GetUINT16(f.data(), 7 + 2 * k))
            Fail("parameter word");
    RefusesWrongLengths<ParamsFMDRecord>(f, RXMSGHANDLER_DecodeParamsFMD);
    Dispatch(f.data(), f.size());
    return 0;
}
