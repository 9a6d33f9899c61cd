/*
 * Builds the fixed English messages of the list-index and overflow failures.
 */
#include "core/Errors.h"

#include <string>

namespace core {

EListError::EListError(long long index) : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

EOverflow::EOverflow() : Exception("Floating point overflow") {}

}  // namespace core
