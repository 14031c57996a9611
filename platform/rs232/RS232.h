// Serial ports addressed by COM number, over Qt SerialPort.
//
// COM n is "COMn" on Windows. Elsewhere it is the device that the entry
// "COMn" (a link, usually) in the ports folder names, when there is one, else
// /dev/ttyS(n-1). A port that does not exist gives RS232_ERR_NO_SUCH_PORT.
//
// Ports are raw: the given data bits, parity and stop bits (the program uses
// 8N1), no software flow control, no echo or line editing; hardware (CTS/RTS)
// handshake only after RS232_SetCTSMode. A port this program has open cannot
// be opened again, under its own number or any other that names the same
// device, until it is closed.
//
// Threads: a port belongs to the thread that opened it. Every call on it from
// another thread fails with RS232_ERR_WRONG_THREAD, so a worker that owns a
// port opens, uses and closes it itself, and closes it before it ends.
//
// Nothing waits without limit: reads and writes wait at most the port's
// time-out (RS232_DEFAULT_TIMEOUT_S unless RS232_SetComTime says otherwise),
// RS232_DrainOutQ waits at most what it is given, and RS232_CloseCom drops
// output that a held-off CTS keeps from leaving within RS232_CLOSE_DRAIN_S.
//
// Negative results are RS232_ERR_* codes; the status of the calling thread's
// latest port call is kept for RS232_ReturnRS232Err.
#ifndef ORVFMD_RS232_H
#define ORVFMD_RS232_H

#include <stddef.h>

enum RS232ErrorCode {
    RS232_OK = 0,
    RS232_ERR_SYSTEM = -1,            // an unexpected error of the system
    RS232_ERR_INVALID_PORT = -2,      // port number outside 1..RS232_MAX_PORT
    RS232_ERR_NOT_OPEN = -3,
    RS232_ERR_INVALID_ARGUMENT = -4,  // null buffer, bad count, unsupported setting
    RS232_ERR_ALREADY_OPEN = -5,      // this program has the device open already
    RS232_ERR_NO_SUCH_PORT = -6,      // no device for the port: auto-detection skips it quietly
    RS232_ERR_ACCESS_DENIED = -7,     // the device is there but may not be opened (in use, rights)
    RS232_ERR_CONFIG = -8,            // the device refused the baud rate or framing
    RS232_ERR_TIMEOUT = -9,           // fewer bytes than asked within the time-out
    RS232_ERR_WRONG_THREAD = -10,     // the port belongs to another thread
    RS232_ERR_READ = -11,
    RS232_ERR_WRITE = -12,
    RS232_ERR_DEVICE_LOST = -13       // the device went away while open
};

#define RS232_MAX_PORT 255

#define RS232_PARITY_NONE 0
#define RS232_PARITY_ODD 1
#define RS232_PARITY_EVEN 2

// RS232_SetCTSMode modes: any non-zero mode turns the CTS/RTS handshake on.
#define RS232_CTS_MODE_OFF 0
#define RS232_CTS_MODE_HARDWARE 2

#define RS232_DEFAULT_TIMEOUT_S 2.0
#define RS232_CLOSE_DRAIN_S 0.5

// Folder whose entries "COMn" name the devices (see above); null or "" goes
// back to the /dev/ttyS mapping. Takes effect at the next open. Returns 0.
int RS232_SetPortsFolder(const char *folder);

// Opens COM port with the given settings. deviceName is accepted for the
// callers' sake and not used: the port number decides the device. The queue
// sizes are advisory (0 and negative values mean the default); the input
// buffer grows as needed. Returns 0 or an RS232_ERR_* code.
int RS232_OpenComConfig(int port, const char *deviceName, long baudRate, int parity, int dataBits,
                        int stopBits, int inputQueueSize, int outputQueueSize);

// Closes the port (after at most RS232_CLOSE_DRAIN_S for pending output).
int RS232_CloseCom(int port);

// Time-out of later reads and writes on the port, in seconds (> 0).
int RS232_SetComTime(int port, double timeoutSeconds);

// Reads count bytes into buffer, waiting up to the port's time-out. Returns
// the number read: count, or fewer when the time ran out (the last error is
// then RS232_ERR_TIMEOUT); or an RS232_ERR_* code.
int RS232_ComRd(int port, void *buffer, int count);

// Writes count bytes. They are handed to the system as far as it takes them
// within the time-out; the rest stays queued (RS232_GetOutQLen). Returns
// count, or an RS232_ERR_* code.
int RS232_ComWrt(int port, const void *buffer, int count);

// Discards what was received and not read yet / what is queued to go out.
int RS232_FlushInQ(int port);
int RS232_FlushOutQ(int port);

// Bytes received and waiting to be read (what the system holds included).
int RS232_GetInQLen(int port);

// Bytes queued to go out and not sent yet (the system's queue included).
int RS232_GetOutQLen(int port);

// Waits, pausing 1 ms between looks, until the output queue is empty or
// timeoutSeconds has passed. Returns 0 when empty, RS232_ERR_TIMEOUT, or an
// RS232_ERR_* code. The bounded form of "poll GetOutQLen until it is 0".
int RS232_DrainOutQ(int port, double timeoutSeconds);

// Hardware handshake (CTS/RTS) on (mode non-zero) or off.
int RS232_SetCTSMode(int port, int mode);

// Status of the calling thread's latest port call: 0 when it succeeded, else
// its RS232_ERR_* code (RS232_ERR_TIMEOUT after a short read).
int RS232_ReturnRS232Err(void);

// Text for an RS232_ERR_* code (static, never null).
const char *RS232_GetRS232ErrorString(int errorCode);

#endif
