// While it lives, every COM number from 3 to 99 that has no entry in a ports
// folder gets a link to nothing there, which the rs232 layer takes as "no
// such port". A port scan then sees only the ports the test published, never
// the machine's own serial devices (COMn otherwise falls back to
// /dev/ttyS(n-1)). The links go with the object.
#ifndef ORVFMD_MASKEDPORTS_H
#define ORVFMD_MASKEDPORTS_H

#include <string>
#include <vector>

namespace support {

class MaskedPorts {
public:
    explicit MaskedPorts(const std::string &portsDir);
    ~MaskedPorts();
    MaskedPorts(const MaskedPorts &) = delete;
    MaskedPorts &operator=(const MaskedPorts &) = delete;

private:
    std::vector<std::string> mMasks;
};

} // namespace support

#endif
