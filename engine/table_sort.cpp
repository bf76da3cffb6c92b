#include "engine/table_sort.h"
