#include "engine/case_fold.h"
