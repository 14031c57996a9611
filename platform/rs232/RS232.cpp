// Serial ports over QSerialPort. A table by COM number holds each open port
// with the thread that opened it; the table lock covers only finding,
// reserving and freeing entries, so a slow device never blocks other ports.
//
// QSerialPort moves bytes between the system and its own buffers only while
// it waits or processes events; the worker threads here do neither, so every
// call that looks at the queues first asks it to move what is ready
// (waitForReadyRead / waitForBytesWritten with no wait).
#include "platform/rs232/RS232.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace {

struct PortEntry {
    QSerialPort *serial = nullptr;  // null while an open is in progress
    bool reserved = false;
    QThread *owner = nullptr;
    QString device;
    double timeout = RS232_DEFAULT_TIMEOUT_S;
};

std::mutex gLock;
PortEntry gPorts[RS232_MAX_PORT + 1];
QString gPortsFolder;
thread_local int tLastError = 0;

int status(int code)
{
    tLastError = code < 0 ? code : 0;
    return code;
}

int fromQt(QSerialPort::SerialPortError e)
{
    switch (e) {
    case QSerialPort::NoError: return RS232_OK;
    case QSerialPort::DeviceNotFoundError: return RS232_ERR_NO_SUCH_PORT;
    case QSerialPort::PermissionError: return RS232_ERR_ACCESS_DENIED;
    case QSerialPort::OpenError: return RS232_ERR_ALREADY_OPEN;
    case QSerialPort::UnsupportedOperationError: return RS232_ERR_CONFIG;
    case QSerialPort::ResourceError: return RS232_ERR_DEVICE_LOST;
    case QSerialPort::ReadError: return RS232_ERR_READ;
    case QSerialPort::WriteError: return RS232_ERR_WRITE;
    case QSerialPort::TimeoutError: return RS232_ERR_TIMEOUT;
    case QSerialPort::NotOpenError: return RS232_ERR_NOT_OPEN;
    default: return RS232_ERR_SYSTEM;
    }
}

// The device for COM port, or an empty string when there is none.
QString deviceFor(int port)
{
#ifdef _WIN32
    return QStringLiteral("COM%1").arg(port);
#else
    QString folder;
    {
        std::lock_guard<std::mutex> guard(gLock);
        folder = gPortsFolder;
    }
    if (!folder.isEmpty()) {
        QFileInfo entry(folder + QStringLiteral("/COM%1").arg(port));
        if (entry.exists())
            return entry.canonicalFilePath();
        if (entry.isSymLink())
            return QString();  // a link to a device that has gone
    }
    QString fallback = QStringLiteral("/dev/ttyS%1").arg(port - 1);
    return QFileInfo::exists(fallback) ? fallback : QString();
#endif
}

// The open port for a call from this thread, or an error code.
int ownPort(int port, QSerialPort **serial, double *timeout = nullptr)
{
    if (port < 1 || port > RS232_MAX_PORT)
        return RS232_ERR_INVALID_PORT;
    std::lock_guard<std::mutex> guard(gLock);
    PortEntry &e = gPorts[port];
    if (!e.serial)
        return RS232_ERR_NOT_OPEN;
    if (e.owner != QThread::currentThread())
        return RS232_ERR_WRONG_THREAD;
    *serial = e.serial;
    if (timeout)
        *timeout = e.timeout;
    return RS232_OK;
}

// After a wait that came back empty: a time-out is no fault, the rest are.
int waitError(QSerialPort *serial)
{
    QSerialPort::SerialPortError e = serial->error();
    if (e == QSerialPort::TimeoutError || e == QSerialPort::NoError) {
        serial->clearError();
        return RS232_OK;
    }
    int code = fromQt(e);
    serial->clearError();
    return code;
}

#ifndef _WIN32
// Whether the system holds received bytes or a fault for the port, without
// waiting. QSerialPort's own look raises and clears a time-out error, with
// its signals and texts, every time it finds nothing; the serial thread looks
// on every pass.
bool systemHasInput(QSerialPort *serial)
{
    struct pollfd p = {(int)serial->handle(), POLLIN, 0};
    return ::poll(&p, 1, 0) != 0; // an error of poll itself goes on to Qt, which reports it
}
#endif

// Moves what the system has received into QSerialPort's buffer.
int pullInput(QSerialPort *serial)
{
#ifndef _WIN32
    if (!systemHasInput(serial))
        return RS232_OK;
#endif
    for (int i = 0; i < 64; i++) {
        if (!serial->waitForReadyRead(0))
            return waitError(serial);
    }
    return RS232_OK;
}

