#include "engine/path_entry.h"
