#pragma once

#include <cstdint>

// Line settings of the serial port component, as codes. The ordinals are the
// codes the component hands on to the device layer (see SerialLineSettings).

enum TCOMPort : uint8_t { cpCOM1 = 0, cpCOM2 = 1, cpCOM3 = 2, cpCOM4 = 3 };

enum TBaudRate : uint8_t {
    br110 = 0,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000
};

// Data bits per character, 4 to 8.
using TDataBits = uint8_t;

// Parity code. The ordinal goes to the device unchanged and the device reads
// it as 0 none, 1 odd, 2 even, 3 mark: parEven puts odd parity on the line and
// parOdd even parity. The main window relies on this (parOdd gives the box's
// 8E1 line).
enum TParity : uint8_t { parNo = 0, parEven = 1, parOdd = 2, parMark = 3 };

enum TStopBits : uint8_t { sbOne = 0, sbOne5 = 1, sbTwo = 2 };

// Bits per second of a baud-rate code.
int32_t BaudRateValue(TBaudRate rate);
