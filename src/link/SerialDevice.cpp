/*
 * Turns a COM slot code into a device name; slot codes start at zero, so cpCOM1 becomes n = 1.
 */
#include "SerialDevice.h"

#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

QString SerialDeviceName(TCOMPort port) {
    const int n = static_cast<int>(port) + 1;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    const QByteArray variable = "KARTELLO_COM" + QByteArray::number(n);
    const QString fromEnvironment = qEnvironmentVariable(variable.constData());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Sorting by name makes the slot order independent of how Qt lists ports; with only two ports,
    // cpCOM3 gives an empty name.
    auto ports = QSerialPortInfo::availablePorts();
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return a.portName() < b.portName();
    });
    return n <= ports.size() ? ports.at(n - 1).systemLocation() : QString();
#endif
}
