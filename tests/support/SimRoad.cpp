/*
 * Takes a test through the link's life in order: StartRoadSim launches the simulator and points
 * the port settings at it, ConnectToRoadSim drives the program's state until it is ready, and
 * CloseRoadLink takes the link down and clears the ports folder. The waits rest on WaitForMain,
 * which processes events between looks, so they belong on the main thread.
 */
#include "support/SimRoad.h"

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "support/PtyPort.h"
#include "support/SimProcess.h"

#include <chrono>
#include <thread>

namespace support {

bool WaitForMain(const std::function<bool()> &done, int timeoutMs)
{
    double end = UTIL_Timer() + timeoutMs / 1000.0;
    while (!done()) {
        // The limit is looked at after done() has failed, so a condition that already holds
        // succeeds even with a time-out of 0.
        if (UTIL_Timer() > end)
            return false;
        UI_ProcessSystemEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string ReadLineAtFarEnd(PtyPort &pty, int timeoutMs, char terminator)
{
    std::string got;
    WaitForMain(
        [&] {
            // One at a time, since the check looks at the last character: a larger read could bury
            // the terminator in the middle.
            got += pty.read(1, 1);
            return !got.empty() && got.back() == terminator;
        },
        timeoutMs);
    return got;
}

std::string ReadAllAtFarEnd(PtyPort &pty, int ms)
{
    std::string got;
    // The condition stays false on purpose, so this runs for the full ms.
    WaitForMain(
        [&] {
            got += pty.read(256, 1);
            return false;
        },
        ms);
    return got;
}

bool StartRoadSim(SimProcess &sim, const std::string &ports, const char *scenario)
{
    if (!sim.start({"--scenario", scenario, "--calibrated", "--status-ms", "50", "--reply-ms", "30", "--cycle-ms",
                    "100"},
                   ports, 9))
        return false;
    RS232_SetPortsFolder(ports.c_str());
    APPSETTINGS_SetSubseaConnectionSettings(sim.com(), 115200, 11);
    return true;
}

::testing::AssertionResult ConnectToRoadSim()
{
    if (!WaitForMain([] { return APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__WAITING_CONNECTION; }, 5000))
        return ::testing::AssertionFailure() << "not waiting for a connection, state " << APPLOGIC_GetSystemState();
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__CONNECT, nullptr);
    if (!WaitForMain(
            [] { return APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY && LinkTakesACommand(); }, 15000))
        return ::testing::AssertionFailure() << "state " << APPLOGIC_GetSystemState() << ", transmit slot "
                                             << (LinkTakesACommand() ? "free" : "taken");
    return ::testing::AssertionSuccess();
}

bool LinkTakesACommand()
{
    return CONNECTION_TXQueue_IsTaken() == 0;
}

void CloseRoadLink()
{
    CONNECTION_DisconnectFromGauge();
    // Processes events for 100 ms, so that what the disconnect sets off can run before the
    // messages are discarded and the link is taken down.
    WaitForMain([] { return false; }, 100);
    RXMSGQUEUES_Discard();
    CONNECTION_DeInitialise();
    RS232_SetPortsFolder(nullptr);
}

} // namespace support
