#include "results/mark_status.h"
