#include "filesizetext.h"
