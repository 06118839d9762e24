#include "uRegistryFunctions.h"
