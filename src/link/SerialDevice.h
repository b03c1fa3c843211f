#pragma once

#include "SerialTypes.h"

#include <QString>

// Which device a COM slot opens. On Windows slot n is the device "COMn".
// Elsewhere it is the device named by the environment variable KARTELLO_COMn
// when that is set (the box emulator prints it), otherwise the n-th serial
// port Qt lists, in order of port name. Empty when there is no such port.
QString SerialDeviceName(TCOMPort port);
