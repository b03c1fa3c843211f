/*
 * Translates the component's line codes into QSerialPort values, and works out the character
 * length that the arrival clock uses to space byte stamps.
 */
#include "SerialLineSettings.h"

int32_t BaudRateValue(TBaudRate rate) {
    static const int32_t table[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                    19200, 38400, 56000, 57600, 115200, 128000, 256000};
    const auto index = static_cast<unsigned>(rate);
    // br9600 is index 6; a code beyond the fifteen entries falls back to 9600 baud.
    return index < sizeof(table) / sizeof(table[0]) ? table[index] : 9600;
}

SerialLineSettings SerialLineSettings::From(TBaudRate baud, TDataBits dataBits, TParity parity,
                                            TStopBits stopBits) {
    SerialLineSettings s;
    s.BaudRate = BaudRateValue(baud);
    // Four data bits have no QSerialPort value. The flag goes false and Data8 is kept, and the
    // worker then leaves the device's data bits as they are.
    s.DataBitsSupported = dataBits >= 5 && dataBits <= 8;
    s.DataBits =
        s.DataBitsSupported ? static_cast<QSerialPort::DataBits>(dataBits) : QSerialPort::Data8;
    // The device reads the parity ordinal as none, odd, even, mark.
    switch (parity) {
    case parNo:
        s.Parity = QSerialPort::NoParity;
        break;
    // parEven (ordinal 1) becomes odd parity and parOdd (ordinal 2) becomes even parity, matching
    // how the device reads the ordinal.
    case parEven:
        s.Parity = QSerialPort::OddParity;
        break;
    case parOdd:
        s.Parity = QSerialPort::EvenParity;
        break;
    case parMark:
        s.Parity = QSerialPort::MarkParity;
        break;
    }
    switch (stopBits) {
    case sbOne:
        s.StopBits = QSerialPort::OneStop;
        break;
    case sbOne5:
        s.StopBits = QSerialPort::OneAndHalfStop;
        break;
    case sbTwo:
        s.StopBits = QSerialPort::TwoStop;
        break;
    }
    return s;
}

double SerialLineSettings::BitsPerCharacter() const {
    const double data = DataBitsSupported ? static_cast<int>(DataBits) : 8;
    const double parity = Parity == QSerialPort::NoParity ? 0 : 1;
    double stop = 1;
    if (StopBits == QSerialPort::OneAndHalfStop)
        stop = 1.5;
    else if (StopBits == QSerialPort::TwoStop)
        stop = 2;
    // For example, 8 data bits, a parity bit and one stop bit give 1 + 8 + 1 + 1 = 11 bit times.
    // An unsupported width counts as 8.
    return 1 + data + parity + stop;
}

bool SerialLineSettings::operator==(const SerialLineSettings& o) const {
    return BaudRate == o.BaudRate && DataBits == o.DataBits &&
           DataBitsSupported == o.DataBitsSupported && Parity == o.Parity && StopBits == o.StopBits;
}
