#include "engine/lib.h"
