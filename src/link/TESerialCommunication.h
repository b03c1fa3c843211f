#pragma once

#include <stdexcept>

// Every error of the serial port component. The messages are fixed:
// "Could not open the port.", "The port is not open." and
// "Can not change settings while the port is open.".
class TESerialCommunication : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
