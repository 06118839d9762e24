#include "encoderlog.h"
