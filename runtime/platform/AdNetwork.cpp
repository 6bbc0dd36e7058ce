/*
 * Maps consent states to fixed, static strings.
 */
#include "runtime/platform/AdNetwork.h"

namespace qt {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::Denied:
            return "Denied";
        case ConsentStatus::Consented:
            return "Consented";
    }
    // Reached when an integer outside the enumerators was cast to the type.
    return "Unknown";
}

}  // namespace qt
