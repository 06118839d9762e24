#include "shutdown.h"