long long systemOutQueue(QSerialPort *serial)
{
#ifdef _WIN32
    DWORD errors = 0;
    COMSTAT stat;
    if (ClearCommError((HANDLE)serial->handle(), &errors, &stat))
        return stat.cbOutQue;
    return 0;
#else
    int n = 0;
    if (ioctl(serial->handle(), TIOCOUTQ, &n) == 0 && n > 0)
        return n;
    return 0;
#endif
}

int outQueueLength(QSerialPort *serial)
{
    if (serial->bytesToWrite() > 0 && !serial->waitForBytesWritten(0)) {
        int e = waitError(serial);
        if (e != RS232_OK)
            return e;
    }
    long long n = serial->bytesToWrite() + systemOutQueue(serial);
    return n > INT_MAX ? INT_MAX : (int)n;
}

int drain(QSerialPort *serial, double timeoutSeconds)
{
    QDeadlineTimer deadline((qint64)(timeoutSeconds * 1000.0));
    for (;;) {
        int n = outQueueLength(serial);
        if (n <= 0)
            return n;
        if (deadline.hasExpired())
            return RS232_ERR_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

int RS232_SetPortsFolder(const char *folder)
{
    std::lock_guard<std::mutex> guard(gLock);
    gPortsFolder = folder ? QString::fromUtf8(folder) : QString();
    return RS232_OK;
}

int RS232_OpenComConfig(int port, const char *deviceName, long baudRate, int parity, int dataBits,
                        int stopBits, int inputQueueSize, int outputQueueSize)
{
    (void)deviceName;
    (void)inputQueueSize;
    (void)outputQueueSize;
    if (port < 1 || port > RS232_MAX_PORT)
        return status(RS232_ERR_INVALID_PORT);
    QSerialPort::Parity qtParity;
    switch (parity) {
    case RS232_PARITY_NONE: qtParity = QSerialPort::NoParity; break;
    case RS232_PARITY_ODD: qtParity = QSerialPort::OddParity; break;
    case RS232_PARITY_EVEN: qtParity = QSerialPort::EvenParity; break;
    default: return status(RS232_ERR_INVALID_ARGUMENT);
    }
    if (baudRate <= 0 || baudRate > INT_MAX || dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2))
        return status(RS232_ERR_INVALID_ARGUMENT);

    QString device = deviceFor(port);
    if (device.isEmpty())
        return status(RS232_ERR_NO_SUCH_PORT);
    {
        std::lock_guard<std::mutex> guard(gLock);
        for (int p = 1; p <= RS232_MAX_PORT; p++) {
            if ((gPorts[p].reserved && p == port) || (gPorts[p].reserved && gPorts[p].device == device))
                return status(RS232_ERR_ALREADY_OPEN);
        }
        gPorts[port].reserved = true;
        gPorts[port].device = device;
    }
    auto release = [port] {
        std::lock_guard<std::mutex> guard(gLock);
        gPorts[port] = PortEntry();
    };

    QSerialPort *serial = new QSerialPort;
    serial->setPortName(device);
    if (!serial->open(QIODevice::ReadWrite)) {
        int code = fromQt(serial->error());
        delete serial;
        release();
        return status(code == RS232_OK ? RS232_ERR_SYSTEM : code);
    }
    bool configured = serial->setBaudRate((qint32)baudRate) &&
                      serial->setDataBits((QSerialPort::DataBits)dataBits) && serial->setParity(qtParity) &&
                      serial->setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                      serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        serial->close();
        delete serial;
        release();
        return status(RS232_ERR_CONFIG);
    }
    std::lock_guard<std::mutex> guard(gLock);
    gPorts[port].serial = serial;
    gPorts[port].owner = QThread::currentThread();
    gPorts[port].timeout = RS232_DEFAULT_TIMEOUT_S;
    return status(RS232_OK);
}

int RS232_CloseCom(int port)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    // Output held back (CTS off) is given a moment, then dropped, so the
    // system's close has nothing left to wait for. Output that has left is
    // not flushed: on a pseudo-terminal that would take back bytes the far
    // end simply has not read yet.
    if (drain(serial, RS232_CLOSE_DRAIN_S) != RS232_OK)
        serial->clear(QSerialPort::Output);
    serial->close();
    delete serial;
    std::lock_guard<std::mutex> guard(gLock);
    gPorts[port] = PortEntry();
    return status(RS232_OK);
}

int RS232_SetComTime(int port, double timeoutSeconds)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    if (!(timeoutSeconds > 0.0) || timeoutSeconds > 3600.0)
        return status(RS232_ERR_INVALID_ARGUMENT);
    std::lock_guard<std::mutex> guard(gLock);
    gPorts[port].timeout = timeoutSeconds;
    return status(RS232_OK);
}

