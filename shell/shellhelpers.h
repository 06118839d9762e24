// Shared helpers and shell services: one include for everything in shell/.
#pragma once

#include "delay.h"
#include "errors.h"
#include "fileops.h"
#include "filesizetext.h"
#include "paths.h"
#include "processes.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "text.h"
