// Extra pseudo-terminals for auto-detection tests, published like the
// simulator's as <ports>/COMn: a quiet port that never sends, and a port that
// sends bytes that are never a unit frame. The ports and their links go with
// the object.
//
//   support::FakePorts fakes;              // the per-user ports folder
//   ASSERT_TRUE(fakes.addQuiet(3));
//   ASSERT_TRUE(fakes.addGarbage(4));
#ifndef ORVFMD_FAKEPORTS_H
#define ORVFMD_FAKEPORTS_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace support {

class FakePorts {
public:
    // portsDir empty: the per-user ports folder (see SimProcess.h).
    explicit FakePorts(const std::string &portsDir = "");
    ~FakePorts();
    FakePorts(const FakePorts &) = delete;
    FakePorts &operator=(const FakePorts &) = delete;

    // A port that stays silent.
    bool addQuiet(int com);
    // A port that sends chunkBytes of garbage every intervalMs while a client
    // has it open (never the start of a STATUS frame or the mismatch pattern).
    bool addGarbage(int com, int intervalMs = 50, int chunkBytes = 100);

    const std::string &portsDir() const { return mPortsDir; }
    const std::string &error() const { return mError; }

private:
    struct Port {
        int master = -1;
        std::string link;
        std::string pty;
    };
    bool addPort(int com, Port *port);

    std::string mPortsDir;
    std::string mError;
    std::vector<Port> mPorts;
    std::vector<std::thread> mThreads;
    std::atomic<bool> mStop{false};
};

} // namespace support

#endif
