#include "fileicon.h"
