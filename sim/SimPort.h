// The simulator's end of the serial line: a pseudo-terminal in raw mode whose
// other end is published as <ports>/COMn (a symbolic link to /dev/pts/N), the
// name by which the program opens COM n. The simulator keeps only the master
// side; whether a client holds the port open is seen from the master (hang-up
// while no one has it open), so nothing is written into a port no one listens
// on and a client never reads bytes left over from before it opened.
#ifndef ORVFMD_SIMPORT_H
#define ORVFMD_SIMPORT_H

#include <string>

// Opens the pseudo-terminal and publishes it. Returns false with a message.
bool SIMPORT_Open(const std::string &portsDir, int com, std::string *error);
// Removes the published link (only when it still names our terminal) and
// closes the terminal. Safe to call twice.
void SIMPORT_Close();
// Throws away what the last client left unread, as a real port does when it
// is closed, so the next client starts with an empty input.
void SIMPORT_DiscardUnread();
// The master side, non-blocking.
int SIMPORT_Fd();
// "/dev/pts/N" and "<ports>/COMn".
const std::string &SIMPORT_PtyPath();
const std::string &SIMPORT_LinkPath();

#endif
