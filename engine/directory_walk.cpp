#include "engine/file_table.h"
