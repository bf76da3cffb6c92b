#include "app/scan_run.h"
