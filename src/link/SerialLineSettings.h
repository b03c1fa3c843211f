#pragma once

#include "SerialTypes.h"

#include <QSerialPort>

// What the component asks the device for when it opens the port: the codes
// of the component turned into QSerialPort values. Kept apart so that the
// code mapping can be checked without a device (a pseudo-terminal ignores
// parity).
struct SerialLineSettings {
    qint32 BaudRate = 9600;
    QSerialPort::DataBits DataBits = QSerialPort::Data8;
    bool DataBitsSupported = true; // 4 data bits have no QSerialPort value
    QSerialPort::Parity Parity = QSerialPort::NoParity;
    QSerialPort::StopBits StopBits = QSerialPort::OneStop;

    static SerialLineSettings From(TBaudRate baud, TDataBits dataBits, TParity parity,
                                   TStopBits stopBits);

    // Bit times of one character on the line: start bit, data, parity, stop.
    double BitsPerCharacter() const;

    bool operator==(const SerialLineSettings& other) const;
};
