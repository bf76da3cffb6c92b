#include "engine/portion_search.h"
