// First body: the interface only; no port opens.
#include "platform/rs232/RS232.h"

int RS232_SetPortsFolder(const char *) { return 0; }
int RS232_OpenComConfig(int, const char *, long, int, int, int, int, int) { return RS232_ERR_NO_SUCH_PORT; }
int RS232_CloseCom(int) { return RS232_ERR_NOT_OPEN; }
int RS232_SetComTime(int, double) { return RS232_ERR_NOT_OPEN; }
int RS232_ComRd(int, void *, int) { return RS232_ERR_NOT_OPEN; }
int RS232_ComWrt(int, const void *, int) { return RS232_ERR_NOT_OPEN; }
int RS232_FlushInQ(int) { return RS232_ERR_NOT_OPEN; }
int RS232_FlushOutQ(int) { return RS232_ERR_NOT_OPEN; }
int RS232_GetInQLen(int) { return RS232_ERR_NOT_OPEN; }
int RS232_GetOutQLen(int) { return RS232_ERR_NOT_OPEN; }
int RS232_DrainOutQ(int, double) { return RS232_ERR_NOT_OPEN; }
int RS232_SetCTSMode(int, int) { return RS232_ERR_NOT_OPEN; }
int RS232_ReturnRS232Err(void) { return 0; }
const char *RS232_GetRS232ErrorString(int) { return "Serial port error"; }
