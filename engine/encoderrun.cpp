#include "encoderrun.h"