int RS232_ComRd(int port, void *buffer, int count)
{
    QSerialPort *serial = nullptr;
    double timeout = 0;
    int e = ownPort(port, &serial, &timeout);
    if (e != RS232_OK)
        return status(e);
    if (count < 0 || (count > 0 && !buffer))
        return status(RS232_ERR_INVALID_ARGUMENT);
    char *out = (char *)buffer;
    int got = 0;
    QDeadlineTimer deadline((qint64)(timeout * 1000.0));
    while (got < count) {
        qint64 n = serial->read(out + got, count - got);
        if (n < 0)
            return status(RS232_ERR_READ);
        got += (int)n;
        if (got == count)
            break;
        qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        if (!serial->waitForReadyRead((int)(left < 50 ? left : 50))) {
            e = waitError(serial);
            if (e != RS232_OK)
                return status(e);
        }
    }
    status(got < count ? RS232_ERR_TIMEOUT : RS232_OK);
    return got;
}

int RS232_ComWrt(int port, const void *buffer, int count)
{
    QSerialPort *serial = nullptr;
    double timeout = 0;
    int e = ownPort(port, &serial, &timeout);
    if (e != RS232_OK)
        return status(e);
    if (count < 0 || (count > 0 && !buffer))
        return status(RS232_ERR_INVALID_ARGUMENT);
    if (count == 0)
        return status(0);
    if (serial->write((const char *)buffer, count) != count)
        return status(RS232_ERR_WRITE);
    QDeadlineTimer deadline((qint64)(timeout * 1000.0));
    while (serial->bytesToWrite() > 0) {
        qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;  // the rest stays queued
        if (!serial->waitForBytesWritten((int)(left < 50 ? left : 50))) {
            e = waitError(serial);
            if (e != RS232_OK)
                return status(e);
        }
    }
    status(RS232_OK);
    return count;
}

int RS232_FlushInQ(int port)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    pullInput(serial);
    return status(serial->clear(QSerialPort::Input) ? RS232_OK : fromQt(serial->error()));
}

int RS232_FlushOutQ(int port)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    return status(serial->clear(QSerialPort::Output) ? RS232_OK : fromQt(serial->error()));
}

int RS232_GetInQLen(int port)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    e = pullInput(serial);
    if (e != RS232_OK)
        return status(e);
    qint64 n = serial->bytesAvailable();
    status(RS232_OK);
    return n > INT_MAX ? INT_MAX : (int)n;
}

int RS232_GetOutQLen(int port)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    int n = outQueueLength(serial);
    status(n < 0 ? n : RS232_OK);
    return n;
}

int RS232_DrainOutQ(int port, double timeoutSeconds)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    if (timeoutSeconds < 0 || timeoutSeconds > 3600.0)
        return status(RS232_ERR_INVALID_ARGUMENT);
    return status(drain(serial, timeoutSeconds));
}

int RS232_SetCTSMode(int port, int mode)
{
    QSerialPort *serial = nullptr;
    int e = ownPort(port, &serial);
    if (e != RS232_OK)
        return status(e);
    bool ok = serial->setFlowControl(mode != RS232_CTS_MODE_OFF ? QSerialPort::HardwareControl
                                                                : QSerialPort::NoFlowControl);
    return status(ok ? RS232_OK : RS232_ERR_CONFIG);
}

int RS232_ReturnRS232Err(void)
{
    return tLastError;
}

const char *RS232_GetRS232ErrorString(int errorCode)
{
    switch (errorCode) {
    case RS232_OK: return "No error";
    case RS232_ERR_SYSTEM: return "Unexpected system error on the serial port";
    case RS232_ERR_INVALID_PORT: return "Invalid port number";
    case RS232_ERR_NOT_OPEN: return "Port is not open";
    case RS232_ERR_INVALID_ARGUMENT: return "Invalid serial port parameter";
    case RS232_ERR_ALREADY_OPEN: return "Port is already open";
    case RS232_ERR_NO_SUCH_PORT: return "No such port";
    case RS232_ERR_ACCESS_DENIED: return "Port is in use or access is denied";
    case RS232_ERR_CONFIG: return "Port does not support these settings";
    case RS232_ERR_TIMEOUT: return "Time-out on the serial port";
    case RS232_ERR_WRONG_THREAD: return "Port belongs to another thread";
    case RS232_ERR_READ: return "Error reading from the port";
    case RS232_ERR_WRITE: return "Error writing to the port";
    case RS232_ERR_DEVICE_LOST: return "Port device was removed or hung up";
    default: return "Unknown serial port error";
    }
}
