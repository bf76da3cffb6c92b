#include "results/preview_pane.h"
