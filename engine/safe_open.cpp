#include "engine/safe_open.h"
