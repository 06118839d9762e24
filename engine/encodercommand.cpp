#include "encodercommand.h"
