#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

// Looked up by name in the loaded library, so both keep C linkage and their exact bytes.
extern "C" {
const double SarventaPrivateFrameworkVersionNumber = 1.0;
const unsigned char SarventaPrivateFrameworkVersionString[] =
    "@(#)PROGRAM:SarventaPrivateFramework  PROJECT:SarventaPrivateFramework-1\n";
}
