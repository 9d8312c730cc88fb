#pragma once

#include <functional>

namespace zuvo::soak {

/// On a fatal signal (an abort, from a failed assertion or a sanitizer, or a fault) prints the
/// signal, the crashing thread's stack and what `report` prints, then dies of the signal as it
/// would have. Under AddressSanitizer only aborts are caught: its own report of a fault comes
/// first and ends in an abort.
void reportOnCrash(std::function<void()> report);

}  // namespace zuvo::soak
