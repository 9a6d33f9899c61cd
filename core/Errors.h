#pragma once
// The failures of the calculation core. Messages are UTF-8.

#include <stdexcept>

namespace core {

// Base of every failure the program reports through its general failure handler.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number (StrToFloat, StrToInt).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A negative row or column index into a cell store.
class EListError : public Exception {
public:
    explicit EListError(long long index);
};

// A value that does not fit in a double when it is stored.
class EOverflow : public Exception {
public:
    EOverflow();
};

}  // namespace core
