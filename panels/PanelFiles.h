// Registers every panel file of the program with the user-interface layer.
// main and the tests call it once before loading a panel; calling it again
// is harmless. Called explicitly (not from static initialisers) so the
// linker keeps every panel file.
#ifndef ORVFMD_PANELFILES_H
#define ORVFMD_PANELFILES_H

void PANELS_RegisterAll(void);

#endif
