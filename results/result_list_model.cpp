#include "results/result_list_model.h"
