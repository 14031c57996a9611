// The road of a whole-program test against the subsea unit simulator: the
// link brought up and down around the test, the simulator started and the
// program connected to it, and a wait that keeps the main thread's events
// (timers, queued frames) running meanwhile.
//
//   ASSERT_TRUE(support::StartRoadSim(sim, ports, "dry")) << sim.error();
//   ASSERT_TRUE(support::ConnectToRoadSim());
//   ... the test ...
//   support::CloseRoadLink();   // in TearDown, before sim.stop()
#ifndef ORVFMD_SIMROAD_H
#define ORVFMD_SIMROAD_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace support {

class PtyPort;
class SimProcess;

// Processes the main thread's events until done holds or the time is up.
bool WaitForMain(const std::function<bool()> &done, int timeoutMs);

// What the far end of pty receives while the main thread's events run: up
// to and with the terminator, or what came until the time was up.
std::string ReadLineAtFarEnd(PtyPort &pty, int timeoutMs, char terminator = '\n');
// Everything the far end receives within ms (a check that nothing does).
std::string ReadAllAtFarEnd(PtyPort &pty, int ms);

// Starts the simulator in the scenario (calibrated, quick timings) on COM9
// in the ports folder and points the link's settings at it.
bool StartRoadSim(SimProcess &sim, const std::string &ports, const char *scenario);

// Waits for the program to wait for a connection, connects, and waits for
// it to be ready for an FMD test, with the link free to take its command.
::testing::AssertionResult ConnectToRoadSim();

// Disconnects, lets the link thread finish, and takes the link down.
void CloseRoadLink();

// True when the link would take a command now: none of the program's own is
// still waiting for its gap after a unit frame or for its reply. An operator
// action that sends a command (Start FMD Test, a system test's stage) waits
// for this: the answer to the link check can leave the command that ends the
// unit's monitor mode waiting as the program gets ready.
bool LinkTakesACommand();

} // namespace support

#endif
