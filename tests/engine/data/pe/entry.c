/* SPDX-License-Identifier: MIT */
/* The whole program of every fixture: no C runtime, one entry point. */
int entry(void) { return 0; }
