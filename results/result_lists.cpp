#include "results/result_lists.h"
