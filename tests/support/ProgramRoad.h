// What a whole-program test uses to drive the real program through its own
// start-up, menus and main loop: a system test on record for the unit (so a
// connect goes straight to ready), the main window's menu bar, a step run
// from a timer of its own, the steps of a work package import, the rescue
// of a stuck road, and the run itself.
//
//   support::StoreSystemTest(support::PassedSystemTest(12345));
//   road.when(..., support::Later([] { UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_FILE_OPEN); }));
//   EXPECT_EQ(0, support::RunProgram());
#ifndef ORVFMD_PROGRAMROAD_H
#define ORVFMD_PROGRAMROAD_H

#include <functional>
#include <string>
#include <vector>

#include "operation/SystemTest.h"

namespace support {

class DialogScript;

// The results of a system test the unit passed: pot 325 mm, the rest 0.
SystemTestResultsMessage PassedSystemTest(int serialNumber);

// Brings up the folders and the settings paths as start-up does and makes m
// the one stored system test.
void StoreSystemTest(const SystemTestResultsMessage &m);

// The main window's menu bar; 0 while there is no main window.
int MainMenuBar();

// The action run from a timer of its own: a step that opens a modal dialog
// then leaves the road's timer free to run the next steps inside the
// dialog's loop (a timer never fires again while its own handler runs).
std::function<void()> Later(std::function<void()> action);

// The step that, once File > Import work package's dialog is up, types the
// plan's path into it and ticks "header row" when the plan has one.
void FillInWorkPackageImport(DialogScript &road, const std::string &plan, bool headerRow);
// The same step, Import pressed as well (Later: it may bring up a pop-up).
void ImportWorkPackage(DialogScript &road, const std::string &plan, bool headerRow);

// A stuck road's rescue: closes each of the panels that is open (> 0) with
// its close box, then makes the program exit.
void CloseDialogsAndExit(const std::vector<int> &panels);

// Runs the program as started with the arguments after its name, until it
// exits; MAIN_Run's result.
int RunProgram(const std::vector<std::string> &arguments = {});

} // namespace support

#endif
